// Measuring a hit's loudness as a pad loads it (the matching level: the 100 ms and the 400 ms
// windows in one pass), and the 100 ms window alone for comparison: a half-second one-shot and a
// 30-second loop, stereo at 44.1 kHz, both decaying noise over a tone so the filters see a broad
// spectrum.
#include "loading/HitLoudness.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double rate = 44100.0;

juce::AudioBuffer<float> hit (double seconds)
{
    const auto frames = juce::roundToInt (seconds * rate);
    juce::AudioBuffer<float> buffer (2, frames);
    juce::Random noise (1);

    for (int i = 0; i < frames; ++i)
    {
        // A new strike every half second, so the 30-second file is a loop of hits.
        const auto t = std::fmod (i / rate, 0.5);
        const auto tone = std::sin (juce::MathConstants<double>::twoPi * 80.0 * t);

        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, i, static_cast<float> (0.8 * std::exp (-8.0 * t) * (0.7 * tone + 0.3 * (noise.nextDouble() * 2.0 - 1.0))));
    }

    return buffer;
}

using Measure = std::optional<float> (*) (const juce::AudioBuffer<float>&, double);

void measureHit (benchmark::State& state, double seconds, Measure measure)
{
    const auto buffer = hit (seconds);

    for (auto _ : state)
        benchmark::DoNotOptimize (measure (buffer, rate));

    state.SetItemsProcessed (state.iterations() * buffer.getNumSamples());
    state.counters["seconds"] = seconds;
}

void measureHalfSecondHit (benchmark::State& state) { measureHit (state, 0.5, HitLoudness::matchingLevelDb); }
void measureThirtySecondLoop (benchmark::State& state) { measureHit (state, 30.0, HitLoudness::matchingLevelDb); }
void measureHalfSecondHitBy100msAlone (benchmark::State& state) { measureHit (state, 0.5, HitLoudness::peakShortTermDb); }
void measureThirtySecondLoopBy100msAlone (benchmark::State& state) { measureHit (state, 30.0, HitLoudness::peakShortTermDb); }
} // namespace

BENCHMARK (measureHalfSecondHit)->Unit (benchmark::kMicrosecond);
BENCHMARK (measureThirtySecondLoop)->Unit (benchmark::kMillisecond);
BENCHMARK (measureHalfSecondHitBy100msAlone)->Unit (benchmark::kMicrosecond);
BENCHMARK (measureThirtySecondLoopBy100msAlone)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();

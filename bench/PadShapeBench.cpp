// Rebuilding one tuned pad's audio as a change of its tune does: +7 semitones, a 44.1 kHz
// stereo sample into a 48 kHz host, for a short hit and a long sample.
#include "loading/SampleShaper.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sourceRate = 44100.0, hostRate = 48000.0;

DecodedSample stereoTone (double seconds)
{
    DecodedSample sample;
    sample.sampleRate = sourceRate;
    sample.audio.setSize (2, static_cast<int> (std::lround (seconds * sourceRate)));

    for (int i = 0; i < sample.audio.getNumSamples(); ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * 220.0 * i / sourceRate;
        sample.audio.setSample (0, i, static_cast<float> (0.5 * std::sin (phase)));
        sample.audio.setSample (1, i, static_cast<float> (0.5 * std::cos (phase)));
    }

    return sample;
}

void rebuildTunedPad (benchmark::State& state)
{
    const auto original = stereoTone (static_cast<double> (state.range (0)) / 1000.0);
    PadMix mix;
    mix.tuneSemitones = 7;

    for (auto _ : state)
    {
        auto shaped = SampleShaper::shape (original, hostRate, mix);
        benchmark::DoNotOptimize (shaped);
    }

    state.SetItemsProcessed (state.iterations() * original.audio.getNumSamples());
}
} // namespace

// The argument is the sample's length in milliseconds.
BENCHMARK (rebuildTunedPad)->Arg (500)->Arg (1500)->Arg (30'000)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK_MAIN();

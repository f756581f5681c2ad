// Rendering cost with all twelve pads playing: 512-frame stereo blocks at 48 kHz.
#include "BenchmarkFixtures.h"
#include "ValtorineAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void renderTwelvePads (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    BenchmarkFixtures::fillPadsWithTones (processor, sampleRate);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer allPads, none;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        allPads.addEvent (juce::MidiMessage::noteOn (1, 36 + pad, static_cast<juce::uint8> (100)), 0);

    int block = 0;

    for (auto _ : state)
    {
        // Restart every pad well before its ten seconds run out, so all twelve always play.
        processor.processBlock (buffer, block++ % 500 == 0 ? allPads : none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (renderTwelvePads)->MinTime (2.0);
BENCHMARK_MAIN();

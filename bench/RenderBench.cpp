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

    juce::MidiBuffer allPads;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        allPads.addEvent (juce::MidiMessage::noteOn (1, 36 + pad, static_cast<juce::uint8> (100)), 0);

    BenchmarkFixtures::renderPadsKeptPlaying (state, processor, allPads, blockSize, sampleRate);
}
} // namespace

BENCHMARK (renderTwelvePads)->MinTime (2.0);
BENCHMARK_MAIN();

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

/** Every mix control away from its default on every pad (level, pan, velocity amount, solo on
    half of them, which silences the rest without sparing them any work), and a choke group on
    four pads, one each: more would cut pads and leave less to render. Tune, length and reverse
    cost nothing here: they are in the pads' audio before it plays. */
void renderTwelveMixedPads (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    BenchmarkFixtures::fillPadsWithTones (processor, sampleRate);

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        PadMix mix;
        mix.levelDb = -3.0f - static_cast<float> (pad);
        mix.pan = static_cast<float> (pad - 6) / 6.5f;
        mix.velocityAmount = 0.6f;
        mix.chokeGroup = pad < 4 ? pad + 1 : 0;
        mix.solo = pad % 2 == 0;
        mix.mute = false;
        processor.padMixes[pad] = mix;
    }

    processor.setMatchLevels (true); // publishes the settings above

    juce::MidiBuffer allPads;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        allPads.addEvent (juce::MidiMessage::noteOn (1, 36 + pad, static_cast<juce::uint8> (100)), 0);

    BenchmarkFixtures::renderPadsKeptPlaying (state, processor, allPads, blockSize, sampleRate);
}
} // namespace

BENCHMARK (renderTwelvePads)->MinTime (2.0);
BENCHMARK (renderTwelveMixedPads)->MinTime (2.0);
BENCHMARK_MAIN();

// Rendering cost with all twelve pads playing: 512-frame stereo blocks at 48 kHz.
#include "BenchmarkFixtures.h"
#include "ValtorineAudioProcessor.h"
#include "grooves/GrooveLibrary.h"
#include "grooves/GroovePlayer.h"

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
void setEveryMixControl (ValtorineAudioProcessor& processor)
{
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
}

/** Twelve pads of padSeconds each, every control set, all hit again every blocksPerHit blocks. */
void renderMixedPads (benchmark::State& state, double padSeconds, int blocksPerHit)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    BenchmarkFixtures::fillPadsWithTones (processor, sampleRate, padSeconds);
    setEveryMixControl (processor);

    juce::MidiBuffer allPads;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        allPads.addEvent (juce::MidiMessage::noteOn (1, 36 + pad, static_cast<juce::uint8> (100)), 0);

    BenchmarkFixtures::renderPadsKeptPlaying (state, processor, allPads, blockSize, sampleRate, blocksPerHit);
}

/** 10 s pads, each played through 5.3 s before it is hit again: the render streams 25 MB of pad
    audio per round, more than this machine's caches hold, so it measures memory as much as
    the mix. */
void renderTwelveMixedPads (benchmark::State& state)
{
    renderMixedPads (state, 10.0, 500);
}

/** Drum hits: twelve 0.5 s pads, each hit again as it ends (every 46 blocks), all twelve always
    sounding; 2.3 MB of pad audio. Arg 1 and 2: a groove plays along, each drum on the pad of its
    General MIDI place: Rock at its 120 bpm, and Trap at 240 bpm, the densest groove at the
    fastest tempo. */
void renderTwelveMixedHits (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    BenchmarkFixtures::fillPadsWithTones (processor, sampleRate, 0.5);
    setEveryMixControl (processor);

    if (state.range (0) != 0)
    {
        for (auto& path : processor.padSamplePaths)
            path = "/tone.wav"; // a file of unknown kind: the groove plays each pad by its place

        processor.setGroove (GrooveLibrary::indexOf (state.range (0) == 1 ? "Rock" : "Trap"));
        processor.setGrooveTempo (state.range (0) == 1 ? 120 : 240);
        processor.setGroovePlaying (true);
    }

    juce::MidiBuffer allPads;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        allPads.addEvent (juce::MidiMessage::noteOn (1, 36 + pad, static_cast<juce::uint8> (100)), 0);

    BenchmarkFixtures::renderPadsKeptPlaying (state, processor, allPads, blockSize, sampleRate, 46);
}
/** The groove's own work in a block, beside the render's: Trap at 240 bpm, the densest groove
    at the fastest tempo, every drum on a pad of its General MIDI place. Its hits then start
    notes as MIDI notes do. */
void grooveHitsOfABlock (benchmark::State& state)
{
    GroovePlayer player;
    std::array<GroovePadChoice::Pad, GroovePadChoice::numPads> pads {};

    for (auto& pad : pads)
        pad.playable = true;

    player.setPads (GroovePadChoice::choose (pads, false));
    player.setGroove (GrooveLibrary::indexOf ("Trap"));
    player.setTempo (240.0);
    player.start();

    std::vector<PadHit> hits (GroovePlayer::maxHitsPerBlock);
    std::int64_t played = 0;

    for (auto _ : state)
    {
        played += player.hitsFor (blockSize, sampleRate, std::nullopt, hits.data());
        benchmark::DoNotOptimize (hits.data());
    }

    state.counters["hits_per_block"] = static_cast<double> (played) / static_cast<double> (state.iterations());
}
} // namespace

BENCHMARK (renderTwelvePads)->MinTime (2.0);
BENCHMARK (renderTwelveMixedPads)->MinTime (2.0);
BENCHMARK (renderTwelveMixedHits)->Arg (0)->Arg (1)->Arg (2)->MinTime (2.0)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (grooveHitsOfABlock)->Unit (benchmark::kNanosecond)->MinTime (1.0)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK_MAIN();

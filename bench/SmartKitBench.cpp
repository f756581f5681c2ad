// GM kit costs. Randomize of twelve pads with roles on a 50,000-file library whose catalogue
// is filled directly (mixed categories), the files being hard links to a few 0.5 s WAVs, so
// each pick decodes and converts real audio for a 48 kHz host. And rendering in GM kit mode
// with the hi-hat choke cutting every few blocks, against the ordinary mode playing the same
// pads at the same frames.
#include "BenchmarkFixtures.h"
#include "JuceBenchmarkMain.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"
#include "playing/GmDrumMap.h"

#include <array>
#include <cmath>

namespace
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 512;

void randomizeTwelveRolePads (benchmark::State& state)
{
    const auto root = BenchmarkFixtures::linkedLibrary();
    const auto paths = BenchmarkFixtures::linkedLibraryPaths (root);

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (hostRate, blockSize);
    processor.setGmKitMode (true);

    BenchmarkFixtures::catalogueInTurn (processor.sampleCatalogue, paths);

    {
        // The folder as a scan leaves it, without starting the background analysis.
        const juce::ScopedLock padStateWriter (processor.padStateLock);
        processor.sampleFolder = root;
        processor.sampleFiles = paths;
        processor.folderLoaded = true;

        if (state.range (0) != 0)
            processor.seedRandomPicks (5);
    }

    const auto catalogueChanges = state.range (1) != 0;

    for (auto _ : state)
    {
        if (catalogueChanges)
        {
            // As while the analysis still runs: each Randomize builds the role lists afresh.
            state.PauseTiming();
            processor.sampleCatalogue.add ({});
            state.ResumeTiming();
        }

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
            processor.loadRandomSample (pad);
    }

    int fellBack = 0;

    for (const auto flag : processor.padRoleFellBack)
        fellBack += flag ? 1 : 0;

    state.counters["pads_fell_back"] = fellBack;
}

/** The note that plays each pad in GM kit mode or in the ordinary mode. */
std::array<int, ValtorineAudioProcessor::numPads> notesOfPads (bool gmKit)
{
    std::array<int, ValtorineAudioProcessor::numPads> noteOfPad {};

    for (int note = 127; note >= 0; --note)
    {
        const auto pad = gmKit ? GmDrumMap::padsByNote()[(size_t) note] : GmDrumMap::chromaticPadsByNote()[(size_t) note];

        if (pad != GmDrumMap::noPad)
            noteOfPad[(size_t) pad] = note;
    }

    return noteOfPad;
}

/** The processor at the host's rate in either mode, every pad holding a long tone. */
void prepareWithTones (ValtorineAudioProcessor& processor, bool gmKit)
{
    processor.prepareToPlay (hostRate, blockSize);
    processor.setGmKitMode (gmKit);
    BenchmarkFixtures::fillPadsWithTones (processor, hostRate);
}

/** A note on for every pad, at the notes that play them in the mode. */
juce::MidiBuffer allPadsStruck (bool gmKit)
{
    juce::MidiBuffer allPads;

    for (const auto note : notesOfPads (gmKit))
        allPads.addEvent (juce::MidiMessage::noteOn (10, note, static_cast<juce::uint8> (100)), 0);

    return allPads;
}

/** The ordinary render benchmark's load, twelve pads always playing, in either mode: what the
    routing table and the choke's check cost when nothing is cut. Arg 1: GM kit mode. */
void renderTwelvePads (benchmark::State& state)
{
    const auto gmKit = state.range (0) != 0;
    ValtorineAudioProcessor processor;
    prepareWithTones (processor, gmKit);
    auto allPads = allPadsStruck (gmKit);
    BenchmarkFixtures::renderPadsKeptPlaying (state, processor, allPads, blockSize, hostRate);
}

/** Twelve pads kept playing; every eight blocks the open hat (pad A#) is struck and, four blocks
    later, the closed hat (pad F#). In GM kit mode that second note cuts the open hat with a fade.
    Arg 1: GM kit mode, arg 0: the ordinary mode with the same pads struck at the same frames,
    where the open hat rings on instead of stopping. */
void renderWithHats (benchmark::State& state)
{
    const auto gmKit = state.range (0) != 0;
    ValtorineAudioProcessor processor;
    prepareWithTones (processor, gmKit);

    const auto noteOfPad = notesOfPads (gmKit);

    juce::AudioBuffer<float> buffer (2, blockSize);
    auto allPads = allPadsStruck (gmKit);
    juce::MidiBuffer openHat, closedHat, none;

    openHat.addEvent (juce::MidiMessage::noteOn (10, noteOfPad[10], static_cast<juce::uint8> (100)), 0);
    closedHat.addEvent (juce::MidiMessage::noteOn (10, noteOfPad[6], static_cast<juce::uint8> (100)), 100);

    int block = 0;

    for (auto _ : state)
    {
        auto* midi = &none;

        if (block % 400 == 0)
            midi = &allPads;
        else if (block % 8 == 0)
            midi = &openHat;
        else if (block % 8 == 4)
            midi = &closedHat;

        processor.processBlock (buffer, *midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++block;
    }

    BenchmarkFixtures::reportRealtimeFactor (state, blockSize, hostRate);
}
} // namespace

// First argument 0: unseeded picks; 1: seeded, which sorts each role's files before drawing.
// Second argument 0: the catalogue is unchanged since the last Randomize (its role lists are
// kept); 1: it changed, so every role's list is built again.
BENCHMARK (randomizeTwelveRolePads)->ArgsProduct ({ { 0, 1 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (renderTwelvePads)->Arg (0)->Arg (1)->MinTime (2.0)->Repetitions (3)->ReportAggregatesOnly (true);
BENCHMARK (renderWithHats)->Arg (0)->Arg (1)->MinTime (2.0)->Repetitions (3)->ReportAggregatesOnly (true);

NORVIK_BENCHMARK_MAIN_WITH_JUCE()

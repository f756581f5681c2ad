// Undoing a Randomize of twelve pads: the history hands back the pads as they were and the
// processor loads each pad's earlier sample again, twelve 0.5 s stereo 16-bit 44.1 kHz
// one-shots decoded and converted to a host rate of 48 kHz. The window's own refresh (pad
// names, lock pictures) is left out: it draws nothing until the next paint.
#include "BenchmarkFixtures.h"
#include "ValtorineAudioProcessor.h"
#include "kit/RollHistory.h"

#include <benchmark/benchmark.h>


namespace
{
constexpr int numPads = ValtorineAudioProcessor::numPads;


/** The pads' samples before the roll, and a sample folder the roll picks from that holds none
    of them, so every pad's sample changes and the undo loads all twelve again. */
struct UndoFiles
{
    UndoFiles() { BenchmarkFixtures::writeOneShots (folder.getChild ("folder"), "roll", 2 * numPads, numPads); }

    TemporaryFolder folder;
    juce::Array<juce::File> kitFiles = BenchmarkFixtures::writeOneShots (folder.getChild ("kit"), "hit", numPads);
};

UndoFiles& files()
{
    static UndoFiles instance;
    return instance;
}

void undoRandomizeOfTwelvePads (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setSampleFolder (files().folder.getChild ("folder"));

    for (int pad = 0; pad < numPads; ++pad)
        processor.loadSampleFromFile (pad, files().kitFiles[pad]);

    RollHistory history;

    for (auto _ : state)
    {
        state.PauseTiming();
        history.addStep (processor.capturePads());

        for (int pad = 0; pad < numPads; ++pad)
            processor.loadRandomSample (pad);

        state.ResumeTiming();

        processor.restorePads (*history.undo (processor.capturePads()));
    }

    if (processor.padSamplePaths[0] != files().kitFiles[0].getFullPathName())
        state.SkipWithError ("undo did not bring the kit back");
}
} // namespace

// Wall-clock time: the decoding and conversion are what a user waits for after Ctrl+Z.
BENCHMARK (undoRandomizeOfTwelvePads)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK_MAIN();

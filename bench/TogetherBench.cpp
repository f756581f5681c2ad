// Randomize kept together against Randomize as before: twelve pads with roles rolled at once
// on a 50,000-file library in 100 folders of 500, each folder holding every category (so each
// is a pack), the catalogue filled directly and the files hard links to a few 0.5 s WAVs, so
// each pick decodes and converts real audio for a 48 kHz host. With the catalogue changing
// before each Randomize, as while the analysis runs, the folders' categories are counted afresh
// every time.
#include "BenchmarkFixtures.h"
#include "JuceBenchmarkMain.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <cmath>
#include <map>

namespace
{
void randomizeTogether (benchmark::State& state)
{
    const auto root = BenchmarkFixtures::linkedLibrary();
    const auto paths = BenchmarkFixtures::linkedLibraryPaths (root);

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setGmKitMode (true);
    processor.setTogether (static_cast<int> (state.range (0)));

    BenchmarkFixtures::catalogueInTurn (processor.sampleCatalogue, paths);

    {
        const juce::ScopedLock padStateWriter (processor.padStateLock);
        processor.sampleFolder = root;
        processor.sampleFiles = paths;
        processor.folderLoaded = true;
        processor.seedRandomPicks (5);
    }

    const auto catalogueChanges = state.range (1) != 0;

    for (auto _ : state)
    {
        if (catalogueChanges)
        {
            state.PauseTiming();
            processor.sampleCatalogue.add ({});
            state.ResumeTiming();
        }

        processor.rerollUnlockedPads();
    }

    // How many pads came from the folder most of them came from.
    std::map<juce::String, int> perFolder;

    for (const auto& path : processor.padSamplePaths)
        ++perFolder[juce::File (path).getParentDirectory().getFileName()];

    int most = 0;

    for (const auto& [folder, count] : perFolder)
        most = std::max (most, count);

    state.counters["pads_from_one_folder"] = most;
}
} // namespace

BENCHMARK (randomizeTogether)->ArgsProduct ({ { 0, 100 }, { 0, 1 } })->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();

NORVIK_BENCHMARK_MAIN_WITH_JUCE()

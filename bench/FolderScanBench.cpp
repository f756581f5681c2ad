// Scanning a large sample library: 50,000 files in 2,000 folders, a quarter of them audio,
// against find(1) with the same five patterns on the same warm tree.
#include "BenchmarkFixtures.h"
#include "picking/SampleFileWalk.h"
#include "picking/SampleFolderScanner.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File libraryTree()
{
    return BenchmarkFixtures::folderMadeOnce ("norvik-bench-library-2", [] (const juce::File& root)
    {
        const char* extensions[] = { ".wav", ".txt", ".png", ".doc" };

        for (int folder = 0; folder < 2000; ++folder)
        {
            // Folders nest up to three deep so the walk has real depth.
            const auto dir = root.getChildFile ("group" + juce::String (folder % 20))
                                 .getChildFile ("set" + juce::String (folder % 100))
                                 .getChildFile ("f" + juce::String (folder));
            dir.createDirectory();

            // Exactly a quarter of the 50,000 files match.
            for (int file = 0; file < 25; ++file)
                dir.getChildFile ("s" + juce::String (file) + extensions[(folder * 25 + file) % 4]).create();
        }
    });
}

void scanSampleFolder (benchmark::State& state)
{
    const auto root = libraryTree();
    int found = 0;

    for (auto _ : state)
        found = SampleFolderScanner::findSampleFiles (root).size();

    state.counters["files_found"] = found;
}

// The walk alone, counting paths instead of making strings: what the kernel's listings and the
// walk cost, apart from building the result.
void walkWithoutStrings (benchmark::State& state)
{
    const auto root = libraryTree().getFullPathName().toStdString();
    int found = 0;

    for (auto _ : state)
    {
        found = 0;
        SampleFileWalk ([&found] (const char*, size_t) { ++found; }).run (root);
    }

    state.counters["files_found"] = found;
}

void findWithSamePatterns (benchmark::State& state)
{
    const auto root = libraryTree();
    BenchmarkFixtures::timeFindWithSamplePatterns (state, root);
}
} // namespace

// Wall-clock time: find's work happens in a child process.
BENCHMARK (scanSampleFolder)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (walkWithoutStrings)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (findWithSamePatterns)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK_MAIN();

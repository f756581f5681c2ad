// Choosing a large sample folder: setSampleFolder (scan, start of the background analysis,
// twelve random picks decoded) on 50,000 and 500,000 files, four fifths of them audio, 125 to a
// folder, against find(1) with the same five patterns on the same warm tree. The audio files
// are hard links to a few short WAVs, so the picks decode real audio.
#include "BenchmarkFixtures.h"
#include "JuceBenchmarkMain.h"
#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <unistd.h>

namespace
{
juce::File libraryTree (int numFiles)
{
    return BenchmarkFixtures::folderMadeOnce ("norvik-bench-folder-load-" + juce::String (numFiles), [numFiles] (const juce::File& root)
    {
        constexpr int filesPerFolder = 125;
        // A file takes at most 65,000 links: one original per hundred folders.
        constexpr int foldersPerOriginal = 100;
        const auto original = root.getChildFile ("original.wav");

        for (int folder = 0; folder < numFiles / filesPerFolder; ++folder)
        {
            if (folder % foldersPerOriginal == 0)
            {
                original.deleteFile();
                TestAudioFiles::writeClick (original, 4410);
            }

            const auto dir = root.getChildFile ("pack" + juce::String (folder % 40)).getChildFile ("f" + juce::String (folder));
            dir.createDirectory();

            for (int file = 0; file < filesPerFolder; ++file)
            {
                const auto path = dir.getChildFile ("s" + juce::String (file) + (file % 5 == 4 ? ".txt" : ".wav"));

                if (file % 5 == 4)
                    path.create();
                else
                    ::link (original.getFullPathName().toRawUTF8(), path.getFullPathName().toRawUTF8());
            }
        }

        original.deleteFile();
    });
}

void setSampleFolder (benchmark::State& state)
{
    const auto root = libraryTree (static_cast<int> (state.range (0)));
    // The background analysis writes its index here, not into the user's cache.
    ScopedHomeFolder home;
    int files = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<ValtorineAudioProcessor>();
        processor->prepareToPlay (48000.0, 512);
        state.ResumeTiming();

        processor->setSampleFolder (root);

        state.PauseTiming();
        files = processor->sampleFiles.size();
        processor.reset();
        state.ResumeTiming();
    }

    state.counters["audio_files"] = files;
}

void findWithSamePatterns (benchmark::State& state)
{
    const auto root = libraryTree (static_cast<int> (state.range (0)));
    BenchmarkFixtures::timeFindWithSamplePatterns (state, root);
}
} // namespace

// Wall-clock time: find's work happens in a child process.
BENCHMARK (setSampleFolder)->Arg (50000)->Arg (500000)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (findWithSamePatterns)->Arg (50000)->Arg (500000)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();

NORVIK_BENCHMARK_MAIN_WITH_JUCE()

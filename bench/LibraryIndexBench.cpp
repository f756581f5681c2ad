// The sample index on a large library: 100,000 audio files in 4,000 folders. The first survey
// (scan, name categories, sizes and modification times) against find(1) with the same patterns
// printing sizes and times (so it stats every file too), and reopening a library the index
// already knows, and how long an analyser going away during that read keeps its owner waiting.
// Counters give the index's size and the catalogue's memory per file.
#include "BenchmarkFixtures.h"
#include "library/LibraryAnalyser.h"
#include "library/LibrarySurvey.h"
#include "picking/SampleFolderScanner.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace
{
constexpr int numFolders = 4000;
constexpr int filesPerFolder = 25;

const char* const folderNames[] = { "Kicks", "Snares", "Hats", "Cymbals", "Percussion", "Toms", "FX", "One Shots" };
const char* const fileNames[] = { "Kick", "BD_808", "Snare Tight", "SD_rim", "HH Closed", "OpenHat", "Crash 18",
                                  "Ride Bell", "Clap", "Shaker", "Tom Hi", "perc", "vox chop", "hit", "Cowbell" };

juce::File libraryTree()
{
    return BenchmarkFixtures::folderMadeOnce ("norvik-bench-index-library", [] (const juce::File& root)
    {
        for (int folder = 0; folder < numFolders; ++folder)
        {
            const auto dir = root.getChildFile ("Pack " + juce::String (folder / 40))
                                 .getChildFile (juce::String (folderNames[folder % 8]) + " " + juce::String (folder));
            dir.createDirectory();

            for (int file = 0; file < filesPerFolder; ++file)
                dir.getChildFile (juce::String (fileNames[(folder + file) % 15]) + " " + juce::String (file) + ".wav").create();
        }
    });
}

juce::File indexFile()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("norvik-bench-index/sample-index.sqlite");
}

/** A believable feature vector, as an analysed file leaves in the index. */
juce::MemoryBlock someFeatures (int seed)
{
    SoundFeatures::Vector values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.01f * static_cast<float> ((seed + static_cast<int> (i)) % 97 + 1);

    return SoundFeatures::fromValues (values).toBlob();
}

/** Fills the index with every file of the tree, as a finished analysis would. */
void fillIndex (const juce::File& root, const juce::StringArray& files)
{
    SampleIndexDatabase index (indexFile());
    const auto survey = LibrarySurvey::survey (root, files, {}, [] { return false; });
    std::vector<std::pair<juce::String, SampleIndexDatabase::Entry>> entries;

    for (const auto& file : survey->toAnalyse)
        entries.emplace_back (file.path, SampleIndexDatabase::Entry { file.size, file.modifiedMs, someFeatures (static_cast<int> (entries.size())),
                                                                      DrumCategory::perc, CategorySource::audio });

    index.store (entries);
}

void firstSurvey (benchmark::State& state)
{
    const auto root = libraryTree();
    size_t catalogued = 0;

    for (auto _ : state)
    {
        const auto files = SampleFolderScanner::findSampleFiles (root);
        catalogued = LibrarySurvey::survey (root, files, {}, [] { return false; })->catalogued.size();
    }

    state.counters["files"] = static_cast<double> (catalogued);
}

void findWithSizesAndTimes (benchmark::State& state)
{
    const auto root = libraryTree();
    BenchmarkFixtures::timeFindWithSamplePatterns (state, root, "-printf '%s %T@\\n'");
}

/** How many entries carry features that read back: an index left by another feature layout
    has none. */
size_t countWithFeatures (const LibrarySurvey::Indexed& indexed)
{
    return static_cast<size_t> (std::count_if (indexed.catalogued.begin(), indexed.catalogued.end(),
                                               [] (const auto& entry) { return entry.second.features.has_value(); }));
}

/** Makes sure the index knows every file of the tree, with features of the current layout. */
juce::StringArray indexedTree (const juce::File& root)
{
    const auto files = SampleFolderScanner::findSampleFiles (root);
    SampleIndexDatabase index (indexFile());

    if (countWithFeatures (LibrarySurvey::catalogueFromIndex (index, root)) != static_cast<size_t> (files.size()))
    {
        indexFile().getParentDirectory().deleteRecursively();
        fillIndex (root, files);
    }

    return files;
}

/** What the window waits for on a known library: the index read into the catalogue, every
    file's category known. */
void reopenKnownLibrary (benchmark::State& state)
{
    const auto root = libraryTree();
    const auto files = indexedTree (root);
    int catalogued = 0;
    size_t withFeatures = 0;

    for (auto _ : state)
    {
        SampleCatalogue catalogue;
        SampleIndexDatabase index (indexFile());
        const auto indexed = LibrarySurvey::catalogueFromIndex (index, root, static_cast<size_t> (files.size()));
        catalogue.add (indexed.catalogued);
        catalogued = catalogue.size();
        withFeatures = countWithFeatures (indexed);
    }

    state.counters["files"] = catalogued;
    state.counters["files_with_features"] = static_cast<double> (withFeatures);
    state.counters["index_bytes_per_file"] = static_cast<double> (indexFile().getSize()) / files.size();
}

/** The background check that follows: the folder scanned again, every file's stamp and name
    compared with what the index holds. */
void checkKnownLibrary (benchmark::State& state)
{
    const auto root = libraryTree();
    indexedTree (root);
    size_t toAnalyse = 0;

    for (auto _ : state)
    {
        const auto rescanned = SampleFolderScanner::findSampleFiles (root);
        SampleIndexDatabase index (indexFile());
        const auto indexed = LibrarySurvey::catalogueFromIndex (index, root, static_cast<size_t> (rescanned.size()));
        const auto survey = LibrarySurvey::survey (root, rescanned, indexed, [] { return false; });
        toAnalyse = survey->toAnalyse.size();
    }

    state.counters["files_to_analyse_again"] = static_cast<double> (toAnalyse);
}

/** A processor going away while its analyser reads the index: how long its owner waits. */
void stopWhileReadingIndex (benchmark::State& state)
{
    const auto root = libraryTree();
    const auto files = indexedTree (root);

    for (auto _ : state)
    {
        SampleCatalogue catalogue;
        auto analyser = std::make_unique<LibraryAnalyser> (catalogue, indexFile());
        analyser->analyse (root, files);
        juce::Thread::sleep (20); // into the read, which takes several times as long

        const auto start = std::chrono::steady_clock::now();
        analyser.reset();
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}

/** The index read and its features decoded, without filling a catalogue. */
void readIndexOnly (benchmark::State& state)
{
    const auto root = libraryTree();
    const auto files = indexedTree (root);
    size_t entries = 0;

    for (auto _ : state)
    {
        SampleIndexDatabase index (indexFile());
        entries = LibrarySurvey::catalogueFromIndex (index, root, static_cast<size_t> (files.size())).catalogued.size();
    }

    state.counters["entries"] = static_cast<double> (entries);
}

void scanOnly (benchmark::State& state)
{
    const auto root = libraryTree();

    for (auto _ : state)
        benchmark::DoNotOptimize (SampleFolderScanner::findSampleFiles (root).size());
}

void catalogueMemory (benchmark::State& state)
{
    const auto root = libraryTree();
    const auto files = SampleFolderScanner::findSampleFiles (root);
    SampleIndexDatabase index (indexFile());
    const auto survey = LibrarySurvey::survey (root, files, LibrarySurvey::catalogueFromIndex (index, root), [] { return false; });
    double bytesPerFile = 0.0;

    for (auto _ : state)
    {
        const auto before = mallinfo2().uordblks;
        SampleCatalogue catalogue;
        catalogue.add (survey->catalogued);
        bytesPerFile = static_cast<double> (mallinfo2().uordblks - before) / catalogue.size();
    }

    state.counters["catalogue_bytes_per_file"] = bytesPerFile;
}
} // namespace

// Wall-clock time: find's work happens in a child process.
BENCHMARK (firstSurvey)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (findWithSizesAndTimes)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (reopenKnownLibrary)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (checkKnownLibrary)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (stopWhileReadingIndex)->Unit (benchmark::kMillisecond)->Iterations (10)->UseManualTime();
BENCHMARK (readIndexOnly)->Unit (benchmark::kMillisecond)->MinTime (1.0)->UseRealTime();
BENCHMARK (scanOnly)->Unit (benchmark::kMillisecond)->MinTime (1.0)->UseRealTime();
BENCHMARK (catalogueMemory)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_MAIN();

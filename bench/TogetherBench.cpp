// Randomize kept together against Randomize as before: twelve pads with roles rolled at once
// on a 50,000-file library in 100 folders of 500, each folder holding every category (so each
// is a pack), the catalogue filled directly and the files hard links to a few 0.5 s WAVs, so
// each pick decodes and converts real audio for a 48 kHz host. With the catalogue changing
// before each Randomize, as while the analysis runs, the packs are found afresh every time.
#include "BenchmarkFixtures.h"
#include "JuceBenchmarkMain.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <unistd.h>

#include <cmath>
#include <map>

namespace
{
constexpr int libraryFiles = 50000;

juce::StringArray libraryPaths (const juce::File& root)
{
    juce::StringArray paths;

    for (int i = 0; i < libraryFiles; ++i)
        paths.add (root.getChildFile ("d" + juce::String (i / 500)).getChildFile ("s" + juce::String (i) + ".wav").getFullPathName());

    return paths;
}

/** The same library SmartKitBench makes, shared with it. */
juce::File library()
{
    return BenchmarkFixtures::folderMadeOnce ("norvik-bench-smart-kit", [] (const juce::File& root)
    {
        constexpr int originals = 4;

        for (int o = 0; o < originals; ++o)
            TestAudioFiles::write (root.getChildFile ("original" + juce::String (o) + ".wav"), 2, 22050, 44100.0,
                                   [o] (int channel, int frame) { return 0.2f * std::sin (0.01f * (float) (frame * (o + 1 + channel))); });

        const auto paths = libraryPaths (root);

        for (int i = 0; i < libraryFiles; ++i)
        {
            const juce::File file (paths[i]);
            file.getParentDirectory().createDirectory();
            const auto original = root.getChildFile ("original" + juce::String (i % originals) + ".wav");
            ::link (original.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8());
        }
    });
}

void randomizeTogether (benchmark::State& state)
{
    const auto root = library();
    const auto paths = libraryPaths (root);

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setGmKitMode (true);
    processor.setTogether (static_cast<int> (state.range (0)));

    std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;

    for (int i = 0; i < paths.size(); ++i)
    {
        SampleCatalogue::Knowledge known;
        known.category = DrumCategories::all[(size_t) (i % DrumCategories::count)];
        known.source = i % 2 == 0 ? CategorySource::name : CategorySource::audio;
        known.analysed = true;
        batch.emplace_back (paths[i], known);
    }

    processor.sampleCatalogue.add (batch);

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

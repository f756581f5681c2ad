// Loading a kit: twelve 0.5 s stereo 16-bit 44.1 kHz one-shots into twelve pads at a host
// rate of 48 kHz, against Debian's sox converting the same files to 48 kHz float.
#include "BenchmarkFixtures.h"
#include "ValtorineAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
struct KitFiles
{
    TemporaryFolder folder;
    juce::Array<juce::File> files = BenchmarkFixtures::writeOneShots (folder.getFolder(), "hit", 12);
    /** A second kit of the same kind, for a processor to switch between two kits. */
    juce::Array<juce::File> otherFiles = BenchmarkFixtures::writeOneShots (folder.getFolder(), "other", 12, 12);
};

KitFiles& kit()
{
    static KitFiles instance;
    return instance;
}

void loadKit (benchmark::State& state)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (auto _ : state)
        for (int pad = 0; pad < 12; ++pad)
            processor.loadSampleFromFile (pad, kit().files[pad]);

}

juce::MemoryBlock savedKit (const juce::Array<juce::File>& files)
{
    ValtorineAudioProcessor source;
    source.prepareToPlay (48000.0, 512);

    for (int pad = 0; pad < 12; ++pad)
        source.loadSampleFromFile (pad, files[pad]);

    source.sampleFolder = kit().folder.getFolder();
    source.folderLoaded = true;
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    return saved;
}

/** The same kit as a host restores it with a project: all twelve pads prepared in parallel. */
void loadKitThroughStateRestore (benchmark::State& state)
{
    const auto saved = savedKit (kit().files);

    for (auto _ : state)
    {
        // A fresh processor each time: one that holds the files already would keep them.
        state.PauseTiming();
        auto processor = std::make_unique<ValtorineAudioProcessor>();
        processor->prepareToPlay (48000.0, 512);
        state.ResumeTiming();

        processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}

/** A host stepping through its presets, or undoing a state: one instance, a restore of the
    other kit each time, so every pad loads a file it did not hold. */
void restoreKitsInTurn (benchmark::State& state)
{
    const juce::MemoryBlock kits[] { savedKit (kit().files), savedKit (kit().otherFiles) };
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    size_t next = 0;

    for (auto _ : state)
    {
        const auto& saved = kits[next];
        processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        next = 1 - next;
    }
}

void soxConvertsKit (benchmark::State& state)
{
    const auto output = kit().folder.getChild ("converted.wav").getFullPathName();

    for (auto _ : state)
        for (const auto& file : kit().files)
        {
            const auto command = "sox '" + file.getFullPathName() + "' -e floating-point -b 32 '" + output + "' rate -h 48000";
            if (std::system (command.toRawUTF8()) != 0)
                state.SkipWithError ("sox failed");
        }

}
} // namespace

// Wall-clock time: sox's work happens in child processes.
BENCHMARK (loadKit)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (loadKitThroughStateRestore)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (restoreKitsInTurn)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (soxConvertsKit)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK_MAIN();

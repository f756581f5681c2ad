#pragma once

#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>

/** Set-up shared by several benchmark programs. */
namespace BenchmarkFixtures
{
/** Fills every pad with seconds (ten unless told) of a steady tone, a different pitch per pad,
    so every pad sounds for the whole of a render. */
inline void fillPadsWithTones (ValtorineAudioProcessor& processor, double sampleRate, double seconds = 10.0)
{
    const auto length = static_cast<int> (sampleRate * seconds);

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        juce::AudioBuffer<float> sample (2, length);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                sample.setSample (ch, i, 0.3f * std::sin (0.01f * static_cast<float> (i * (pad + 1))));

        processor.padBuffers[pad] = std::move (sample);
        processor.padLengths[pad] = length;
    }
}

/** Reports the audio rendered per second of benchmark time, for blocks of blockSize frames. */
inline void reportRealtimeFactor (benchmark::State& state, int blockSize, double sampleRate)
{
    const auto audioSeconds = static_cast<double> (state.iterations()) * blockSize / sampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

/** The benchmark's loop over stereo blocks, allPads (a note on for every pad) played every
    blocksPerHit blocks (500 unless told), before fillPadsWithTones' tones run out, so all twelve
    pads always play. */
inline void renderPadsKeptPlaying (benchmark::State& state, ValtorineAudioProcessor& processor,
                                   juce::MidiBuffer& allPads, int blockSize, double sampleRate,
                                   int blocksPerHit = 500)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer none;
    int block = 0;

    for (auto _ : state)
    {
        processor.processBlock (buffer, block++ % blocksPerHit == 0 ? allPads : none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportRealtimeFactor (state, blockSize, sampleRate);
}

/** Writes a 0.5 s stereo 16-bit 44.1 kHz one-shot, a decaying tone whose pitch follows seed. */
inline bool writeOneShot (const juce::File& file, int seed)
{
    return TestAudioFiles::write (file, 2, 22050, 44100.0, [seed] (int channel, int frame)
    {
        return 0.5f * std::exp (-frame / 4000.0f) * std::sin (0.05f * static_cast<float> (frame * (seed + channel + 1)));
    });
}

/** Writes count one-shots named prefix0.wav, prefix1.wav, ... into folder, their seeds counting
    up from firstSeed; the files, in that order. */
inline juce::Array<juce::File> writeOneShots (const juce::File& folder, const juce::String& prefix, int count, int firstSeed = 0)
{
    juce::Array<juce::File> files;

    for (int i = 0; i < count; ++i)
    {
        const auto file = folder.getChildFile (prefix + juce::String (i) + ".wav");
        writeOneShot (file, firstSeed + i);
        files.add (file);
    }

    return files;
}

/** The folder of this name below the temporary folder, made by make the first time and kept
    for later runs; a folder left unfinished (no ".complete" mark) is made again. */
inline juce::File folderMadeOnce (const juce::String& name, const std::function<void (const juce::File&)>& make)
{
    const auto root = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    const auto complete = root.getChildFile (".complete");

    if (! complete.existsAsFile())
    {
        root.deleteRecursively();
        make (root);
        complete.create();
    }

    return root;
}

/** Times find(1) over root with the folder scan's five patterns, then extraArguments (such as a
    -printf that makes it stat every file), its output thrown away. */
inline void timeFindWithSamplePatterns (benchmark::State& state, const juce::File& root, const char* extraArguments = "")
{
    const auto command = "find '" + root.getFullPathName()
                         + "' -type f \\( -iname '*.wav' -o -iname '*.aiff' -o -iname '*.aif' -o -iname '*.mp3' -o -iname '*.flac' \\) "
                         + extraArguments + " > /dev/null";

    for (auto _ : state)
        if (std::system (command.toRawUTF8()) != 0)
            state.SkipWithError ("find failed");
}

constexpr int linkedLibraryFiles = 50000;

/** 50,000 WAV paths below one folder, 500 to a subfolder, linked to four originals of half a
    second each (a file takes at most 65,000 links). Kept between runs. */
inline juce::StringArray linkedLibraryPaths (const juce::File& root)
{
    juce::StringArray paths;

    for (int i = 0; i < linkedLibraryFiles; ++i)
        paths.add (root.getChildFile ("d" + juce::String (i / 500)).getChildFile ("s" + juce::String (i) + ".wav").getFullPathName());

    return paths;
}

/** The library linkedLibraryPaths names, made once and kept between runs and programs. */
inline juce::File linkedLibrary()
{
    return BenchmarkFixtures::folderMadeOnce ("norvik-bench-smart-kit", [] (const juce::File& root)
    {
        constexpr int originals = 4;

        for (int o = 0; o < originals; ++o)
            TestAudioFiles::write (root.getChildFile ("original" + juce::String (o) + ".wav"), 2, 22050, 44100.0,
                                   [o] (int channel, int frame) { return 0.2f * std::sin (0.01f * (float) (frame * (o + 1 + channel))); });

        const auto paths = linkedLibraryPaths (root);

        for (int i = 0; i < linkedLibraryFiles; ++i)
        {
            const juce::File file (paths[i]);
            file.getParentDirectory().createDirectory();
            const auto original = root.getChildFile ("original" + juce::String (i % originals) + ".wav");
            ::link (original.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8());
        }
    });
}

/** Files the catalogue knows, analysed, their categories in turn and half of them decided by
    their names, as after a library's analysis. */
inline void catalogueInTurn (SampleCatalogue& catalogue, const juce::StringArray& paths)
{
    std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;

    for (int i = 0; i < paths.size(); ++i)
    {
        SampleCatalogue::Knowledge known;
        known.category = DrumCategories::all[(size_t) (i % DrumCategories::count)];
        known.source = i % 2 == 0 ? CategorySource::name : CategorySource::audio;
        known.analysed = true;
        batch.emplace_back (paths[i], known);
    }

    catalogue.add (batch);
}
} // namespace BenchmarkFixtures

// Silent files: no roll or Similar sound puts a file on a pad once its analysis has found it
// silent, whatever it is called, corrected to or packed with.
#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** Two packs of a whole kit each, named so the names decide, among which lie silent files of
    every kind: digital silence, a tone below -60 dBFS and a click shorter than 5 ms. Some are
    named as drums, so a pick that went by the names alone would take them. */
struct FolderWithSilence
{
    FolderWithSilence()
    {
        for (const auto* pack : { "Pack A/", "Pack B/" })
            for (const auto* name : { "Kick", "Snare", "Clap", "Rimshot", "HH Closed", "Open Hat", "Pedal HH", "Tom Hi",
                                      "Tom Mid", "Tom Lo", "Crash", "Ride" })
                EXPECT_TRUE (TestAudioFiles::writeClick (drums().getChildFile (juce::String (pack) + name + ".wav")));

        const auto quietTone = [] (int, int frame)
        { return juce::Decibels::decibelsToGain (-70.0f) * std::sin (0.05f * static_cast<float> (frame)); };
        const auto shortClick = [] (int, int frame) { return frame < 88 ? 0.9f : 0.0f; }; // 2 ms

        write ("Pack A/Kick emptySample.flac", 1764, TestAudioFiles::constant (0.0f));
        write ("Pack A/Snare soft.wav", 13230, quietTone);
        write ("Pack B/Ride tick.wav", 4410, shortClick);
        write ("Pack B/Kick silence.wav", 4410, TestAudioFiles::constant (0.0f));
        write ("take 1.wav", 4410, shortClick);
        write ("take 2.wav", 13230, quietTone);
    }

    void write (const juce::String& relativePath, int frames, const TestAudioFiles::SampleFunction& sample)
    {
        const auto file = drums().getChildFile (relativePath);
        EXPECT_TRUE (TestAudioFiles::write (file, 1, frames, 44100.0, sample)) << relativePath;
        silent.insert (file.getFullPathName());
    }

    juce::File drums() const { return home.getChild ("drums"); }

    ScopedHomeFolder home;
    std::set<juce::String> silent;
};

/** The first pad holding a silent file, or -1. */
int padHoldingSilence (const ValtorineAudioProcessor& processor, const std::set<juce::String>& silent)
{
    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        if (silent.count (processor.padSamplePaths[pad]) > 0)
            return pad;

    return -1;
}

SampleCatalogue::Knowledge analysedAsSilent()
{
    SoundFeatures silence;
    silence.silent = true;
    return { DrumCategory::other, CategorySource::audio, true, silence };
}
} // namespace

TEST (SilentFilePicking, NoRollOrSimilarSoundEverLandsOnAFileKnownToBeSilent)
{
    FolderWithSilence samples;

    struct Mode
    {
        const char* name;
        bool gmKit;
        int together;
    };

    const Mode modes[] = { { "any role", false, 0 }, { "GM kit", true, 0 }, { "together", false, 100 }, { "GM kit, partly together", true, 60 } };

    for (const auto& mode : modes)
    {
        SCOPED_TRACE (mode.name);
        ValtorineAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        processor.seedRandomPicks (11);
        processor.setGmKitMode (mode.gmKit);
        processor.setTogether (mode.together);
        processor.setSampleFolder (samples.drums());
        processor.libraryAnalyser.waitUntilIdle();

        // A silent file the user calls a kick is still silent: the kick pad passes it over too.
        const auto emptyKick = samples.drums().getChildFile ("Pack A/Kick emptySample.flac");
        ASSERT_TRUE (processor.loadSampleFromFile (0, emptyKick));
        processor.correctPadCategory (0, DrumCategory::kick);

        for (const auto& path : samples.silent)
            ASSERT_TRUE (processor.sampleFiles.contains (path)) << path;

        for (int round = 0; round < 15; ++round)
        {
            processor.rerollUnlockedPads();
            const auto pad = padHoldingSilence (processor, samples.silent);
            ASSERT_EQ (pad, -1) << "round " << round << ": " << processor.padSamplePaths[juce::jmax (0, pad)];
        }

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        {
            for (int step = 0; step < 2; ++step)
            {
                processor.loadSimilarSample (pad);
                ASSERT_EQ (padHoldingSilence (processor, samples.silent), -1) << "pad " << pad << ", step " << step;
            }
        }
    }
}

TEST (SilentFilePicking, AFileIsPickedUntilItIsKnownSilentAndAFolderOfSilenceLeavesThePadAsItIs)
{
    ScopedHomeFolder home;
    const auto kick = home.getChild ("drums/Kick 1.wav"), twin = home.getChild ("drums/Kick 2.wav"),
               other = home.getChild ("drums/Kick 3.wav");
    juce::StringArray paths;

    for (const auto& file : { kick, twin, other })
    {
        ASSERT_TRUE (TestAudioFiles::writeClick (file));
        paths.add (file.getFullPathName());
    }

    ValtorineAudioProcessor processor;
    const juce::ScopedLock padStateWriter (processor.padStateLock);
    processor.sampleFolder = kick.getParentDirectory();
    processor.sampleFiles = paths;

    // Not analysed yet: a pick never waits for the analysis, so any may come.
    std::set<juce::String> picked;

    for (int round = 0; round < 60; ++round)
    {
        processor.loadRandomSample (0);
        picked.insert (processor.padSamplePaths[0]);
    }

    EXPECT_EQ (picked.size(), 3u);

    // The twin sounds exactly like the kick but is silent: the nearest sound, and never taken.
    SoundFeatures sound, farSound;
    sound.centroidHz = 100.0f;
    farSound.centroidHz = 8000.0f;
    const SampleCatalogue::Knowledge named { DrumCategory::kick, CategorySource::name, true, sound };
    auto silentTwin = analysedAsSilent();
    silentTwin.features = sound;
    silentTwin.features->silent = true;
    processor.sampleCatalogue.add ({ { paths[0], named }, { paths[1], silentTwin }, { paths[2], { DrumCategory::kick, CategorySource::name, true, farSound } } });

    for (int round = 0; round < 40; ++round)
    {
        processor.loadRandomSample (0);
        ASSERT_NE (processor.padSamplePaths[0], paths[1]) << "round " << round;
    }

    ASSERT_TRUE (processor.loadSampleFromFile (0, kick));
    ASSERT_TRUE (processor.loadSimilarSample (0));
    EXPECT_EQ (processor.padSamplePaths[0], paths[2]);

    // Nothing left to pick: the pad keeps what it holds rather than going silent, with a role
    // or without.
    processor.sampleCatalogue.add ({ { paths[0], analysedAsSilent() }, { paths[2], analysedAsSilent() } });

    for (const auto& role : { PadRole(), PadRole (DrumCategory::kick) })
    {
        processor.setPadRole (0, role);
        processor.loadRandomSample (0);
        EXPECT_EQ (processor.padSamplePaths[0], paths[2]);
        EXPECT_GT (processor.padLengths[0], 0);
        EXPECT_FALSE (processor.loadSimilarSample (0));
    }

    processor.loadRandomSample (1);
    EXPECT_TRUE (processor.padSamplePaths[1].isEmpty()) << "an empty pad stays empty";
}

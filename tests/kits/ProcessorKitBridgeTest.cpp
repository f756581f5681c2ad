/*
 * These tests check how ProcessorKitBridge moves a kit between a processor and a KitDocument.
 * capture reads each pad's sample path and lock along with the sample folder. apply writes them
 * back and reports folderChanged and relinkedPads. The KitApplying fixture writes twelve clicks
 * into each of two folders, "old" and "kit". Most tests start on "old" and apply a kit naming
 * "kit" files, so every change is visible per pad. The cases cover a missing folder, missing,
 * empty or relative sample paths, relinking by file name, re-rolls of unlocked pads, kits with
 * fewer pads, and a save and load through KitFolder.
 */
#include "KitTestSupport.h"
#include "ScopedHomeFolder.h"
#include "ValtorineAudioProcessor.h"
#include "kit/KitFolder.h"
#include "kit/ProcessorKitBridge.h"

#include <gtest/gtest.h>

namespace
{
// All pad loops run over the processor's own count. The kits built here have the same length.
constexpr int numPads = ValtorineAudioProcessor::numPads;

/** Two sample folders of twelve clicks each, so every pad can hold a file of its own. */
class KitApplying : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same twelve click names are written to both folders, so only the folder tells which
        // one a pad took.
        for (const auto* name : { "old", "kit" })
            for (int i = 0; i < numPads; ++i)
                ASSERT_TRUE (TestAudioFiles::writeClick (sample (name, i)));
    }

    // The folder is addressed by name below the temporary samples folder. It is created when SetUp
    // writes into it.
    juce::File folder (const char* name) const { return samples.getChild (name); }
    juce::File sample (const char* folderName, int i) const
    {
        return folder (folderName).getChildFile ("click" + juce::String (i) + ".wav");
    }

    /** A kit naming the "kit" folder's click i for pad i, locked on even pads. */
    KitDocument kitOfAllPads() const
    {
        KitDocument kit;

        // Each pad entry is {sample path, locked}. Pad 0 is locked, pad 1 unlocked, and so on.
        for (int i = 0; i < numPads; ++i)
            kit.pads.push_back ({ sample ("kit", i).getFullPathName(), i % 2 == 0 });

        kit.folderPath = folder ("kit").getFullPathName();
        return kit;
    }

    // samples is declared before processor, so it is built first and destroyed after the processor
    // that reads from it.
    TemporaryFolder samples;
    ValtorineAudioProcessor processor;
};

// at turns a pad index into size_t for indexing and for comparison with pads.size().
size_t at (int pad) { return static_cast<size_t> (pad); }
} // namespace

TEST_F (KitApplying, CaptureTakesTheTwelvePadsAndTheFolder)
{
    processor.setSampleFolder (folder ("old"));
    processor.loadSampleFromFile (3, sample ("kit", 3));
    processor.padLocked[at (3)] = true;
    processor.padLocked[at (11)] = true;

    // A pad without a sample is written as the empty string.
    ValtorineAudioProcessor fresh;
    // A fresh processor with no folder and no samples shows what capture writes for an empty pad
    // and an unset folder.
    fresh.padLocked[at (1)] = true;
    const auto emptyKit = ProcessorKitBridge::capture (fresh);
    ASSERT_EQ (emptyKit.pads.size(), at (numPads));
    EXPECT_TRUE (emptyKit.pads[1].samplePath.isEmpty());
    EXPECT_TRUE (emptyKit.pads[1].locked);
    EXPECT_TRUE (emptyKit.folderPath.isEmpty());

    const auto kit = ProcessorKitBridge::capture (processor);
    ASSERT_EQ (kit.pads.size(), at (numPads));

    for (int pad = 0; pad < numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        EXPECT_EQ (kit.pads[at (pad)].samplePath, processor.padSamplePaths[at (pad)]);
        EXPECT_EQ (kit.pads[at (pad)].locked, processor.padLocked[at (pad)]);
    }

    // Pad 3's path comes from the "kit" folder, yet the captured folder is still "old". capture
    // takes the folder setting, not the folders of the loaded files.
    EXPECT_EQ (kit.pads[3].samplePath, sample ("kit", 3).getFullPathName());
    EXPECT_EQ (kit.folderPath, folder ("old").getFullPathName());
}

TEST_F (KitApplying, SetsFolderSamplesAndLocksOfEveryPad)
{
    processor.setSampleFolder (folder ("old"));

    // apply returns what it changed. Here the kit's existing folder replaces "old", so
    // folderChanged is true.
    const auto applied = ProcessorKitBridge::apply (kitOfAllPads(), processor);

    EXPECT_TRUE (applied.folderChanged);
    EXPECT_EQ (processor.sampleFolder, folder ("kit"));

    for (int pad = 0; pad < numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        EXPECT_EQ (processor.padSamplePaths[at (pad)], sample ("kit", pad).getFullPathName());
        // The pad's name is the file name without its extension.
        EXPECT_EQ (processor.padSampleNames[at (pad)], "click" + juce::String (pad));
        EXPECT_EQ (processor.padLocked[at (pad)], pad % 2 == 0);
    }
}

TEST_F (KitApplying, MissingFolderIsIgnoredAndPadsWithExistingFilesAreStillSet)
{
    processor.setSampleFolder (folder ("old"));
    // The pads' paths are saved before apply, so the skipped pads can be checked against them
    // afterwards.
    const std::vector<juce::String> before (std::begin (processor.padSamplePaths), std::end (processor.padSamplePaths));

    auto kit = kitOfAllPads();
    kit.folderPath = samples.getChild ("gone").getFullPathName();
    kit.pads[4].samplePath = sample ("gone", 4).getFullPathName();
    kit.pads[7].samplePath = "";
    kit.pads[9].samplePath = "click9.wav"; // relative: never resolved against the working folder

    const auto applied = ProcessorKitBridge::apply (kit, processor);

    // A folder that does not exist is not applied. The processor stays on "old" and reports no
    // change.
    EXPECT_FALSE (applied.folderChanged);
    EXPECT_EQ (processor.sampleFolder, folder ("old"));

    for (int pad = 0; pad < numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        // Pad 4's file is missing, pad 7's path is empty and pad 9's is relative, so these three
        // keep their old samples. Locks are still applied on every pad, these three included.
        const auto skipped = pad == 4 || pad == 7 || pad == 9;
        EXPECT_EQ (processor.padSamplePaths[at (pad)], skipped ? before[at (pad)] : sample ("kit", pad).getFullPathName());
        EXPECT_EQ (processor.padLocked[at (pad)], pad % 2 == 0);
    }
}

TEST_F (KitApplying, WithRelinkingOnAMissingSampleTakesTheOneFileOfItsNameInTheSampleFolder)
{
    // The relink setting is changed under a scoped home folder for this test only.
    ScopedHomeFolder home;
    processor.setSampleFolder (folder ("old"));
    ASSERT_TRUE (processor.userSettings.setRelinksMissingSamples (true));

    // A second click5.wav in the folder makes pad 5's name ambiguous.
    ASSERT_TRUE (TestAudioFiles::writeClick (folder ("old").getChildFile ("copies/click5.wav")));
    // The folder is set again after the copy is written, so it is set with copies/click5.wav
    // already present.
    processor.setSampleFolder (folder ("old"));
    const std::vector<juce::String> before (std::begin (processor.padSamplePaths), std::end (processor.padSamplePaths));

    auto kit = kitOfAllPads();
    kit.folderPath = samples.getChild ("gone").getFullPathName();
    kit.pads[4].samplePath = sample ("gone", 4).getFullPathName();
    kit.pads[5].samplePath = sample ("gone", 5).getFullPathName();
    // Pad 4's click4 has one match in "old" and is relinked. Pad 5's click5 has two matches, and
    // pad 6's crash.wav has none, so both keep what they had. The count is therefore 1.
    kit.pads[6].samplePath = samples.getChild ("gone/crash.wav").getFullPathName();

    const auto applied = ProcessorKitBridge::apply (kit, processor);

    EXPECT_EQ (applied.relinkedPads, 1);
    EXPECT_EQ (processor.padSamplePaths[4], sample ("old", 4).getFullPathName());
    EXPECT_EQ (processor.padSampleNames[4], "click4");
    // A positive length shows that the relinked file was loaded, not merely that its path was
    // stored.
    EXPECT_GT (processor.padLengths[4], 0);
    EXPECT_TRUE (processor.padLocked[4]);
    EXPECT_EQ (processor.padSamplePaths[5], before[5]);
    EXPECT_EQ (processor.padSamplePaths[6], before[6]);

    // Off again: today's behaviour, the pad keeps what it has.
    ASSERT_TRUE (processor.userSettings.setRelinksMissingSamples (false));
    // Pad 4 is loaded with a different file first, so a relink would show. With the setting off,
    // nothing is relinked and the pad keeps kit's click0.
    processor.loadSampleFromFile (4, sample ("kit", 0));
    EXPECT_EQ (ProcessorKitBridge::apply (kit, processor).relinkedPads, 0);
    EXPECT_EQ (processor.padSamplePaths[4], sample ("kit", 0).getFullPathName());
}

TEST_F (KitApplying, FolderRerollsPadsUnlockedBeforeTheLoadAndMissingSamplesKeepTheNewPick)
{
    processor.setSampleFolder (folder ("old"));
    // Every pad is locked except 2 and 5, so only those two are open to the new folder's pick.
    std::fill (std::begin (processor.padLocked), std::end (processor.padLocked), true);
    processor.padLocked[2] = false;
    processor.padLocked[5] = false;
    const std::vector<juce::String> before (std::begin (processor.padSamplePaths), std::end (processor.padSamplePaths));

    auto kit = kitOfAllPads();
    kit.pads[2].samplePath = sample ("gone", 2).getFullPathName();
    kit.pads[5].samplePath = sample ("gone", 5).getFullPathName();

    // The kit's folder replaces "old". Pads 2 and 5 were unlocked before the load and get fresh
    // picks from "kit". Their missing kit samples do not undo those picks.
    ProcessorKitBridge::apply (kit, processor);

    for (const int pad : { 2, 5 })
    {
        SCOPED_TRACE (pad);
        EXPECT_TRUE (juce::File (processor.padSamplePaths[at (pad)]).isAChildOf (folder ("kit")));
        EXPECT_NE (processor.padSamplePaths[at (pad)], before[at (pad)]);
        // After apply, the locks are the kit's: pad 2 locked and pad 5 unlocked.
        EXPECT_EQ (processor.padLocked[at (pad)], pad % 2 == 0);
    }
}

TEST_F (KitApplying, ShortKitLeavesTheLaterPadsAlone)
{
    processor.setSampleFolder (folder ("old"));
    std::fill (std::begin (processor.padLocked), std::end (processor.padLocked), true);
    const std::vector<juce::String> before (std::begin (processor.padSamplePaths), std::end (processor.padSamplePaths));

    auto kit = kitOfAllPads();
    // Only pads 0 to 4 remain, with an empty folder path, so pads 5 to 11 are outside the kit.
    kit.pads.resize (5);
    kit.folderPath = "";

    ProcessorKitBridge::apply (kit, processor);

    for (int pad = 5; pad < numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        EXPECT_EQ (processor.padSamplePaths[at (pad)], before[at (pad)]);
        EXPECT_TRUE (processor.padLocked[at (pad)]);
    }

    // Pad 4 takes the kit's sample and its lock (4 is even). Pad 3 takes the kit's unlock, even
    // though every pad was locked before.
    EXPECT_EQ (processor.padSamplePaths[4], sample ("kit", 4).getFullPathName());
    EXPECT_TRUE (processor.padLocked[4]);
    EXPECT_FALSE (processor.padLocked[3]);
}

using KitRoundTrip = KitsFolderTest;

TEST_F (KitRoundTrip, SavedPadsComeBackIntoAnotherProcessor)
{
    TemporaryFolder samples;

    for (int i = 0; i < numPads; ++i)
        ASSERT_TRUE (TestAudioFiles::writeClick (samples.getChild (utf8 ("Größe/click") + juce::String (i) + ".wav")));

    ValtorineAudioProcessor source;
    source.padLocked[at (0)] = true;
    source.padLocked[at (6)] = true;
    source.setSampleFolder (samples.getChild (utf8 ("Größe")));

    // The kit is saved under a name in the kits folder below the fixture's scoped home, then
    // loaded by that same name.
    ASSERT_TRUE (KitFolder::saveKit ("Round Trip", ProcessorKitBridge::capture (source)));
    const auto loaded = KitFolder::loadKit ("Round Trip");
    ASSERT_TRUE (loaded.succeeded());

    // Locked first, so the folder's re-roll leaves the pads the kit holds no sample for empty.
    ValtorineAudioProcessor target;
    std::fill (std::begin (target.padLocked), std::end (target.padLocked), true);
    ProcessorKitBridge::apply (loaded.kit, target);

    // Folder, sample and lock must match the source on all twelve pads.
    EXPECT_EQ (target.sampleFolder, source.sampleFolder);
    for (int pad = 0; pad < numPads; ++pad)
    {
        EXPECT_EQ (target.padSamplePaths[pad], source.padSamplePaths[pad]) << pad;
        EXPECT_EQ (target.padLocked[pad], source.padLocked[pad]) << pad;
    }
}

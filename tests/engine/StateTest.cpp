/*
 * Tests how the processor saves and restores host state: a tree named VALTORINE holding the sample
 * folder, a folderLoaded flag, and one PAD child per pad with its lock, path and name. saveState
 * and restoreState from ProcessorHarness wrap the host calls, and SampleFolderFixture supplies a
 * fourteen-file kit to load from. The cases cover an exact round trip, folders and files gone
 * since the save, relinking of moved files, and trees with odd types or counts. They also cover
 * raw bytes that StateBlobCheck must refuse; a refused restore leaves the next save byte for byte
 * as before.
 */
#include "ProcessorHarness.h"
#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"
#include "kit/StateBlobCheck.h"

#include <gtest/gtest.h>

namespace
{
using ProcessorHarness::restoreState;
using ProcessorHarness::saveState;

// Writes fourteen mono 44100 Hz files, hit0 to hit13, of 300 to 313 frames each. That is more than
// the twelve pads hold, and each file has its own length, so padLengths tells them apart.
struct SampleFolderFixture
{
    SampleFolderFixture()
    {
        for (int i = 0; i < 14; ++i)
            TestAudioFiles::write (folder.getChild ("kit/hit" + juce::String (i) + ".wav"), 1, 300 + i, 44100.0,
                                   TestAudioFiles::constant (0.5f));
    }

    juce::File kit() const { return folder.getChild ("kit"); }

    TemporaryFolder folder;
};
} // namespace

TEST (HostState, WritesTheDocumentedTree)
{
    SampleFolderFixture samples;
    ValtorineAudioProcessor processor;
    processor.setSampleFolder (samples.kit());
    // Locking only pad 7 shows that each child's locked flag follows its pad index.
    processor.padLocked[7] = true;

    const auto state = saveState (processor);
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());

    EXPECT_EQ (tree.getType().toString(), "VALTORINE");
    // Property order is checked as well as presence: sampleFolder comes first, then folderLoaded.
    EXPECT_EQ (tree.getPropertyName (0).toString(), "sampleFolder");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "folderLoaded");
    EXPECT_EQ (tree["sampleFolder"].toString(), samples.kit().getFullPathName());
    EXPECT_TRUE (tree["folderLoaded"].isBool());
    // Twelve children, one per pad, in pad order.
    ASSERT_EQ (tree.getNumChildren(), 12);

    for (int pad = 0; pad < 12; ++pad)
    {
        const auto child = tree.getChild (pad);
        EXPECT_EQ (child.getType().toString(), "PAD");
        EXPECT_EQ (child.getPropertyName (0).toString(), "locked");
        EXPECT_EQ (child.getPropertyName (1).toString(), "samplePath");
        EXPECT_EQ (child.getPropertyName (2).toString(), "sampleName");
        EXPECT_EQ (static_cast<bool> (child["locked"]), pad == 7);
        EXPECT_EQ (child["samplePath"].toString(), processor.padSamplePaths[pad]);
        EXPECT_EQ (child["sampleName"].toString(), processor.padSampleNames[pad]);
    }
}

TEST (HostState, AppendsToWhatTheBlockAlreadyHolds)
{
    ValtorineAudioProcessor processor;
    juce::MemoryBlock state ("abc", 3);
    // The block already holds three bytes. The state must be written after them and leave them
    // intact, rather than replace the block.
    processor.getStateInformation (state);

    ASSERT_GT (state.getSize(), 3u);
    EXPECT_EQ (std::memcmp (state.getData(), "abc", 3), 0);
    EXPECT_TRUE (juce::ValueTree::readFromData (static_cast<const char*> (state.getData()) + 3, state.getSize() - 3).isValid());
}

TEST (HostState, RoundTripIntoAFreshInstanceReloadsEveryPadStopped)
{
    SampleFolderFixture samples;
    ValtorineAudioProcessor original;
    original.setSampleFolder (samples.kit());
    original.padLocked[2] = original.padLocked[11] = true;

    ValtorineAudioProcessor restored;
    // A gain set before the restore must survive it, since the state carries no gains.
    restored.padGains[5] = 0.25f;
    restoreState (restored, saveState (original));

    EXPECT_TRUE (restored.folderLoaded);
    EXPECT_EQ (restored.sampleFolder, samples.kit());
    EXPECT_EQ (restored.sampleFiles.size(), 14);

    for (int pad = 0; pad < 12; ++pad)
    {
        EXPECT_EQ (restored.padLocked[pad], original.padLocked[pad]) << pad;
        EXPECT_EQ (restored.padSamplePaths[pad], original.padSamplePaths[pad]) << pad;
        EXPECT_EQ (restored.padSampleNames[pad], original.padSampleNames[pad]) << pad;
        EXPECT_EQ (restored.padLengths[pad], original.padLengths[pad]) << pad;
        // A position of -1 is what the test takes as stopped, so no pad is left playing after a
        // restore.
        EXPECT_EQ (restored.padPositions[pad].load(), -1) << pad;
    }

    EXPECT_FLOAT_EQ (restored.padGains[5].load(), 0.25f) << "gains are not part of the state";
}

TEST (HostState, MissingFolderRestoresNamesAndLocksButNoSound)
{
    SampleFolderFixture samples;
    ValtorineAudioProcessor original;
    original.setSampleFolder (samples.kit());
    original.padLocked[0] = true;
    const auto state = saveState (original);

    // Deleting the whole kit after the save leaves the folder and every saved path unreadable at
    // restore time.
    samples.kit().deleteRecursively();

    ValtorineAudioProcessor restored;
    restoreState (restored, state);

    EXPECT_FALSE (restored.folderLoaded);
    EXPECT_TRUE (restored.sampleFiles.isEmpty());
    EXPECT_TRUE (restored.padLocked[0]);
    EXPECT_EQ (restored.padSampleNames[3], original.padSampleNames[3]);
    EXPECT_EQ (restored.padLengths[3], 0);
    // Rendering 32 samples with the given event yields zero magnitude, so a pad with no loaded
    // sound stays silent.
    EXPECT_EQ (ProcessorHarness::render (restored, 32, { { 0, 39, 127 } }).getMagnitude (0, 32), 0.0f);
}

TEST (HostState, MissingSampleKeepsSavedNameAndOtherPadsLoad)
{
    SampleFolderFixture samples;
    ValtorineAudioProcessor original;
    original.setSampleFolder (samples.kit());
    const auto state = saveState (original);
    // Only pad 6's file is removed, so the check on pad 7 shows that one missing file does not
    // stop the other pads loading.
    juce::File (original.padSamplePaths[6]).deleteFile();

    ValtorineAudioProcessor restored;
    restoreState (restored, state);

    EXPECT_EQ (restored.padSampleNames[6], original.padSampleNames[6]);
    EXPECT_EQ (restored.padSamplePaths[6], original.padSamplePaths[6]);
    EXPECT_EQ (restored.padLengths[6], 0);
    EXPECT_EQ (restored.padLengths[7], original.padLengths[7]);
}

TEST (HostState, AFileGoneSinceTheSaveSilencesItsPadOverAnotherProjectsSound)
{
    SampleFolderFixture saved, playing;
    ValtorineAudioProcessor original;
    original.setSampleFolder (saved.kit());
    const auto state = saveState (original);
    juce::File (original.padSamplePaths[6]).deleteFile();

    // The host reuses an instance that still plays another project's kit.
    ValtorineAudioProcessor processor;
    processor.setSampleFolder (playing.kit());
    // Pad 6 holds a sound from the other kit before the restore. The restore must cut it to length
    // 0 rather than keep playing it.
    ASSERT_GT (processor.padLengths[6], 0);
    restoreState (processor, state);

    EXPECT_EQ (processor.padLengths[6], 0);
    EXPECT_EQ (ProcessorHarness::render (processor, 32, { { 0, 42, 127 } }).getMagnitude (0, 32), 0.0f);
    EXPECT_TRUE (processor.padSampleMissing[6]);
    EXPECT_EQ (processor.padSampleNames[6], original.padSampleNames[6]);

    // Only pad 6 is marked missing; every other pad's saved file was found.
    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        EXPECT_EQ (processor.padSampleMissing[pad], pad == 6) << pad;

    // A later save keeps the reference, so the project still names the file.
    EXPECT_EQ (saveState (processor), state);

    // Loading a file into the pad ends the missing mark.
    processor.loadRandomSample (6);
    EXPECT_FALSE (processor.padSampleMissing[6]);
    EXPECT_GT (processor.padLengths[6], 0);
}

TEST (HostState, WithRelinkingOnAMovedSampleIsFoundAgainByNameAndSize)
{
    ScopedHomeFolder home;
    SampleFolderFixture samples;
    ValtorineAudioProcessor original;
    original.setSampleFolder (samples.kit());
    const auto stateWithoutSizes = saveState (original);
    // With relinking on, the saved state differs, carrying the file sizes that relinking matches
    // on.
    ASSERT_TRUE (original.userSettings.setRelinksMissingSamples (true));
    const auto state = saveState (original);
    EXPECT_NE (state, stateWithoutSizes);

    // Pad 6's file moves into a subfolder; pad 7's is replaced by a namesake of another size.
    const juce::File moved (original.padSamplePaths[6]), replaced (original.padSamplePaths[7]);
    ASSERT_TRUE (samples.kit().getChildFile ("sorted").createDirectory());
    ASSERT_TRUE (moved.moveFileTo (samples.kit().getChildFile ("sorted/" + moved.getFileName())));
    ASSERT_TRUE (replaced.deleteFile());
    // The namesake in sorted has another size, so a size-checked relink skips it and pad 7 stays
    // missing. Pad 6's moved file matches and is found, which makes one relink.
    ASSERT_TRUE (TestAudioFiles::writeClick (samples.kit().getChildFile ("sorted/" + replaced.getFileName()), 4000));

    ValtorineAudioProcessor restored;
    restoreState (restored, state);

    EXPECT_EQ (restored.padSamplePaths[6], samples.kit().getChildFile ("sorted/" + moved.getFileName()).getFullPathName());
    EXPECT_FALSE (restored.padSampleMissing[6]);
    EXPECT_EQ (restored.padLengths[6], original.padLengths[6]);
    EXPECT_EQ (restored.padSamplePaths[7], original.padSamplePaths[7]);
    EXPECT_TRUE (restored.padSampleMissing[7]);
    EXPECT_EQ (restored.samplesRelinkedAtRestore.load(), 1);

    // A state saved without sizes relinks by the name alone.
    ValtorineAudioProcessor fromOldState;
    // fromOldState never turned relinking on itself; it relinks because the setting turned on
    // through original is shared. Without sizes, both pads match on name alone.
    restoreState (fromOldState, stateWithoutSizes);
    EXPECT_FALSE (fromOldState.padSampleMissing[7]);
    EXPECT_EQ (fromOldState.samplesRelinkedAtRestore.load(), 2);

    // With relinking off, the restore is today's: the pads stay missing.
    ASSERT_TRUE (original.userSettings.setRelinksMissingSamples (false));
    ValtorineAudioProcessor notRelinked;
    restoreState (notRelinked, state);
    EXPECT_TRUE (notRelinked.padSampleMissing[6]);
    EXPECT_EQ (notRelinked.samplesRelinkedAtRestore.load(), 0);
}

TEST (HostState, FolderLoadedWithoutPathKeepsCurrentFolderAndLoadsSavedFiles)
{
    SampleFolderFixture samples;
    const auto outside = samples.folder.getChild ("outside.wav");
    TestAudioFiles::writeClick (outside);

    juce::ValueTree tree ("VALTORINE");
    // An empty folder path with folderLoaded true: the restore keeps the folder already set and
    // still loads each pad's saved file.
    tree.setProperty ("sampleFolder", "", nullptr);
    tree.setProperty ("folderLoaded", true, nullptr);
    juce::ValueTree pad ("PAD");
    pad.setProperty ("locked", true, nullptr);
    // The sample path lies outside the kit, so it is loaded by its absolute path rather than
    // looked up in the folder.
    pad.setProperty ("samplePath", outside.getFullPathName(), nullptr);
    pad.setProperty ("sampleName", "whatever", nullptr);
    tree.appendChild (pad, nullptr);

    ValtorineAudioProcessor processor;
    processor.setSampleFolder (samples.kit());
    const auto padOnePath = processor.padSamplePaths[1];

    juce::MemoryBlock state;
    juce::MemoryOutputStream stream (state, false);
    tree.writeToStream (stream);
    stream.flush();
    restoreState (processor, state);

    EXPECT_EQ (processor.sampleFolder, samples.kit());
    EXPECT_EQ (processor.sampleFiles.size(), 14);
    EXPECT_TRUE (processor.padLocked[0]);
    EXPECT_EQ (processor.padSampleNames[0], "outside") << "the name comes from the loaded file";
    EXPECT_EQ (processor.padSamplePaths[1], padOnePath) << "pads without a child are untouched";
}

TEST (HostState, InvalidBytesChangeNothing)
{
    SampleFolderFixture samples;
    ValtorineAudioProcessor processor;
    processor.setSampleFolder (samples.kit());
    const auto before = saveState (processor);

    // Seeded, so the 256 bytes of noise are the same on every run.
    juce::Random random (42);
    juce::MemoryBlock noise (256);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation ("", 0);
    restoreState (processor, noise);
    // Only the first three bytes of a valid state, so a truncated tree must be refused as well.
    restoreState (processor, juce::MemoryBlock (before.getData(), 3));

    EXPECT_EQ (saveState (processor), before);
}

TEST (HostState, OddButWellFormedTreesRestoreWhatTheyCanSafely)
{
    SampleFolderFixture samples;
    const auto sample = samples.kit().getChildFile ("hit3.wav");

    // Serialises a tree the same way a saved state is written.
    auto blob = [] (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    };

    juce::ValueTree foreign ("SOMETHING_ELSE");
    foreign.setProperty ("sampleFolder", samples.kit().getFullPathName(), nullptr);
    foreign.setProperty ("folderLoaded", true, nullptr);
    // A child of any type is read as pad 0, and it still loads hit3 by its absolute path.
    juce::ValueTree padOne ("NOT_A_PAD");
    padOne.setProperty ("samplePath", sample.getFullPathName(), nullptr);
    foreign.appendChild (padOne, nullptr);

    ValtorineAudioProcessor fromForeign;
    restoreState (fromForeign, blob (foreign));
    EXPECT_TRUE (fromForeign.folderLoaded) << "the root's type is not examined";
    EXPECT_EQ (fromForeign.padSampleNames[0], "hit3");

    juce::ValueTree wrongTypes ("VALTORINE");
    // 42 becomes the folder path "42", which is relative and so names no folder.
    wrongTypes.setProperty ("sampleFolder", 42, nullptr);
    wrongTypes.setProperty ("folderLoaded", "yes", nullptr);
    juce::ValueTree relativePad ("PAD");
    relativePad.setProperty ("locked", juce::Array<juce::var> { 1, 2 }, nullptr);
    // A relative sample path is not resolved against anything, so pad 0 loads no sound.
    relativePad.setProperty ("samplePath", "hit3.wav", nullptr);
    wrongTypes.appendChild (relativePad, nullptr);

    ValtorineAudioProcessor fromWrongTypes;
    restoreState (fromWrongTypes, blob (wrongTypes));
    EXPECT_FALSE (fromWrongTypes.folderLoaded) << "a relative folder path names no folder";
    EXPECT_TRUE (fromWrongTypes.sampleFiles.isEmpty());
    EXPECT_EQ (fromWrongTypes.padLengths[0], 0);

    juce::ValueTree crowded ("VALTORINE");
    crowded.setProperty ("sampleFolder", samples.kit().getFullPathName(), nullptr);
    crowded.setProperty ("folderLoaded", true, nullptr);
    // 5000 children far outnumber the twelve pads; they must not stop the folder loading its 14
    // files.
    for (int i = 0; i < 5000; ++i)
        crowded.appendChild (juce::ValueTree ("PAD"), nullptr);

    ValtorineAudioProcessor fromCrowded;
    restoreState (fromCrowded, blob (crowded));
    EXPECT_EQ (fromCrowded.sampleFiles.size(), 14);
}

TEST (HostState, BlobsWhoseCountsOutrunTheirBytesAreRefusedUnread)
{
    SampleFolderFixture samples;
    ValtorineAudioProcessor processor;
    processor.setSampleFolder (samples.kit());
    const auto before = saveState (processor);

    // Each bad blob comes with a twin that differs only in the field the case names and passes
    // the check, so each case is refused by the check it names and not by an earlier one.
    // Layout: type "V", property count, "a", value size, value marker, payload, child count.
    struct Case { const char* what; std::vector<juce::uint8> bytes, wellFormedTwin; };
    const Case cases[] = {
        { "two billion children", { 'V', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f }, { 'V', 0, 0, 0 } },
        { "two billion properties", { 'V', 0, 4, 0xff, 0xff, 0xff, 0x7f }, { 'V', 0, 0, 0 } },
        { "an array of two billion values", { 'V', 0, 1, 1, 'a', 0, 1, 6, 7, 4, 0xff, 0xff, 0xff, 0x7f, 0 },
                                            { 'V', 0, 1, 1, 'a', 0, 1, 6, 7, 4, 0, 0, 0, 0, 0 } },
        { "a string longer than the blob", { 'V', 0, 1, 1, 'a', 0, 2, 0x10, 0x27, 5, 'x', 0, 0 },
                                           { 'V', 0, 1, 1, 'a', 0, 2, 3, 0, 5, 'x', 0, 0 } },
        { "a negative count", { 'V', 0, 0, 0x81, 5 }, { 'V', 0, 0, 0 } },
        { "an unknown value type", { 'V', 0, 1, 1, 'a', 0, 1, 1, 42, 0 }, { 'V', 0, 1, 1, 'a', 0, 1, 1, 9, 0 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (StateBlobCheck::isWellFormedTree (c.wellFormedTwin.data(), c.wellFormedTwin.size())) << c.what;
        EXPECT_FALSE (StateBlobCheck::isWellFormedTree (c.bytes.data(), c.bytes.size())) << c.what;
        // The processor is fed the bad bytes directly, and the unchanged save shows it refused
        // them.
        processor.setStateInformation (c.bytes.data(), static_cast<int> (c.bytes.size()));
        EXPECT_EQ (saveState (processor), before) << c.what;
    }

    // Trees nested thousands deep would overflow the reader's recursion.
    juce::MemoryOutputStream deep;
    // Each pass appends one more tree nested inside the last, 100000 levels in all. The processor
    // must refuse the blob and keep its state.
    for (int level = 0; level < 100000; ++level)
        deep << "V" << juce::uint8 (0) << juce::uint8 (0) << juce::uint8 (1) << juce::uint8 (1);
    processor.setStateInformation (deep.getData(), static_cast<int> (deep.getDataSize()));
    EXPECT_EQ (saveState (processor), before) << "deep nesting";
}

// A host restores state (another project, a preset, an undo) while the window is open.
#include "EditorTestSupport.h"

#include <thread>

namespace
{
// Builds two projects whose files carry different name prefixes, snapshots one processor's state
// and restores it into the fixture's processor while its editor is open, as a host would.
class EditorHostRestore : public EditorTest::EditorFixture
{
protected:
    /** Twelve clicks whose names start with prefix, so two projects' pads are told apart. */
    juce::File makeProject (const juce::String& relativePath, const juce::String& prefix)
    {
        // Writes numPads files named prefix followed by the pad index, from 0 to 11.
        const auto folder = temp.getChild (relativePath);
        juce::StringArray names;

        for (int i = 0; i < PluginEditor::numPads; ++i)
            names.add (prefix + juce::String (i) + ".wav");

        EditorTest::writeSamples (folder, names);
        return folder;
    }

    juce::MemoryBlock stateOf (ValtorineAudioProcessor& source)
    {
        juce::MemoryBlock state;
        source.getStateInformation (state);
        return state;
    }

    void restore (const juce::MemoryBlock& state)
    {
        // The state goes in as a raw pointer and byte count, as a host passes it; the size is
        // narrowed to int.
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    void expectPadsShowTheProcessor (PluginEditor& e)
    {
        for (int i = 0; i < PluginEditor::numPads; ++i)
        {
            // Labels any failure with the pad index.
            SCOPED_TRACE (i);
            EXPECT_EQ (e.pads[i]->sampleName, processor.padSampleNames[i]);
            EXPECT_EQ (e.pads[i]->isLocked(), processor.padLocked[i]);
            EXPECT_EQ (e.pads[i]->sampleMissing, processor.padSampleMissing[i]);
        }
    }
};
} // namespace

TEST_F (EditorHostRestore, TheNextTickShowsTheRestoredFolderNamesAndLocks)
{
    ValtorineAudioProcessor other;
    other.setSampleFolder (makeProject ("Other Project/Breaks", "brk"));
    // Pads 0 to 2 are locked in the other project and pad 7 here, so after the restore pad 0 must
    // be locked and pad 7 not.
    other.padLocked[0] = other.padLocked[1] = other.padLocked[2] = true;
    const auto otherProject = stateOf (other);

    processor.setSampleFolder (makeProject ("This Project/Kicks", "kik"));
    processor.padLocked[7] = true;
    auto& e = openEditor();
    ASSERT_EQ (e.loadSamplesLabel.getText(), "Kicks");

    restore (otherProject);
    // One tick is enough for the open editor to show the restored folder, names and locks.
    tick();

    EXPECT_EQ (e.loadSamplesLabel.getText(), "Breaks");
    EXPECT_TRUE (e.pads[0]->isLocked());
    EXPECT_FALSE (e.pads[7]->isLocked());
    EXPECT_EQ (e.pads[5]->sampleName, other.padSampleNames[5]);
    // With three of twelve pads locked the control still reads "Lock All"; it reads "Unlock All"
    // once every pad is locked.
    EXPECT_EQ (e.lockAllLabel.getText(), "Lock All");
    expectPadsShowTheProcessor (e);

    // Every pad locked: the Lock All control offers to unlock.
    for (int i = 0; i < PluginEditor::numPads; ++i)
        other.padLocked[i] = true;

    restore (stateOf (other));
    tick();
    EXPECT_EQ (e.lockAllLabel.getText(), "Unlock All");
}

TEST_F (EditorHostRestore, AMissingSampleIsShownDimmedUnderItsStoredName)
{
    ValtorineAudioProcessor other;
    other.setSampleFolder (makeProject ("Other Project", "oth"));
    const auto otherProject = stateOf (other);
    // The file is deleted after the state was taken, so the restored pad 3 points at a path that
    // no longer exists.
    ASSERT_TRUE (juce::File (other.padSamplePaths[3]).deleteFile());

    processor.setSampleFolder (makeProject ("This Project", "thi"));
    auto& e = openEditor();

    restore (otherProject);
    tick();

    EXPECT_TRUE (e.pads[3]->sampleMissing);
    EXPECT_EQ (e.pads[3]->sampleName, other.padSampleNames[3]);
    expectPadsShowTheProcessor (e);

    // A re-roll finds the pad a file again.
    e.randomizeButton.onClick();
    EXPECT_FALSE (e.pads[3]->sampleMissing);
}

TEST_F (EditorHostRestore, ARelinkingRestoreSaysSoOnceWhetherTheWindowIsOpenOrOpensLater)
{
    ValtorineAudioProcessor other;
    const auto otherFolder = makeProject ("Other Project", "oth");
    other.setSampleFolder (otherFolder);
    // With relinking switched on, the file later moved into a "Sorted" subfolder is found again
    // during the restore.
    ASSERT_TRUE (other.userSettings.setRelinksMissingSamples (true));
    const auto otherProject = stateOf (other);
    const juce::File moved (other.padSamplePaths[3]);
    ASSERT_TRUE (otherFolder.getChildFile ("Sorted").createDirectory());
    ASSERT_TRUE (moved.moveFileTo (otherFolder.getChildFile ("Sorted/" + moved.getFileName())));

    processor.setSampleFolder (makeProject ("This Project", "thi"));
    auto& e = openEditor();
    restore (otherProject);
    tick();

    EXPECT_FALSE (e.pads[3]->sampleMissing);
    EXPECT_TRUE (e.sampleCountLabel.isVisible());
    EXPECT_EQ (e.sampleCountLabel.getText(), "1 sample relinked");

    // After the editor is destroyed and the state restored again, a newly opened editor still
    // shows the relink count.
    editor.reset();
    restore (otherProject);
    EXPECT_EQ (openEditor().sampleCountLabel.getText(), "1 sample relinked");

    // Reopening without a new restore shows an empty label, so the message appears once per
    // restore.
    editor.reset();
    EXPECT_EQ (openEditor().sampleCountLabel.getText(), "");
}

TEST_F (EditorHostRestore, AStateWithoutAFolderBringsBackTheWelcomeScreen)
{
    processor.setSampleFolder (makeProject ("This Project", "thi"));
    auto& e = openEditor();
    ASSERT_TRUE (e.pads[0]->isVisible());

    ValtorineAudioProcessor fresh;
    // A default processor's state holds no folder, so restoring it hides the pads and kit selector
    // and brings back the welcome drop zone.
    restore (stateOf (fresh));
    tick();

    EXPECT_TRUE (e.welcomeDropZoneButton.isVisible());
    EXPECT_FALSE (e.pads[0]->isVisible());
    EXPECT_FALSE (e.kitSelector.isVisible());
}

TEST_F (EditorHostRestore, ARestoreStillRunningOnTheHostsThreadIsShownOnceItEnds)
{
    processor.setSampleFolder (makeProject ("This Project", "thi"));
    auto& e = openEditor();

    ValtorineAudioProcessor other;
    other.setSampleFolder (makeProject ("Other Project", "oth"));
    const auto otherProject = stateOf (other);

    // The host's thread holds the pads while it restores; the window must neither wait for it
    // nor miss the restore.
    juce::WaitableEvent restoring, mayFinish;
    // The thread holds padStateLock through the whole restore and then waits on mayFinish, so the
    // tick below runs while the lock is still held.
    std::thread hostThread ([&]
    {
        const juce::ScopedLock hold (processor.padStateLock);
        restore (otherProject);
        restoring.signal();
        mayFinish.wait();
    });

    restoring.wait();
    // tick must return without waiting for the lock, so the pads still show the old project.
    tick();
    EXPECT_NE (e.pads[0]->sampleName, other.padSampleNames[0]) << "not shown while the host still holds the pads";

    mayFinish.signal();
    hostThread.join();
    // Once the thread has released the lock and been joined, the next tick shows every restored
    // pad.
    tick();
    expectPadsShowTheProcessor (e);
    EXPECT_EQ (e.pads[0]->sampleName, other.padSampleNames[0]);
}

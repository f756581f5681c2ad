/*
 * Tests the editor's undo and redo of pad changes by comparing what the processor holds, what it
 * plays and what the pads show. Each test opens the pad view on folder A and takes a snapshot of
 * every pad through padStates. It then acts through the editor's buttons, key presses or
 * recordStep hook, and undoes or redoes before comparing snapshots again. The history survives the
 * editor being destroyed and reopened, and a state set by the host clears it.
 */
#include "EditorTestSupport.h"
#include "kit/KitFolder.h"

#include <vector>

using EditorTest::EditorFixture;

namespace
{
constexpr int numPads = PluginEditor::numPads;
// Used both as the playback rate and as the rate of the written files.
constexpr double hostRate = 44100.0;
// playedLoudness sums exactly one block of this size, which is shorter than every test file (600
// samples or more).
constexpr int blockSize = 512;

/** What one pad is, as the processor holds it, the audio it plays and the window shows it. */
struct PadState
{
    juce::String path, name;
    bool locked = false, missing = false;
    // Compared with the file's sample count (600 + index), so a wrong file shows up even when
    // names agree.
    int length = 0;
    float loudness = 0.0f; // sum of the first block's left channel when the pad is played
    // Shown fields come from the editor's pad component, so a window out of step with the
    // processor also breaks equality.
    juce::String shownName;
    bool shownLocked = false, shownMissing = false;

    bool operator== (const PadState& other) const
    {
        // Compares all nine fields through std::tie, loudness by exact float equality.
        return std::tie (path, name, locked, missing, length, loudness, shownName, shownLocked, shownMissing)
            == std::tie (other.path, other.name, other.locked, other.missing, other.length, other.loudness,
                         other.shownName, other.shownLocked, other.shownMissing);
    }

    friend std::ostream& operator<< (std::ostream& os, const PadState& pad)
    {
        // Gives gtest readable failure messages when snapshots differ.
        return os << "{" << pad.path << ", " << pad.name << ", locked " << pad.locked << ", missing " << pad.missing
                  << ", length " << pad.length << ", loudness " << pad.loudness << ", shown " << pad.shownName << " "
                  << pad.shownLocked << " " << pad.shownMissing << "}";
    }
};

class EditorUndo : public EditorFixture
{
protected:
    void SetUp() override
    {
        // Must come before any processBlock call in playedLoudness.
        processor.prepareToPlay (hostRate, blockSize);
        // A fixed seed, so Randomize rolls the same picks on every run.
        processor.seedRandomPicks (7);
        folderA = makeLevelledFolder ("Drums/Acoustic", 40, 0);
        // Numbering starts at 40, so no file name, length or level in B repeats one from A.
        folderB = makeLevelledFolder ("Drums/Electric", 20, 40);
    }

    /** count files, each a constant level for its own length, so both the length and the sound
        tell which file a pad plays. */
    juce::File makeLevelledFolder (const juce::String& relativePath, int count, int firstIndex)
    {
        auto folder = temp.getChild (relativePath);

        for (int i = 0; i < count; ++i)
        {
            const auto index = firstIndex + i;
            const auto file = folder.getChildFile ("Hit " + juce::String (index).paddedLeft ('0', 2) + ".wav");
            // For index 5 this writes "Hit 05.wav", 605 samples of constant 0.006; for index 40
            // "Hit 40.wav", 640 samples of 0.041.
            EXPECT_TRUE (TestAudioFiles::write (file, 1, 600 + index, hostRate,
                                                TestAudioFiles::constant (0.001f * (float) (index + 1))));
        }

        return folder;
    }

    /** The editor on the pad view of folder A, chosen from the welcome screen. */
    PluginEditor& openPadView()
    {
        auto& e = openEditor();
        e.loadFolderAndShowUI (folderA);
        return e;
    }

    /** The sum of the left channel over the first block of the pad's hit. */
    float playedLoudness (int pad)
    {
        // Clears every pad position before and after, so only this note-on contributes to the sum
        // and nothing carries into the next call.
        for (auto& position : processor.padPositions)
            position = -1;

        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        // Pad i is triggered by MIDI note i at full velocity on channel 1, at the block's first
        // sample.
        midi.addEvent (juce::MidiMessage::noteOn (1, pad, (juce::uint8) 127), 0);
        processor.processBlock (buffer, midi);

        for (auto& position : processor.padPositions)
            position = -1;

        float sum = 0.0f;

        for (int i = 0; i < blockSize; ++i)
            sum += buffer.getSample (0, i);

        return sum;
    }

    std::vector<PadState> padStates()
    {
        std::vector<PadState> states;

        // Every snapshot runs processBlock once per pad through playedLoudness, so taking one
        // touches playback state.
        for (int i = 0; i < numPads; ++i)
            states.push_back ({ processor.padSamplePaths[i], processor.padSampleNames[i], processor.padLocked[i],
                                processor.padSampleMissing[i], processor.padLengths[i], playedLoudness (i),
                                editor->pads[i]->sampleName, editor->pads[i]->isLocked(), editor->pads[i]->sampleMissing });

        return states;
    }

    // Calls the buttons' handlers directly rather than simulating clicks on them.
    void randomize() { editor->randomizeButton.onClick(); }
    // Presses the pad at the centre of its padlock area, which toggles that pad's lock.
    void toggleLock (int pad) { EditorTest::pressAt (*editor->pads[pad], editor->pads[pad]->lockArea.getCentre()); }
    void undo() { editor->undoButton.onClick(); }
    void redo() { editor->redoButton.onClick(); }

    juce::File folderA, folderB;
};
} // namespace

TEST_F (EditorUndo, UndoOfRandomizeBringsBackEverySampleNameLockAndSoundAndRedoRollsAgain)
{
    auto& e = openPadView();
    // The lock is itself a step; locked pad 3 must come through Randomize unchanged.
    toggleLock (3);
    const auto before = padStates();

    randomize();
    const auto rolled = padStates();
    ASSERT_NE (rolled, before);
    EXPECT_EQ (rolled[3], before[3]);

    undo();
    EXPECT_EQ (padStates(), before);
    EXPECT_TRUE (e.kitEdited);
    // Undo counts as an edit, so the selector shows the untitled name with the edited mark.
    EXPECT_EQ (e.kitSelector.getText(), PluginEditor::untitledKitName + PluginEditor::editedMark);

    redo();
    // Redo brings back the same roll rather than rolling again.
    EXPECT_EQ (padStates(), rolled);
}

TEST_F (EditorUndo, TheHistoryOutlivesTheWindowAndAHostRestoreClearsIt)
{
    openPadView();
    const auto before = padStates();
    randomize();
    ASSERT_NE (padStates(), before);

    // Hosts close a plug-in's window and open a new one whenever the user hides and shows it.
    editor.reset();
    // A fresh editor on the same processor still has the step to undo.
    openEditor();
    ASSERT_TRUE (editor->undoButton.isEnabled());
    undo();
    EXPECT_EQ (padStates(), before);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    randomize();
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // The editor refreshes its buttons in the timer callback, so one tick is needed before
    // checking them.
    editor->timerCallback();
    EXPECT_FALSE (editor->undoButton.isEnabled());
    // undoPadsStep returns false once the history is empty.
    EXPECT_FALSE (processor.undoPadsStep());
}

TEST_F (EditorUndo, PadLocksAndLockAllAreStepsOfTheirOwn)
{
    auto& e = openPadView();
    toggleLock (2);
    // Locking pad 2 and Lock All are two separate steps, undone one at a time below.
    e.lockAllButton.onClick();
    ASSERT_TRUE (processor.padLocked[0]);
    EXPECT_EQ (e.lockAllLabel.getText(), "Unlock All");

    undo();

    for (int i = 0; i < numPads; ++i)
    {
        EXPECT_EQ (processor.padLocked[i], i == 2) << "pad " << i;
        EXPECT_EQ (e.pads[i]->isLocked(), i == 2) << "pad " << i;
    }

    EXPECT_EQ (e.lockAllLabel.getText(), "Lock All");

    undo();
    EXPECT_FALSE (processor.padLocked[2]);
    EXPECT_FALSE (e.pads[2]->isLocked());

    redo();
    redo();

    for (int i = 0; i < numPads; ++i)
        EXPECT_TRUE (processor.padLocked[i] && e.pads[i]->isLocked()) << "pad " << i;

    EXPECT_EQ (e.lockAllLabel.getText(), "Unlock All");
}

TEST_F (EditorUndo, UndoOfAKitLoadGoesBackToTheFolderPadsRolesAndMode)
{
    KitDocument kit;
    kit.folderPath = folderB.getFullPathName();
    kit.gmKit = true;

    for (int i = 0; i < numPads; ++i)
        kit.pads.push_back ({ folderB.getChildFile ("Hit " + juce::String (40 + i) + ".wav").getFullPathName(), i == 5 });

    // Saved below the temporary HOME, so the selector lists it.
    ASSERT_TRUE (KitFolder::saveKit ("Electric", kit));
    auto& e = openPadView();
    toggleLock (1);
    const auto before = padStates();
    const auto rolesBefore = processor.capturePads();

    e.populateKitSelector();
    // The selector's population and the load after a selection arrive through the message queue,
    // so each is pumped before checking.
    EditorTest::dispatchPendingMessages();
    e.kitSelector.setSelectedItemIndex (0);
    EditorTest::dispatchPendingMessages();
    ASSERT_EQ (processor.sampleFolder, folderB);
    ASSERT_TRUE (processor.isGmKitMode());
    ASSERT_EQ (e.kitSelector.getText(), "Electric");

    undo();

    EXPECT_EQ (padStates(), before);
    EXPECT_EQ (processor.capturePads(), rolesBefore);
    EXPECT_FALSE (processor.isGmKitMode());
    EXPECT_EQ (processor.sampleFolder, folderA);
    EXPECT_EQ (e.loadSamplesLabel.getText(), "Acoustic");
    // The selector keeps the kit's name but marks it edited.
    EXPECT_EQ (e.kitSelector.getText(), "Electric" + PluginEditor::editedMark);

    redo();
    EXPECT_TRUE (processor.isGmKitMode());
    EXPECT_EQ (processor.sampleFolder, folderB);
    EXPECT_EQ (processor.padSamplePaths[0], kit.pads[0].samplePath);
}

TEST_F (EditorUndo, UndoOfAFolderChangeRescansThePreviousFolderWithoutRollingThePads)
{
    auto& e = openPadView();
    // The first folder, picked on the welcome screen, does not enter the history.
    EXPECT_FALSE (e.undoButton.isEnabled()) << "the first folder, from the welcome screen, is no step";
    const auto before = padStates();

    e.loadFolderAndShowUI (folderB);
    ASSERT_EQ (processor.sampleFiles.size(), 20);

    undo();

    EXPECT_EQ (processor.sampleFolder, folderA);
    EXPECT_EQ (processor.sampleFiles.size(), 40);
    EXPECT_EQ (e.loadSamplesLabel.getText(), "Acoustic");
    EXPECT_EQ (padStates(), before);
    EXPECT_FALSE (e.undoButton.isEnabled());
}

TEST_F (EditorUndo, KeepsTheLatestHundredStepsAndDropsTheOldest)
{
    auto& e = openPadView();
    constexpr int steps = 101;
    // 101 steps against a limit of 100, so exactly one is dropped.
    static_assert (RollHistory::maximumSteps == 100);

    // Through the hook other pad actions use: each step renames pad 0.
    for (int step = 1; step <= steps; ++step)
        e.recordStep ([&] { processor.padSampleNames[0] = "step " + juce::String (step); });

    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE (e.undoButton.isEnabled()) << "undo " << i;
        undo();
    }

    // The record leading back before step 1 was the one dropped, so undo stops at step 1's result.
    EXPECT_EQ (processor.padSampleNames[0], "step 1");
    EXPECT_EQ (e.pads[0]->sampleName, "step 1");
    EXPECT_FALSE (e.undoButton.isEnabled());
    // Undo on an empty history leaves the pads as they are.
    undo();
    EXPECT_EQ (processor.padSampleNames[0], "step 1");

    for (int i = 0; i < 100; ++i)
        redo();

    EXPECT_EQ (processor.padSampleNames[0], "step 101");
    EXPECT_FALSE (e.redoButton.isEnabled());
}

TEST_F (EditorUndo, AFileDeletedSinceComesBackMissingSilentAndDimmed)
{
    auto& e = openPadView();
    const auto before = padStates();
    randomize();
    ASSERT_NE (processor.padSamplePaths[0], before[0].path);

    // The file is deleted between the roll and the undo.
    ASSERT_TRUE (juce::File (before[0].path).deleteFile());
    undo();

    EXPECT_EQ (processor.padSamplePaths[0], before[0].path);
    EXPECT_EQ (processor.padSampleNames[0], before[0].name);
    EXPECT_TRUE (processor.padSampleMissing[0]);
    // The missing file gives length 0, and the pad plays silence.
    EXPECT_EQ (processor.padLengths[0], 0);
    EXPECT_EQ (playedLoudness (0), 0.0f);
    EXPECT_EQ (e.pads[0]->sampleName, before[0].name);
    EXPECT_TRUE (e.pads[0]->sampleMissing);

    // Every other pad is back on its own sound.
    const auto after = padStates();

    for (int i = 1; i < numPads; ++i)
        EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << "pad " << i;
}

TEST_F (EditorUndo, KeyboardShortcutsUndoAndRedo)
{
    auto& e = openPadView();
    const auto before = padStates();
    randomize();
    const auto rolled = padStates();

    const auto command = juce::ModifierKeys::commandModifier;
    const auto commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;

    struct Case { const char* what; juce::KeyPress key; bool handled; const std::vector<PadState>& expected; };
    // Cases run in order and each starts from the state the previous one left; expected holds a
    // reference to before or rolled, which outlive the array.
    const Case cases[] = {
        { "Ctrl+Z", juce::KeyPress ('z', command, 0), true, before },
        { "Ctrl+Shift+Z", juce::KeyPress ('Z', commandShift, 0), true, rolled },
        { "Ctrl+Z again", juce::KeyPress ('z', command, 0), true, before },
        { "Ctrl+Y", juce::KeyPress ('y', command, 0), true, rolled },
        { "plain Z", juce::KeyPress ('z'), false, rolled },
        { "Alt+Z", juce::KeyPress ('z', juce::ModifierKeys::altModifier, 0), false, rolled },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (static_cast<juce::Component&> (e).keyPressed (c.key), c.handled);
        EXPECT_EQ (padStates(), c.expected);
    }
}

TEST_F (EditorUndo, ButtonsAreEnabledOnlyWhenThereIsAStepToTake)
{
    auto& e = openPadView();
    const auto enabled = [&e] { return std::make_pair (e.undoButton.isEnabled(), e.redoButton.isEnabled()); };
    EXPECT_EQ (enabled(), std::make_pair (false, false));

    randomize();
    EXPECT_EQ (enabled(), std::make_pair (true, false));

    undo();
    EXPECT_EQ (enabled(), std::make_pair (false, true));

    // A new step ends the redo.
    toggleLock (0);
    EXPECT_EQ (enabled(), std::make_pair (true, false));

    // With every pad locked Randomize changes nothing and is no step.
    e.lockAllButton.onClick();
    undo();
    undo();
    redo();
    redo();
    // The two redos bring back pad 0's lock and Lock All, leaving every pad locked.
    ASSERT_EQ (enabled(), std::make_pair (true, false));
    randomize();
    undo();
    // Randomize changed nothing, so this undo undid Lock All and pad 5 is unlocked again.
    EXPECT_FALSE (processor.padLocked[5]) << "undo went back past Lock All: Randomize was a step";

    // A state the host restores replaces the pads outright; nothing leads back from it.
    redo();
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // The tick lets the editor see the history that the restore cleared.
    tick();
    EXPECT_EQ (enabled(), std::make_pair (false, false));
}

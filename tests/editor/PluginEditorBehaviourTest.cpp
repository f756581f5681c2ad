/*
 * Tests the plugin editor by calling its public members and callbacks directly (filesDropped,
 * onClick, the fixture's tick and pressAt), then checking both the widgets and the processor's
 * fields. The areas covered are folder onboarding and the sample-count notice, the framework's own
 * folder browser, randomize and padlocks, pad audition, trigger polling that flashes pads, the
 * "(Edited)" kit mark, and tooltips. The fixture's processor outlives the editor: tests reset the
 * editor and reopen it, and any processor state they change must be cleared by hand. The
 * folder-dialog tests depend on a namespace-scope initializer that empties PATH before any test
 * runs.
 */
#include "EditorTestSupport.h"
#include "ProcessorHarness.h"
#include "x11/IgnoreXErrors.h"

using EditorTest::EditorFixture;

//==============================================================================
// Handing over a sample folder

using EditorFolderOnboarding = EditorFixture;

// The first path decides. A leading existing folder is accepted even with a file after it, while a
// leading file, a missing path or an empty list is refused. For each row the drag check and the
// real drop must agree, and the welcome drop zone hides only when a folder has loaded.
TEST_F (EditorFolderOnboarding, OnlyADragLedByAnExistingFolderIsAccepted)
{
    const auto folder = makeSampleFolder ("Kit", 1);
    const auto file = folder.getChildFile ("Sample 01.wav");
    const auto missing = temp.getChild ("nowhere");
    openEditor();

    struct Case { const char* what; juce::StringArray paths; bool accepted; };
    const Case cases[] = {
        { "a folder", { folder.getFullPathName() }, true },
        { "a folder, then a file", { folder.getFullPathName(), file.getFullPathName() }, true },
        { "a file", { file.getFullPathName() }, false },
        { "a file, then a folder", { file.getFullPathName(), folder.getFullPathName(), file.getFullPathName() }, false },
        { "a missing path", { missing.getFullPathName() }, false },
        { "nothing", {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (editor->isInterestedInFileDrag (c.paths), c.accepted);

        // The drop position is arbitrary; only the paths decide the outcome.
        editor->filesDropped (c.paths, 500, 400);
        EXPECT_EQ (processor.folderLoaded, c.accepted);
        EXPECT_EQ (editor->welcomeDropZoneButton.isVisible(), ! c.accepted);

        if (c.accepted)
        {
            // Back to a fresh processor and window for the next row.
            editor.reset();
            // Only the editor is rebuilt, so the processor's flags are cleared here. Without this,
            // a refused row after an accepted one would still read folderLoaded as true.
            processor.folderLoaded = false;
            processor.sampleFolder = juce::File();
            openEditor();
        }
    }
}

// The samples sit in nested subfolders and use three extensions, so "4 samples loaded" only
// appears if the load walks subfolders and takes .wav, .aiff and .flac alike.
TEST_F (EditorFolderOnboarding, DroppedFolderSwitchesToThePadViewAndReportsTheCount)
{
    const auto folder = temp.getChild ("Drums/808");
    EditorTest::writeSamples (folder, { "Kick.wav", "Snares/Snare.wav", "Snares/Rim.aiff", "Hats/Closed/Hat.flac" });
    auto& e = openEditor();

    e.filesDropped ({ folder.getFullPathName() }, 0, 0);

    EXPECT_TRUE (processor.folderLoaded);
    EXPECT_EQ (processor.sampleFolder, folder);
    EXPECT_FALSE (e.welcomeDropZoneButton.isVisible());
    EXPECT_FALSE (e.welcomeTitleLabel.isVisible());

    // Every header control listed here must be visible once the welcome view gives way to the pad
    // view.
    for (auto* shown : std::initializer_list<juce::Component*> {
             &e.randomizeButton, &e.randomizeLabel, &e.lockAllButton, &e.lockAllLabel, &e.loadSamplesButton,
             &e.loadSamplesLabel, &e.versionLabel, &e.headerRightLabel, &e.kitSelector, &e.saveKitButton,
             &e.deleteKitButton, &e.sampleCountLabel })
        EXPECT_TRUE (shown->isVisible());

    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        EXPECT_TRUE (e.pads[i]->isVisible());
        EXPECT_EQ (e.pads[i]->sampleName, processor.padSampleNames[i]);
        // There are 12 pads but only four samples, so every pad still has to end up with a name.
        EXPECT_FALSE (e.pads[i]->sampleName.isEmpty());
    }

    // The label shows only the last folder component, "808", not "Drums/808".
    EXPECT_EQ (e.loadSamplesLabel.getText(), "808");
    EXPECT_EQ (e.sampleCountLabel.getText(), "4 samples loaded");
    // Loading a folder is not an edit of the kit.
    EXPECT_FALSE (e.kitEdited);
}

// loadFolderAndShowUI is called directly, without the drag check. The notice always says
// "samples", even for one file, and an empty folder still switches to the pad view.
TEST_F (EditorFolderOnboarding, NoticeHasNoSingularAndCountsAnEmptyFolderToo)
{
    struct Case { int files; const char* notice; };
    const Case cases[] = { { 1, "1 samples loaded" }, { 0, "0 samples loaded" }, { 12, "12 samples loaded" } };
    auto& e = openEditor();

    for (const auto& c : cases)
    {
        e.loadFolderAndShowUI (makeSampleFolder ("Folder " + juce::String (c.files), c.files));
        EXPECT_EQ (e.sampleCountLabel.getText(), c.notice);
        EXPECT_TRUE (e.pads[0]->isVisible());
    }
}

// The notice is visible through tick 89 and hidden at tick 90, with the counter back at 0. It then
// stays at 0 while idle rather than counting on. A second folder at tick 50 of the first notice
// resets the counter to 0, so the new notice gets the full 90 ticks again.
TEST_F (EditorFolderOnboarding, NoticeStaysForNinetyTicksAndRestartsWithTheNextFolder)
{
    auto& e = openEditor();

    // The constructor leaves the empty notice showing; it counts down like any other.
    tick (89);
    EXPECT_TRUE (e.sampleCountLabel.isVisible());
    tick();
    EXPECT_FALSE (e.sampleCountLabel.isVisible());
    EXPECT_EQ (e.sampleCountLabelTicks, 0);

    tick (200);
    EXPECT_EQ (e.sampleCountLabelTicks, 0);

    e.loadFolderAndShowUI (makeSampleFolder ("First", 2));
    tick (50);
    EXPECT_EQ (e.sampleCountLabelTicks, 50);

    e.loadFolderAndShowUI (makeSampleFolder ("Second", 3));
    EXPECT_EQ (e.sampleCountLabelTicks, 0);
    tick (89);
    EXPECT_TRUE (e.sampleCountLabel.isVisible());
    EXPECT_EQ (e.sampleCountLabel.getText(), "3 samples loaded");
    tick();
    EXPECT_FALSE (e.sampleCountLabel.isVisible());
}

// Pad 4 is locked before a new folder is dropped. It keeps its path and its lock, while every
// other pad takes a path from "Take 2". Clearing kitEdited and setting the selector text first
// shows that loading a folder neither marks the kit nor renames it.
TEST_F (EditorFolderOnboarding, ANewFolderRerollsOnlyTheUnlockedPads)
{
    auto& e = openEditor();
    e.loadFolderAndShowUI (makeSampleFolder ("Old", 12));
    // A press at the top-left of lockArea toggles the padlock; a press on the pad body at { 96, 96
    // } auditions the pad instead.
    EditorTest::pressAt (*e.pads[4], e.pads[4]->lockArea.getPosition());
    const auto kept = processor.padSamplePaths[4];
    e.kitEdited = false;
    e.kitSelector.setText ("untitled kit", juce::dontSendNotification);

    e.filesDropped ({ makeSampleFolder ("New/Take 2", 12).getFullPathName() }, 300, 200);

    EXPECT_EQ (e.loadSamplesLabel.getText(), "Take 2");
    EXPECT_EQ (processor.padSamplePaths[4], kept);
    EXPECT_TRUE (e.pads[4]->isLocked());

    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        EXPECT_EQ (e.pads[i]->sampleName, processor.padSampleNames[i]);

        if (i != 4)
        {
            // Streaming i adds the pad index to the failure message.
            EXPECT_TRUE (processor.padSamplePaths[i].contains ("Take 2")) << i;
        }
    }

    EXPECT_FALSE (e.kitEdited);
    EXPECT_EQ (e.kitSelector.getText(), "untitled kit");
}

//==============================================================================
// The folder dialog (the framework's own browser; the desktop's chooser runs out of process)

namespace
{
// The framework looks for zenity and kdialog once, with `which`, and prefers them to its own
// browser; they run out of process and cannot be driven from a test. A PATH that leads nowhere
// hides them, before any test asks.
const bool desktopFolderDialogsHidden = [] { return setenv ("PATH", "/nonexistent", 1) == 0; }();
} // namespace

// SetUp fails at once if the PATH change did not take or a platform dialog is still reported.
// Without that check, openDialog could find nothing and the tests would fail for an unrelated
// reason.
class EditorFolderDialog : public EditorFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (desktopFolderDialogsHidden);
        ASSERT_FALSE (juce::FileChooser::isPlatformDialogAvailable())
            << "a desktop folder dialog was found; these tests drive the framework's own browser";

        ignoreXErrors();
    }

    /** The folder chooser, or the export dialog that holds its own folder browser. */
    static juce::ResizableWindow* openDialog()
    {
        // This returns null when nothing is modal or when the modal component is not a
        // ResizableWindow, so callers check the result.
        return dynamic_cast<juce::ResizableWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    // A depth-first search over the child tree that returns the first FileBrowserComponent at any
    // depth, or nullptr if the tree has none.
    static juce::FileBrowserComponent* browserIn (juce::Component& dialog)
    {
        for (auto* child : dialog.getChildren())
        {
            if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (child))
                return browser;

            if (auto* nested = browserIn (*child))
                return nested;
        }

        return nullptr;
    }
};

TEST_F (EditorFolderDialog, TheSampleAndExportDialogsOpenOnFoldersThatExist)
{
    const auto homeFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The test needs a home folder without Documents, and expects both dialogs to open on home
    // itself.
    ASSERT_FALSE (homeFolder.getChildFile ("Documents").isDirectory()) << "a new home, without Documents";
    auto& e = openEditor();

    // The folder the dialog the click opened shows first; the dialog is then cancelled.
    const auto folderShownBy = [] (const std::function<void()>& click)
    {
        // The click opens a modal dialog. After it is cancelled with result 0, pending messages
        // are dispatched so that the asynchronous result reaches the editor before the next click.
        // A missing dialog or browser yields an empty File, which fails the comparison instead of
        // crashing.
        click();
        auto* dialog = openDialog();
        auto* browser = dialog != nullptr ? browserIn (*dialog) : nullptr;
        const auto root = browser != nullptr ? browser->getRoot() : juce::File();

        if (dialog != nullptr)
            dialog->exitModalState (0);

        EditorTest::dispatchPendingMessages();
        return root;
    };

    EXPECT_EQ (folderShownBy ([&] { e.welcomeDropZoneButton.onClick(); }), homeFolder) << "not the process's working folder";

    // A sample folder is set first, because the export dialog is opened for a kit that has
    // samples.
    processor.setSampleFolder (makeSampleFolder ("Drums", 3));
    EXPECT_EQ (folderShownBy ([&] { e.kitExport.start (KitExporter::Format::samples); }), homeFolder);

    // After an export, the next opens where it went.
    const auto exports = temp.getChild ("My Exports");
    ASSERT_TRUE (exports.createDirectory());
    // exportTo takes a folder directly. The next start then opens on that folder rather than on
    // home.
    ASSERT_TRUE (e.kitExport.exportTo (exports, KitExporter::Format::samples));
    EXPECT_EQ (folderShownBy ([&] { e.kitExport.start (KitExporter::Format::samples); }), exports);
}

TEST_F (EditorFolderDialog, ChosenFolderIsLoadedAndCancelChangesNothing)
{
    const auto folder = makeSampleFolder ("Chosen/Breaks", 3);
    auto& e = openEditor();

    // The first round cancels with result 0, which must leave nothing loaded and the welcome view
    // in place.
    e.welcomeDropZoneButton.onClick();
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Choose Sample Folder");
    dialog->exitModalState (0);
    EditorTest::dispatchPendingMessages();

    EXPECT_FALSE (processor.folderLoaded);
    EXPECT_TRUE (e.welcomeDropZoneButton.isVisible());

    e.welcomeDropZoneButton.onClick();
    dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    auto* browser = browserIn (*dialog);
    ASSERT_NE (browser, nullptr);
    // The browser's root stands for the chosen folder, and result 1 accepts it. The folder's last
    // component and its three files then show in the labels.
    browser->setRoot (folder);
    dialog->exitModalState (1);
    EditorTest::dispatchPendingMessages();

    EXPECT_TRUE (processor.folderLoaded);
    EXPECT_EQ (processor.sampleFolder, folder);
    EXPECT_EQ (e.loadSamplesLabel.getText(), "Breaks");
    EXPECT_EQ (e.sampleCountLabel.getText(), "3 samples loaded");
}

// The editor is destroyed while its folder dialog is still modal. A later accept must load
// nothing, and no modal component may remain.
TEST_F (EditorFolderDialog, AnswerAfterTheWindowClosedIsDropped)
{
    const auto folder = makeSampleFolder ("Late", 2);
    openEditor().loadSamplesButton.onClick();
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);

    editor.reset();
    browserIn (*dialog)->setRoot (folder);
    dialog->exitModalState (1);
    EditorTest::dispatchPendingMessages();

    EXPECT_FALSE (processor.folderLoaded);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

//==============================================================================
// Randomize, locks and audition

class EditorPadControls : public EditorFixture
{
protected:
    // Every pad test starts from a loaded 30-sample pool. The 90 ticks let the sample-count notice
    // expire first.
    void SetUp() override
    {
        openEditor().loadFolderAndShowUI (makeSampleFolder ("Pool", 30));
        tick (90);
    }

    // Each listed index toggles that pad's padlock once, so an index given twice locks and then
    // unlocks it.
    void lockPads (std::initializer_list<int> padIndices)
    {
        for (auto i : padIndices)
            EditorTest::pressAt (*editor->pads[i], editor->pads[i]->lockArea.getPosition());
    }

    // The lock-all picture counts as closed when it equals the editor's lockedIcon.
    bool showsClosedPadlock() const { return editor->lockAllButton.getNormalImage() == editor->lockedIcon; }
};

TEST_F (EditorPadControls, RandomizeRerollsAndHighlightsExactlyTheUnlockedPads)
{
    struct Case { const char* what; std::vector<int> locked; };
    const Case cases[] = {
        { "none locked", {} },
        { "three locked", { 0, 5, 11 } },
        { "all locked", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Each row sets the lock state on both the pad and the processor and clears randomizing.
        // It also blanks the names of unlocked pads, so that a kept name could only come from a
        // missed re-roll.
        for (int i = 0; i < PluginEditor::numPads; ++i)
        {
            const auto isLocked = std::find (c.locked.begin(), c.locked.end(), i) != c.locked.end();
            editor->pads[i]->setLocked (isLocked);
            processor.padLocked[i] = isLocked;
            editor->pads[i]->randomizing = false;

            // Marks that only a re-roll replaces: an unlocked pad must come back with a real name.
            processor.padSampleNames[i] = isLocked ? "kept " + juce::String (i) : juce::String();
            processor.padSamplePaths[i] = {};
        }

        editor->kitEdited = false;
        editor->randomizeButton.onClick();

        for (int i = 0; i < PluginEditor::numPads; ++i)
        {
            SCOPED_TRACE (i);
            const auto isLocked = processor.padLocked[i];
            EXPECT_EQ (editor->pads[i]->randomizing, ! isLocked);
            EXPECT_EQ (editor->pads[i]->sampleName, processor.padSampleNames[i]);

            if (isLocked)
            {
                EXPECT_EQ (processor.padSampleNames[i], "kept " + juce::String (i));
            }
            else
            {
                // A re-rolled pad gets one of the pool's "Sample" files.
                EXPECT_TRUE (processor.padSampleNames[i].startsWith ("Sample "));
            }
        }

        // This holds even in the all-locked row, where no pad is re-rolled.
        EXPECT_TRUE (editor->kitEdited);
    }
}

// With 2 of 12 pads locked the set is partial, so the control shows the open padlock and offers
// "Lock All". One click locks all 12; the next unlocks every pad.
TEST_F (EditorPadControls, LockAllLocksAPartialSetThenUnlocksTheFullOne)
{
    lockPads ({ 2, 9 });
    EXPECT_FALSE (showsClosedPadlock());
    EXPECT_EQ (editor->lockAllLabel.getText(), "Lock All");

    editor->lockAllButton.onClick();
    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        EXPECT_TRUE (processor.padLocked[i]);
        EXPECT_TRUE (editor->pads[i]->isLocked());
    }
    EXPECT_TRUE (showsClosedPadlock());
    EXPECT_EQ (editor->lockAllLabel.getText(), "Unlock All");

    editor->lockAllButton.onClick();
    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        EXPECT_FALSE (processor.padLocked[i]);
        EXPECT_FALSE (editor->pads[i]->isLocked());
    }
    EXPECT_FALSE (showsClosedPadlock());
    EXPECT_EQ (editor->lockAllLabel.getText(), "Lock All");
}

// Eleven locked pads still show the open padlock, and the twelfth closes it. Unlocking pad 6 opens
// it again.
TEST_F (EditorPadControls, PadlocksKeepTheLockAllControlInStep)
{
    lockPads ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    EXPECT_FALSE (showsClosedPadlock());

    lockPads ({ 11 });
    EXPECT_TRUE (processor.padLocked[11]);
    EXPECT_TRUE (showsClosedPadlock());
    EXPECT_EQ (editor->lockAllLabel.getText(), "Unlock All");

    lockPads ({ 6 });
    EXPECT_FALSE (processor.padLocked[6]);
    EXPECT_FALSE (showsClosedPadlock());
    EXPECT_EQ (editor->lockAllLabel.getText(), "Lock All");

    // The lock-all button keeps the pictures it was built with, whatever happens to the members.
    const auto closed = editor->lockedIcon;
    editor->lockedIcon = {};
    // From the open state the click locks all pads, so the closed picture must show even though
    // lockedIcon is now empty.
    editor->lockAllButton.onClick();
    EXPECT_TRUE (editor->lockAllButton.getNormalImage() == closed);
}

TEST_F (EditorPadControls, AClosedHatAuditionedInAGmKitCutsTheOpenHatANoteStarted)
{
    // In GM kit mode these pad indices are used as the closed and open hi-hat.
    constexpr int closedHat = 6, openHat = 10, blockSize = 512;
    processor.prepareToPlay (44100.0, blockSize);
    processor.setGmKitMode (true);
    // Each pad is filled with one second of a constant at 44100 Hz. The open hat is 1.0, so its
    // output is nonzero; the closed hat is 0.0, so any sound in the next block comes only from the
    // open hat.
    ProcessorHarness::setPadConstant (processor, openHat, 44100, 1.0f);
    ProcessorHarness::setPadConstant (processor, closedHat, 44100, 0.0f);

    ProcessorHarness::render (processor, blockSize, { { 0, 46, 127 } });
    // The note block has started the open hat, which is now partway through its sample.
    ASSERT_GT (processor.padPositions[openHat].load(), 0);
    const auto countBefore = processor.padTriggerCounts[closedHat].load();

    // A press on the pad body auditions the closed hat and counts it as one trigger.
    EditorTest::pressAt (*editor->pads[closedHat], { 96, 96 });
    EXPECT_EQ (processor.padTriggerCounts[closedHat].load(), countBefore + 1);

    // The open hat fades out over the next block's first 5 ms, as a closed-hat note makes it.
    const auto block = ProcessorHarness::render (processor, blockSize, {});
    // At 44100 Hz, 5 ms is about 220 samples. Sample 0 is still above zero and sample 511 is
    // silent, and position -1 shows the open hat has stopped.
    EXPECT_GT (block.getSample (0, 0), 0.0f);
    EXPECT_EQ (block.getSample (0, blockSize - 1), 0.0f);
    EXPECT_EQ (processor.padPositions[openHat].load(), -1);
    // Rendering does not count the audition a second time.
    EXPECT_EQ (processor.padTriggerCounts[closedHat].load(), countBefore + 1);
}

// Pad 3 is unlocked and pad 5 locked, and both must audition. The press sets the position to 0 and
// the gain to 1.0 and adds one trigger, but the flash appears only with the next tick's poll.
// Audition never marks the kit edited.
TEST_F (EditorPadControls, AClickOnAPadAuditionsItAndTheNextTickFlashesIt)
{
    lockPads ({ 5 });
    editor->kitEdited = false;

    for (const auto padIndex : { 3, 5 })
    {
        SCOPED_TRACE (padIndex);
        processor.padPositions[padIndex] = 1234;
        processor.padGains[padIndex] = 0.25f;
        const auto countBefore = processor.padTriggerCounts[padIndex].load();

        EditorTest::pressAt (*editor->pads[padIndex], { 96, 96 });

        EXPECT_EQ (processor.padPositions[padIndex].load(), 0);
        EXPECT_EQ (processor.padGains[padIndex].load(), 1.0f);
        EXPECT_EQ (processor.padTriggerCounts[padIndex].load(), countBefore + 1);
        EXPECT_FALSE (editor->pads[padIndex]->flashing);

        tick();
        EXPECT_TRUE (editor->pads[padIndex]->flashing);
    }

    EXPECT_FALSE (editor->kitEdited);
}

//==============================================================================
// Trigger polling

using EditorTriggerPolling = EditorFixture;

// Each tick compares the counters with lastSeenTriggerCounts. A jump of 3 between ticks still
// gives a single flash and records 3, and a fall from 3 to 1 flashes as well. endFlashes calls
// each pad's timerCallback, which clears its flash.
TEST_F (EditorTriggerPolling, AnyChangeOfACounterFlashesItsPadOncePerTick)
{
    auto& e = openEditor();
    auto flashingPads = [&e]
    {
        std::vector<int> lit;

        for (int i = 0; i < PluginEditor::numPads; ++i)
            if (e.pads[i]->flashing)
                lit.push_back (i);

        return lit;
    };
    auto endFlashes = [&e]
    {
        for (auto& pad : e.pads)
            pad->timerCallback();
    };

    tick();
    EXPECT_TRUE (flashingPads().empty());

    processor.padTriggerCounts[2] += 3; // several notes between two ticks
    processor.padTriggerCounts[9] += 1;
    tick();
    EXPECT_EQ (flashingPads(), (std::vector<int> { 2, 9 }));
    EXPECT_EQ (e.lastSeenTriggerCounts[2], 3);

    endFlashes();
    tick();
    EXPECT_TRUE (flashingPads().empty());

    processor.padTriggerCounts[2] = 1; // a change, not growth, is what counts
    tick();
    EXPECT_EQ (flashingPads(), (std::vector<int> { 2 }));

    endFlashes();
    for (auto& count : processor.padTriggerCounts)
        ++count;
    tick();
    EXPECT_EQ (flashingPads().size(), 12u);
}

// A second trigger while the pad is flashing restarts its highlight timer at 120. One
// timerCallback then ends the flash.
TEST_F (EditorTriggerPolling, ARetriggerRestartsTheFlashCountdown)
{
    auto& e = openEditor();
    ++processor.padTriggerCounts[0];
    tick();
    ++processor.padTriggerCounts[0];
    tick();

    EXPECT_TRUE (e.pads[0]->flashing);
    EXPECT_EQ (e.pads[0]->getHighlightTimerInterval(), 120);
    e.pads[0]->timerCallback();
    EXPECT_FALSE (e.pads[0]->flashing);
}

// A new editor does not take the processor's current counts as already seen, so pad 4's earlier 7
// triggers flash on the first tick.
TEST_F (EditorTriggerPolling, ANewWindowFlashesThePadsPlayedBeforeItOpened)
{
    processor.padTriggerCounts[4] = 7;
    auto& e = openEditor();

    EXPECT_FALSE (e.pads[4]->flashing);
    tick();
    EXPECT_TRUE (e.pads[4]->flashing);
    EXPECT_FALSE (e.pads[5]->flashing);
}

//==============================================================================
// The edited mark

class EditorEditedMark : public EditorPadControls
{
};

// The first change appends " (Edited)" to the kit name and clears the selection id to 0. Once
// kitEdited is set, later changes leave the selector text as it stands.
TEST_F (EditorEditedMark, FirstChangeMarksTheKitAndLaterOnesLeaveTheTextAlone)
{
    EXPECT_FALSE (editor->kitEdited);

    editor->randomizeButton.onClick();
    EXPECT_TRUE (editor->kitEdited);
    EXPECT_EQ (editor->kitSelector.getText(), "untitled kit (Edited)");
    EXPECT_EQ (editor->kitSelector.getSelectedId(), 0);

    editor->kitSelector.setText ("shown by someone else", juce::dontSendNotification);
    editor->lockAllButton.onClick();
    lockPads ({ 3 });
    EXPECT_EQ (editor->kitSelector.getText(), "shown by someone else");
}

// Each row restores "Foo" and an unmarked state first. Toggling the same padlock twice still marks
// the kit, even though the locks end unchanged.
TEST_F (EditorEditedMark, EveryLockChangeMarksButAuditionAndFoldersDoNot)
{
    struct Case { const char* what; std::function<void()> change; bool marks; };
    const Case cases[] = {
        { "audition", [this] { EditorTest::pressAt (*editor->pads[1], { 40, 150 }); }, false },
        { "folder dropped", [this] { editor->filesDropped ({ makeSampleFolder ("Other", 3).getFullPathName() }, 1, 1); }, false },
        { "padlock toggled twice", [this] { lockPads ({ 7, 7 }); }, true },
        { "lock all", [this] { editor->lockAllButton.onClick(); }, true },
        { "randomize", [this] { editor->randomizeButton.onClick(); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        editor->currentKitName = "Foo";
        editor->kitEdited = false;
        editor->kitSelector.setText ("Foo", juce::dontSendNotification);

        c.change();

        EXPECT_EQ (editor->kitEdited, c.marks);
        EXPECT_EQ (editor->kitSelector.getText(), c.marks ? "Foo (Edited)" : "Foo");
    }
}

// The mark and the kit name belong to the editor, so a reopened window starts as an unmarked
// "untitled kit".
TEST_F (EditorEditedMark, ANewWindowStartsUnmarked)
{
    editor->randomizeButton.onClick();
    editor.reset();

    auto& e = openEditor();
    EXPECT_EQ (e.currentKitName, "untitled kit");
    EXPECT_FALSE (e.kitEdited);
}

//==============================================================================
// Controls that explain themselves

using EditorTooltips = EditorFixture;

// The editor must own exactly one TooltipWindow. Every visible button, slider and combo box in the
// pad view and the mixer needs a tooltip. Each pad's tooltip starts with its sample's file name
// and names the folder as the pack.
TEST_F (EditorTooltips, EveryControlOfThePadsAndTheMixerHasATooltipAndEachPadNamesItsWholeFile)
{
    const auto folder = makeSampleFolder ("Drums", 14);
    processor.setSampleFolder (folder);
    auto& e = openEditor();

    auto tooltipWindows = 0;
    for (auto* child : e.getChildren())
        tooltipWindows += dynamic_cast<juce::TooltipWindow*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (tooltipWindows, 1) << "the window shows its own tooltips, in a host too";

    // Every control a user can press, turn or choose from, in the pad view and in the mixer.
    const std::function<void (juce::Component&)> expectTooltips = [&] (juce::Component& parent)
    {
        // The walk skips hidden children and does not descend into sliders or combo boxes, so
        // their internal parts are not checked.
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;

            const auto isControl = dynamic_cast<juce::Button*> (child) != nullptr || dynamic_cast<juce::Slider*> (child) != nullptr
                                || dynamic_cast<juce::ComboBox*> (child) != nullptr;

            if (auto* client = dynamic_cast<juce::TooltipClient*> (child); isControl && client != nullptr)
            {
                EXPECT_TRUE (client->getTooltip().isNotEmpty()) << "no tooltip on " << child->getName() << " in " << parent.getName()
                                                               << " at " << child->getBounds().toString();
            }

            if (dynamic_cast<juce::Slider*> (child) == nullptr && dynamic_cast<juce::ComboBox*> (child) == nullptr)
                expectTooltips (*child);
        }
    };

    expectTooltips (e);
    // The same menu item opens the mixer here and closes it again after the second walk.
    e.padMenu.handle (PadMenu::mixerItem);
    ASSERT_TRUE (e.mixerView.isVisible());
    expectTooltips (e);
    e.padMenu.handle (PadMenu::mixerItem);

    for (int pad = 0; pad < PluginEditor::numPads; ++pad)
    {
        const auto tip = e.pads[pad]->getTooltip();
        EXPECT_TRUE (tip.startsWith (juce::File (processor.padSamplePaths[pad]).getFileName())) << tip;
        EXPECT_TRUE (tip.contains ("Pack: Drums")) << tip;
    }
}

TEST_F (EditorTooltips, AClickOnTheTogetherBarReachesTheBarSoADoubleClickResetsIt)
{
    processor.setSampleFolder (makeSampleFolder ("Drums", 14));
    processor.setTogether (70);
    auto& e = openEditor();
    auto& bar = e.togetherControl.amount;
    // The together control starts with a value of 70 and shows its current value.
    e.togetherControl.showCurrent();

    // What the mouse meets at the bar's middle: the bar's value, which hands its clicks to the bar
    // and never opens a text field, so the second click of a double-click lands on the bar too.
    auto* underMouse = bar.getComponentAt (bar.getLocalBounds().getCentre());
    ASSERT_NE (underMouse, nullptr);

    if (auto* value = dynamic_cast<juce::Label*> (underMouse))
        EXPECT_FALSE (value->isEditableOnSingleClick() || value->isEditableOnDoubleClick());
    else
        EXPECT_EQ (underMouse, &bar);

    // A hand-built mouse event with a click count of 2 at the bar's centre calls the bar's handler
    // directly. It must reset the value from 70 to 0, and the tooltip must name that reset.
    bar.mouseDoubleClick ({ juce::Desktop::getInstance().getMainMouseSource(), bar.getLocalBounds().getCentre().toFloat(),
                            juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar,
                            juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false });
    EXPECT_EQ (processor.getTogether(), 0);
    EXPECT_TRUE (bar.getTooltip().contains ("double-click for 0 %")) << bar.getTooltip();
}

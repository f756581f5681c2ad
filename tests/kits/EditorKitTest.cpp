/*
 * Drives the plug-in editor's kit bar (selector, floppy save button, bin delete button) and its
 * modal dialogs the way a user would, then checks the processor, the kit files on disk and what
 * the bar shows. Each test starts from the EditorKits fixture, which moves HOME to a fresh folder,
 * builds two folders of twelve clicks and opens the pad view on the first. Helpers open a dialog,
 * type into its name field, press keys or buttons, and after each action run the pending message
 * loop, because selector changes and dialog answers arrive as queued messages. TearDown closes any
 * dialog left open so that one failed test does not block the next.
 */
#include "../editor/EditorTestSupport.h"
#include "KitTestSupport.h"
#include "editor/KitDialogs.h"
#include "kit/KitFolder.h"
#include "kit/ProcessorKitBridge.h"
#include "x11/IgnoreXErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>


namespace
{
constexpr int numPads = PluginEditor::numPads;

// Null when nothing is modal or the modal component is not an alert window, so tests can assert
// that no dialog is open.
juce::AlertWindow* openDialog()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

/** The dialog's message: the framework keeps it only in the window's accessible description,
    which is the title, ". " and the message. */
juce::String messageOf (juce::AlertWindow& dialog)
{
    // For a dialog named "Save Kit" whose description is "Save Kit. Enter kit name:", this returns
    // "Enter kit name:"; if the title and ". " are not found, the result is empty.
    return dialog.getDescription().fromFirstOccurrenceOf (dialog.getName() + ". ", false, false);
}

juce::StringArray buttonsOf (juce::AlertWindow& dialog)
{
    juce::StringArray texts;

    // Only the window's direct children are looked at, in child order, so the result lists the
    // buttons in the order the dialog added them.
    for (auto* child : dialog.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());

    return texts;
}

/** Every file and folder below folder, as paths relative to it. */
juce::StringArray everythingBelow (const juce::File& folder)
{
    // Used to prove that a refused action wrote nothing by comparing listings taken before and
    // after.
    return pathsBelow (folder, juce::File::findFilesAndDirectories);
}

/** The editor in the pad view on a folder of twelve clicks ("Old"), with a second folder of
    twelve clicks ("Kit Samples") for kits to point at, and HOME moved to a fresh folder. */
class EditorKits : public EditorTest::EditorFixture
{
protected:
    void SetUp() override
    {
        ignoreXErrors();

        // Both folders hold numPads clicks, so a kit that points at every pad of the kit folder
        // can fill each pad.
        oldFolder = makeSampleFolder ("Old", numPads);
        kitFolder = makeSampleFolder ("Kit Samples", numPads);
    }

    void TearDown() override
    {
        // A test that failed half-way may leave a dialog open; the next test must start clean.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState (0);
            EditorTest::dispatchPendingMessages();
        }

        // The editor is destroyed here, while its processor and the HOME folder members are still
        // alive.
        editor.reset();
    }

    PluginEditor& openPadView()
    {
        auto& e = openEditor();
        // Dropping the folder at (0, 0) is what moves the editor from its start view to the pad
        // view and loads the Old clicks.
        e.filesDropped ({ oldFolder.getFullPathName() }, 0, 0);
        return e;
    }

    // Picks the same numbered file name the fixture used when it built the folder, so index i
    // names a file that exists.
    juce::File kitSample (int i) const { return kitFolder.getChildFile (EditorTest::numberedSampleNames (numPads)[i]); }

    /** Every pad on its own click of the kit folder, locked where lockedPads says. */
    KitDocument kitOfAllPads (std::initializer_list<int> lockedPads = {}) const
    {
        KitDocument kit;

        // A pad is locked when its index appears in lockedPads; for example kitOfAllPads ({ 0, 3
        // }) locks pads 0 and 3 and leaves the other ten unlocked.
        for (int i = 0; i < numPads; ++i)
            kit.pads.push_back ({ kitSample (i).getFullPathName(), std::find (lockedPads.begin(), lockedPads.end(), i) != lockedPads.end() });

        kit.folderPath = kitFolder.getFullPathName();
        return kit;
    }

    static juce::File kitFile (const juce::String& name)
    {
        return KitFolder::getKitsDirectory().getChildFile (name + ".json");
    }

    static void writeKit (const juce::String& name, const KitDocument& kit)
    {
        // Saved through KitFolder rather than through the dialog, so the editor only sees the kit
        // once it is reopened or the selector is rebuilt.
        ASSERT_TRUE (KitFolder::saveKit (name, kit));
    }

    std::vector<std::pair<int, juce::String>> selectorItems() const
    {
        std::vector<std::pair<int, juce::String>> items;

        // Pairs of item id and text, in the selector's own order, so tests can compare against
        // KitFolder::listKits.
        for (int i = 0; i < editor->kitSelector.getNumItems(); ++i)
            items.emplace_back (editor->kitSelector.getItemId (i), editor->kitSelector.getItemText (i));

        return items;
    }

    /** Picks the item as the selector's popup menu does, then lets its notification arrive. */
    void choose (const juce::String& kitName)
    {
        // Every item with that text is selected in turn, so the last match wins; if nothing
        // matches, no item is selected and only the message loop runs.
        for (int i = 0; i < editor->kitSelector.getNumItems(); ++i)
            if (editor->kitSelector.getItemText (i) == kitName)
                editor->kitSelector.setSelectedItemIndex (i);

        // The selector's change notification is queued, and the editor's load only happens once
        // the queued message runs.
        EditorTest::dispatchPendingMessages();
    }

    /** Clicks the floppy button and returns the save dialog. */
    juce::AlertWindow& openSaveDialog()
    {
        // onClick is called directly, so the button's visibility or enabled state is not
        // exercised.
        editor->saveKitButton.onClick();
        // Lets the field settle on its proposed text, as it has long done when a person types.
        EditorTest::dispatchPendingMessages();
        auto* dialog = openDialog();
        EXPECT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Save Kit");
        return *dialog;
    }

    static void typeName (juce::AlertWindow& dialog, const juce::String& name)
    {
        auto* field = dialog.getTextEditor (KitDialogs::nameFieldId);
        ASSERT_NE (field, nullptr);
        // Selecting everything first makes the typed name replace the proposed text instead of
        // being added to it.
        field->selectAll();
        field->insertTextAtCaret (name);
    }

    /** A key as it reaches a dialog from the keyboard: the focused name field sees it first. */
    static void pressKey (juce::AlertWindow& dialog, int keyCode)
    {
        const juce::KeyPress key (keyCode);
        auto* field = dialog.getTextEditor (KitDialogs::nameFieldId);

        // Through Component, where the handler is public.
        if (field == nullptr || ! field->keyPressed (key))
            static_cast<juce::Component&> (dialog).keyPressed (key);

        EditorTest::dispatchPendingMessages();
    }

    static void press (const juce::String& buttonText)
    {
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr) << "no dialog to press " << buttonText;
        // The button is found by its text, so a dialog without a button of that text gets no
        // answer.
        dialog->triggerButtonClick (buttonText);
        EditorTest::dispatchPendingMessages();
    }

    /** Saves through the dialog, answering an overwrite question with Overwrite if one comes. */
    void saveAs (const juce::String& name)
    {
        typeName (openSaveDialog(), name);
        press ("Save");

        // An overwrite question only appears when a kit of that name already exists; otherwise the
        // save has already finished.
        if (auto* question = openDialog(); question != nullptr && question->getName() == "Overwrite Kit")
            press ("Overwrite");
    }

    /** What the kit bar shows and remembers, to compare before and after an attempt. */
    struct KitBar
    {
        juce::String currentKitName, selectorText;
        // True while the selector shows the " (Edited)" mark after the kit was changed.
        bool kitEdited;
        // 0 while the selector shows text with no item selected, for example "untitled kit" or a
        // marked name.
        int selectedId;

        bool operator== (const KitBar& other) const
        {
            return std::tie (currentKitName, selectorText, kitEdited, selectedId)
                == std::tie (other.currentKitName, other.selectorText, other.kitEdited, other.selectedId);
        }

        // Lets gtest print both bars when a comparison fails.
        friend std::ostream& operator<< (std::ostream& os, const KitBar& bar)
        {
            return os << "{" << bar.currentKitName << ", shown \"" << bar.selectorText << "\", edited "
                      << bar.kitEdited << ", id " << bar.selectedId << "}";
        }
    };

    KitBar kitBar() const
    {
        return { editor->currentKitName, editor->kitSelector.getText(), editor->kitEdited,
                 editor->kitSelector.getSelectedId() };
    }

    /** Expects a warning box with that title whose message starts as given, and closes it. */
    static void expectProblemAndDismiss (const juce::String& title, const juce::String& messageStart)
    {
        // The box has to be a warning whose only button is OK; after OK no dialog may be left
        // open.
        auto* box = openDialog();
        ASSERT_NE (box, nullptr) << "no message about: " << messageStart;
        EXPECT_EQ (box->getName(), title);
        EXPECT_TRUE (messageOf (*box).startsWith (messageStart)) << messageOf (*box);
        EXPECT_EQ (box->getAlertType(), juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (buttonsOf (*box), juce::StringArray ("OK"));
        press ("OK");
        EXPECT_EQ (openDialog(), nullptr);
    }

    void expectPadViewsShowTheProcessor() const
    {
        for (int i = 0; i < numPads; ++i)
        {
            SCOPED_TRACE ("pad " + std::to_string (i));
            // Each pad view must show the name and lock the processor holds, so an update of the
            // processor without its views would fail here.
            EXPECT_EQ (editor->pads[i]->sampleName, processor.padSampleNames[i]);
            EXPECT_EQ (editor->pads[i]->isLocked(), processor.padLocked[i]);
        }
    }

    juce::StringArray samplePaths() const
    {
        // Copies the first numPads entries of the processor's array, a snapshot to compare after
        // an action.
        return juce::StringArray (processor.padSamplePaths, numPads);
    }

    // Declared before the folders, so the sample folders and any kits written are created inside
    // the moved HOME.
    ScopedHomeFolder home;
    juce::File oldFolder, kitFolder;
};

} // namespace

//==============================================================================
// The selector

using EditorKitSelector = EditorKits;

TEST_F (EditorKitSelector, ListsTheKitsInListingOrderAndShowsUntitledKit)
{
    openPadView();
    // Before any kit exists the selector has no items and falls back to its "nothing selected"
    // text.
    EXPECT_TRUE (selectorItems().empty());
    EXPECT_EQ (editor->kitSelector.getText(), "untitled kit");
    // The editor is closed so the next openPadView builds its list from the four kit files written
    // below.
    editor.reset();

    for (const auto* name : { "Zeta", "alpha", ".hidden", "Mid kit" })
        writeKit (name, kitOfAllPads());

    openPadView();

    // Taken from the listing itself, so both the order and the ids must match it, and a dotted
    // name such as ".hidden" is still listed.
    std::vector<std::pair<int, juce::String>> expected;

    for (const auto& kit : KitFolder::listKits())
        expected.emplace_back (kit.id, kit.name);

    ASSERT_EQ (expected.size(), 4u);
    EXPECT_EQ (selectorItems(), expected);
    EXPECT_EQ (editor->kitSelector.getText(), "untitled kit");
    EXPECT_EQ (editor->kitSelector.getSelectedId(), 0);
    EXPECT_EQ (editor->kitSelector.getTextWhenNothingSelected(), "untitled kit");
}

TEST_F (EditorKitSelector, AKitNamedUntitledKitIsSelectedByEveryRebuildAndLoadedByTheQueuedChange)
{
    // A saved kit named like the placeholder text; its locks on pads 0 to 2 show whether it was
    // loaded.
    writeKit ("untitled kit", kitOfAllPads ({ 0, 1, 2 }));
    writeKit ("Other", kitOfAllPads ({ 11 }));
    openPadView();

    // Selected by construction, but nothing was shown before, so nothing is loaded.
    EditorTest::dispatchPendingMessages();
    EXPECT_GT (editor->kitSelector.getSelectedId(), 0);
    EXPECT_EQ (editor->kitSelector.getText(), "untitled kit");
    EXPECT_FALSE (processor.padLocked[0]);

    choose ("Other");
    ASSERT_EQ (editor->currentKitName, "Other");
    EXPECT_TRUE (processor.padLocked[11]);

    // Deleting Other rebuilds the selector, which selects the "untitled kit" item and this time
    // queues a load of it.
    editor->deleteKitButton.onClick();
    press ("Delete");

    EXPECT_FALSE (kitFile ("Other").exists());
    EXPECT_EQ (editor->currentKitName, "untitled kit");
    EXPECT_GT (editor->kitSelector.getSelectedId(), 0);
    EXPECT_TRUE (processor.padLocked[0] && processor.padLocked[1] && processor.padLocked[2]);
    EXPECT_FALSE (processor.padLocked[11]);

    // ... and the bin button never deletes it.
    editor->deleteKitButton.onClick();
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_TRUE (kitFile ("untitled kit").existsAsFile());
}

//==============================================================================
// Loading

using EditorKitLoading = EditorKits;

TEST_F (EditorKitLoading, RestoresFolderSamplesLocksAndViewsAndClearsTheMark)
{
    writeKit ("Drums", kitOfAllPads ({ 0, 3, 7 }));
    openPadView();
    // Randomizing marks the kit as edited, so the load below must also clear that mark.
    editor->randomizeButton.onClick();
    ASSERT_TRUE (editor->kitEdited);

    choose ("Drums");

    EXPECT_EQ (processor.sampleFolder, kitFolder);
    EXPECT_EQ (editor->loadSamplesLabel.getText(), "Kit Samples");

    for (int i = 0; i < numPads; ++i)
    {
        EXPECT_EQ (processor.padSamplePaths[i], kitSample (i).getFullPathName()) << "pad " << i;
        EXPECT_EQ (processor.padLocked[i], i == 0 || i == 3 || i == 7) << "pad " << i;
    }

    expectPadViewsShowTheProcessor();
    // Id 1 because Drums is the only kit in the selector.
    EXPECT_EQ (kitBar(), (KitBar { "Drums", "Drums", false, 1 }));
    EXPECT_EQ (editor->lockAllLabel.getText(), "Lock All");

    // Choosing it again while shown unmarked changes nothing; after a change it reloads.
    processor.padLocked[5] = true;
    choose ("Drums");
    EXPECT_TRUE (processor.padLocked[5]);

    // Going through the pad view marks the kit as edited, so choosing it again loads the file and
    // pad 5 is unlocked.
    editor->pads[5]->onLockToggled (true);
    ASSERT_EQ (editor->kitSelector.getText(), "Drums (Edited)");
    choose ("Drums");
    EXPECT_FALSE (processor.padLocked[5]);
    EXPECT_EQ (kitBar(), (KitBar { "Drums", "Drums", false, 1 }));
}

TEST_F (EditorKitLoading, MissingSamplesAreSkippedAndAMissingFolderIsIgnored)
{
    auto kit = kitOfAllPads ({ 1, 2 });
    // The folder and pad 2's file do not exist, and pad 4 names no sample.
    kit.folderPath = temp.getChild ("Moved away").getFullPathName();
    kit.pads[2].samplePath = temp.getChild ("Moved away/Snare.wav").getFullPathName();
    kit.pads[4].samplePath = {};
    writeKit ("Half there", kit);

    openPadView();
    const auto pad2Before = processor.padSamplePaths[2];
    const auto pad4Before = processor.padSamplePaths[4];

    choose ("Half there");

    EXPECT_EQ (processor.sampleFolder, oldFolder);
    EXPECT_EQ (editor->loadSamplesLabel.getText(), "Old");
    // A missing file or an empty path keeps the pad's old sample, while pad 2 still takes its lock
    // from the kit.
    EXPECT_EQ (processor.padSamplePaths[2], pad2Before);
    EXPECT_EQ (processor.padSamplePaths[4], pad4Before);
    EXPECT_TRUE (processor.padLocked[2]);
    EXPECT_EQ (processor.padSamplePaths[3], kitSample (3).getFullPathName());
    expectPadViewsShowTheProcessor();
    EXPECT_EQ (editor->currentKitName, "Half there");
    EXPECT_EQ (openDialog(), nullptr) << "missing files are not reported";
}

TEST_F (EditorKitLoading, WithRelinkingChosenInThePadsMenuMissingSamplesTakeTheirNamesakesAndTheNoticeCountsThem)
{
    const auto movedAway = temp.getChild ("Moved away");
    auto kit = kitOfAllPads();
    kit.folderPath = movedAway.getFullPathName();

    for (const int pad : { 2, 5 })
        kit.pads[static_cast<size_t> (pad)].samplePath = movedAway.getChildFile (kitSample (pad).getFileName()).getFullPathName();

    writeKit ("Moved", kit);
    openPadView();

    // Turning relinking on is written straight to the settings file next to the kits folder, and
    // the menu item shows a tick.
    editor->padMenu.handle (PadMenu::relinkItem);
    EXPECT_TRUE (processor.userSettings.relinksMissingSamples());
    EXPECT_TRUE (KitFolder::getKitsDirectory().getSiblingFile ("settings.json").existsAsFile());
    auto ticked = false;
    const auto menu = editor->padMenu.build();

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().text == "Relink missing samples")
            ticked = items.getItem().isTicked;

    EXPECT_TRUE (ticked);

    choose ("Moved");

    // The kit folder is missing, so the current Old folder is kept, and pads 2 and 5 take the Old
    // file with the same name instead of keeping their previous sample.
    for (const int pad : { 2, 5 })
        EXPECT_EQ (processor.padSamplePaths[pad], oldFolder.getChildFile (kitSample (pad).getFileName()).getFullPathName());

    EXPECT_EQ (processor.padSamplePaths[3], kitSample (3).getFullPathName());
    EXPECT_TRUE (editor->sampleCountLabel.isVisible());
    EXPECT_EQ (editor->sampleCountLabel.getText(), "2 samples relinked");
    expectPadViewsShowTheProcessor();

    // Chosen again, the setting is off for every instance: a load keeps today's behaviour.
    editor->padMenu.handle (PadMenu::relinkItem);
    // A fresh processor reads the settings file, so this checks that turning the option off was
    // saved too.
    EXPECT_FALSE (ValtorineAudioProcessor().userSettings.relinksMissingSamples());
}

TEST_F (EditorKitLoading, PadsBeyondAShortKitShowTheSamplesTheNewFolderGaveThem)
{
    auto kit = kitOfAllPads();
    // Only five pads are listed; the seven after them are filled from the kit's folder when that
    // folder is loaded.
    kit.pads.resize (5);
    writeKit ("Short", kit);
    openPadView();

    choose ("Short");

    ASSERT_EQ (processor.sampleFolder, kitFolder);

    for (int i = 5; i < numPads; ++i)
        EXPECT_TRUE (processor.padSamplePaths[i].startsWith (kitFolder.getFullPathName())) << "pad " << i;

    expectPadViewsShowTheProcessor();
}

//==============================================================================
// The save dialog

using EditorKitSaving = EditorKits;

TEST_F (EditorKitSaving, DialogProposesTheCurrentNameAndReturnSavesWhileEscapeCancels)
{
    openPadView();
    auto& dialog = openSaveDialog();

    EXPECT_EQ (messageOf (dialog), "Enter kit name:");
    EXPECT_EQ (dialog.getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (buttonsOf (dialog), juce::StringArray ("Save", "Cancel"));
    // With no kit loaded the proposed name is the selector's "untitled kit".
    EXPECT_EQ (dialog.getTextEditorContents ("kitName"), "untitled kit");

    typeName (dialog, "Escaped");
    pressKey (dialog, juce::KeyPress::escapeKey);
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_FALSE (kitFile ("Escaped").exists());
    EXPECT_EQ (kitBar(), (KitBar { "untitled kit", "untitled kit", false, 0 }));

    auto& second = openSaveDialog();
    typeName (second, "Returned");
    pressKey (second, juce::KeyPress::returnKey);
    EXPECT_EQ (openDialog(), nullptr);
    // The file holds exactly the JSON of the processor's captured state, byte for byte.
    EXPECT_EQ (rawBytes (kitFile ("Returned")), ProcessorKitBridge::capture (processor).toJson().toStdString());
    EXPECT_EQ (kitBar(), (KitBar { "Returned", "Returned", false, 1 }));

    // The proposal is the current kit's plain name, also while the mark is shown.
    editor->randomizeButton.onClick();
    ASSERT_EQ (editor->kitSelector.getText(), "Returned (Edited)");
    auto& third = openSaveDialog();
    EXPECT_EQ (third.getTextEditorContents ("kitName"), "Returned");
    press ("Cancel");
    // Cancel leaves the marked name shown and no item selected.
    EXPECT_EQ (kitBar(), (KitBar { "Returned", "Returned (Edited)", true, 0 }));
}

TEST_F (EditorKitSaving, EmptyNameSavesNothingAndSpacesAroundANameAreKept)
{
    openPadView();
    editor->randomizeButton.onClick();
    const auto before = kitBar();

    // Typing an empty name and saving closes the dialog without a message, a file or any change to
    // the bar.
    typeName (openSaveDialog(), "");
    press ("Save");
    EXPECT_EQ (openDialog(), nullptr) << "an empty name is refused silently";
    EXPECT_TRUE (everythingBelow (KitFolder::getKitsDirectory()).isEmpty());
    EXPECT_EQ (kitBar(), before);

    saveAs ("Foo");
    typeName (openSaveDialog(), " Foo ");
    press ("Save");
    // Names are not trimmed, so " Foo " is a new kit and no overwrite question comes.
    EXPECT_EQ (openDialog(), nullptr) << "\" Foo \" is not Foo, so nothing is overwritten";

    EXPECT_TRUE (kitFile (" Foo ").existsAsFile());
    EXPECT_TRUE (kitFile ("Foo").existsAsFile());
    EXPECT_EQ (editor->currentKitName, " Foo ");
    EXPECT_EQ (editor->kitSelector.getText(), " Foo ");
    EXPECT_GT (editor->kitSelector.getSelectedId(), 0);
    EXPECT_EQ (selectorItems().size(), 2u);
}

TEST_F (EditorKitSaving, AnExistingKitIsReplacedOnlyAfterOverwriteIsChosen)
{
    writeKit ("Foo", kitOfAllPads ({ 0 }));
    const auto original = rawBytes (kitFile ("Foo"));
    openPadView();
    choose ("Foo");
    editor->pads[6]->onLockToggled (true);
    // Locking pad 6 through its view marks Foo as edited, and the save below must clear that mark.
    const auto marked = kitBar();
    ASSERT_EQ (marked, (KitBar { "Foo", "Foo (Edited)", true, 0 }));

    auto& dialog = openSaveDialog();
    EXPECT_EQ (dialog.getTextEditorContents ("kitName"), "Foo");
    press ("Save");

    auto* question = openDialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Overwrite Kit");
    EXPECT_EQ (messageOf (*question), "A kit named \"Foo\" already exists. Do you want to overwrite it?");
    EXPECT_EQ (buttonsOf (*question), juce::StringArray ("Overwrite", "Cancel"));
    EXPECT_EQ (question->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    press ("Cancel");

    // Cancelling the question keeps both the file bytes and the marked bar.
    EXPECT_EQ (rawBytes (kitFile ("Foo")), original);
    EXPECT_EQ (kitBar(), marked);

    openSaveDialog();
    press ("Save");
    press ("Overwrite");

    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_NE (rawBytes (kitFile ("Foo")), original);
    // The overwritten file now holds the lock set on pad 6.
    EXPECT_TRUE (KitFolder::loadKit ("Foo").kit.pads[6].locked);
    EXPECT_EQ (kitBar(), (KitBar { "Foo", "Foo", false, 1 }));
    // Overwriting replaces the kit in the selector instead of adding a second item.
    EXPECT_EQ (selectorItems().size(), 1u);
}

TEST_F (EditorKitSaving, TheSavedKitIsLoadedBackFromItsFileOnce)
{
    /** Hears the selector's change notifications just before the editor's handler does, and
        changes the saved file at the first, so what the handler loads shows where it came from. */
    struct ChangeWatcher : juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override
        {
            if (++notifications == 1)
                rewrite();
        }

        std::function<void()> rewrite;
        int notifications = 0;
    };

    openPadView();
    ChangeWatcher watcher;
    // Foo is rewritten with only pad 9 locked at the first notification, so a locked pad 9
    // afterwards shows that the save's load read the file.
    watcher.rewrite = [this] { writeKit ("Foo", kitOfAllPads ({ 9 })); };
    editor->kitSelector.addListener (&watcher);

    saveAs ("Foo");
    EditorTest::dispatchPendingMessages();

    // One notification means the save selected its new item exactly once.
    EXPECT_EQ (watcher.notifications, 1);
    EXPECT_TRUE (processor.padLocked[9]) << "the kit was loaded back from its file";
    EXPECT_EQ (processor.sampleFolder, kitFolder);
    EXPECT_EQ (kitBar(), (KitBar { "Foo", "Foo", false, 1 }));

    editor->kitSelector.removeListener (&watcher);
}

//==============================================================================
// Deleting

using EditorKitDeleting = EditorKits;

TEST_F (EditorKitDeleting, AsksAboutTheCurrentKitAndDeletesItOnlyWhenConfirmed)
{
    writeKit ("Foo", kitOfAllPads ({ 4 }));
    writeKit ("Bar", kitOfAllPads());
    openPadView();
    choose ("Foo");
    editor->randomizeButton.onClick();
    // The kit is current and marked as edited; cancelling the question must leave both.
    const auto marked = kitBar();

    editor->deleteKitButton.onClick();
    auto* question = openDialog();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Delete Kit");
    EXPECT_EQ (messageOf (*question), "Are you sure you want to delete \"Foo\"? This cannot be undone.");
    EXPECT_EQ (buttonsOf (*question), juce::StringArray ("Delete", "Cancel"));
    EXPECT_EQ (question->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    press ("Cancel");

    EXPECT_TRUE (kitFile ("Foo").existsAsFile());
    EXPECT_EQ (kitBar(), marked);

    const auto samplesBefore = samplePaths();
    editor->deleteKitButton.onClick();
    press ("Delete");

    // The file is gone, the bar is back to untitled, and only Bar is listed.
    EXPECT_FALSE (kitFile ("Foo").exists());
    EXPECT_EQ (kitBar(), (KitBar { "untitled kit", "untitled kit", false, 0 }));
    ASSERT_EQ (selectorItems().size(), 1u);
    EXPECT_EQ (selectorItems()[0].second, "Bar");
    // Deleting a kit does not unload it: the pads keep their samples and pad 4 its lock.
    EXPECT_EQ (samplePaths(), samplesBefore);
    EXPECT_TRUE (processor.padLocked[4]);
}

TEST_F (EditorKitDeleting, AKitWithoutAFileIsNotOffered)
{
    writeKit ("Foo", kitOfAllPads());
    openPadView();

    editor->deleteKitButton.onClick();
    // With the untitled kit current there is no file to delete, so no question opens.
    EXPECT_EQ (openDialog(), nullptr) << "untitled kit";

    choose ("Foo");
    // Removed behind the editor's back after the kit was loaded; the bin button then checks for
    // the file and offers nothing.
    ASSERT_TRUE (kitFile ("Foo").deleteFile());
    editor->deleteKitButton.onClick();
    EXPECT_EQ (openDialog(), nullptr) << "removed by another program";
    EXPECT_EQ (editor->currentKitName, "Foo");
}

TEST_F (EditorKitDeleting, AFileRemovedWhileTheQuestionWasOpenCountsAsDeleted)
{
    writeKit ("Foo", kitOfAllPads());
    openPadView();
    choose ("Foo");

    editor->deleteKitButton.onClick();
    // The file disappears while the question waits for an answer, and Delete then still counts as
    // success, with no error box.
    ASSERT_TRUE (kitFile ("Foo").deleteFile());
    press ("Delete");

    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_EQ (kitBar(), (KitBar { "untitled kit", "untitled kit", false, 0 }));
    EXPECT_TRUE (selectorItems().empty());
}

//==============================================================================
// Kit names

using EditorKitNames = EditorKits;

TEST_F (EditorKitNames, NamesWithPathSeparatorsAreRefusedWithAMessageAndWriteNothing)
{
    writeKit ("Foo", kitOfAllPads());
    openPadView();
    choose ("Foo");
    editor->randomizeButton.onClick();
    const auto before = kitBar();
    // The whole HOME tree, so that any file written anywhere below it by a refused save would show
    // up.
    const auto filesBefore = everythingBelow (home.getFolder());

    // Each name holds a slash, a backslash or a colon, including ones that would leave the kits
    // folder or form an absolute path.
    for (const auto* name : { "a/b", "../Outside", "/tmp/evil", "back\\slash", "C:drive", "Foo/" })
    {
        SCOPED_TRACE (name);
        typeName (openSaveDialog(), name);
        press ("Save");
        expectProblemAndDismiss ("Save Kit", "A kit name cannot contain any of these characters: / \\ :");

        EXPECT_EQ (everythingBelow (home.getFolder()), filesBefore);
        EXPECT_EQ (kitBar(), before);
    }
}

TEST_F (EditorKitNames, UnusualNamesAreSavedInTheKitsFolderAndListedAsTyped)
{
    openPadView();

    // None of these contain a refused character, so each is saved as typed, including names of
    // only dots or spaces.
    for (const auto* name : { "..", ".", "~", "Quote \" mark", "Ends in.json", "  ", "Ünïcödé ✓" })
    {
        const auto typed = utf8 (name);
        SCOPED_TRACE (typed);
        saveAs (typed);

        EXPECT_EQ (openDialog(), nullptr);
        EXPECT_EQ (editor->currentKitName, typed);
        EXPECT_EQ (editor->kitSelector.getText(), typed);
        EXPECT_GT (editor->kitSelector.getSelectedId(), 0);
        // Each name resolves to a file directly inside the kits folder, never a parent or a
        // subfolder.
        EXPECT_EQ (KitFolder::resolveKitName (typed).file.getParentDirectory(), KitFolder::getKitsDirectory());
    }

    EXPECT_EQ (selectorItems().size(), 7u);
    // Eight entries: the kits folder plus one file for each of the seven names, so no other file
    // is written below it.
    EXPECT_EQ (everythingBelow (home.getFolder().getChildFile (".config/Tarnwick/Norvik")).size(), 8)
        << "the kits folder and its seven files, nothing else";
}

//==============================================================================
// Failures that must not look like success

using EditorKitFailures = EditorKits;

TEST_F (EditorKitFailures, ASaveThatCannotWriteSaysSoAndChangesNothing)
{
    writeKit ("Foo", kitOfAllPads());
    openPadView();
    choose ("Foo");
    editor->randomizeButton.onClick();
    // A non-empty folder takes the path Taken.json would need, so the save cannot write it.
    ASSERT_TRUE (kitFile ("Taken").createDirectory());
    ASSERT_TRUE (kitFile ("Taken").getChildFile ("inside.txt").replaceWithText ("x"));
    const auto before = kitBar();
    const auto itemsBefore = selectorItems();

    typeName (openSaveDialog(), "Taken");
    press ("Save");
    // The failure is reported directly, with no overwrite question before it.
    expectProblemAndDismiss ("Save Kit", "Could not save kit \"Taken\"");

    EXPECT_EQ (kitBar(), before);
    EXPECT_EQ (selectorItems(), itemsBefore);
    EXPECT_TRUE (kitFile ("Taken").isDirectory());
}

TEST_F (EditorKitFailures, ADeleteThatFailsSaysSoAndChangesNothing)
{
    writeKit ("Foo", kitOfAllPads());
    openPadView();
    choose ("Foo");
    editor->randomizeButton.onClick();
    const auto before = kitBar();

    // The file turns into a folder while the question is open, so deleting the kit fails.
    editor->deleteKitButton.onClick();
    // A non-empty folder now has the kit file's path, so the delete cannot remove it.
    ASSERT_TRUE (kitFile ("Foo").deleteFile());
    ASSERT_TRUE (kitFile ("Foo").createDirectory());
    ASSERT_TRUE (kitFile ("Foo").getChildFile ("inside.txt").replaceWithText ("x"));
    press ("Delete");
    expectProblemAndDismiss ("Delete Kit", "Could not delete kit \"Foo\"");

    EXPECT_EQ (kitBar(), before);
    EXPECT_TRUE (kitFile ("Foo").isDirectory());
}

TEST_F (EditorKitFailures, AKitThatCannotBeReadOrIsNoObjectSaysSoAndChangesNothing)
{
    writeKit ("Foo", kitOfAllPads ({ 1 }));
    writeKit ("Broken", kitOfAllPads());
    writeKit ("Array", kitOfAllPads());
    // Broken is cut off mid-array, and Array is valid JSON but not an object.
    ASSERT_TRUE (kitFile ("Broken").replaceWithText ("{ \"samples\": ["));
    ASSERT_TRUE (kitFile ("Array").replaceWithText ("[]"));
    // A single-quoted string the parser reads, then nesting far past what its recursion survives.
    writeKit ("Quoted", kitOfAllPads());
    // The closing brackets never come, so the text has to fail to parse without the parser running
    // out of stack.
    ASSERT_TRUE (kitFile ("Quoted").replaceWithText ("['\"', " + juce::String::repeatedString ("[", 200000)));
    ASSERT_TRUE (makeUnreadableFile (kitFile ("Locked")));

    openPadView();
    choose ("Foo");
    editor->randomizeButton.onClick();
    const auto before = kitBar();
    const auto samplesBefore = samplePaths();

    for (const auto* name : { "Broken", "Array", "Quoted", "Locked" })
    {
        SCOPED_TRACE (name);
        choose (name);
        // Each failure shows one warning box, leaves the kit bar as it was and loads no sample.
        expectProblemAndDismiss ("Load Kit", "Could not load kit \"" + juce::String (name) + "\"");

        EXPECT_EQ (kitBar(), before);
        EXPECT_EQ (samplePaths(), samplesBefore);
    }

    // The delete button still acts on the kit last loaded.
    editor->deleteKitButton.onClick();
    ASSERT_NE (openDialog(), nullptr);
    // The last kit that did load is still the one the bin button asks about.
    EXPECT_TRUE (messageOf (*openDialog()).contains ("\"Foo\""));
    press ("Cancel");
}

TEST_F (EditorKitFailures, AKitThatVanishedAfterListingIsSkippedSilently)
{
    writeKit ("Foo", kitOfAllPads ({ 1 }));
    writeKit ("Gone", kitOfAllPads());
    openPadView();
    choose ("Foo");
    // The file is removed after the selector listed it, so choosing it finds no file.
    ASSERT_TRUE (kitFile ("Gone").deleteFile());
    const auto samplesBefore = samplePaths();

    choose ("Gone");

    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_EQ (editor->currentKitName, "Foo");
    EXPECT_FALSE (editor->kitEdited);
    // The selector shows the chosen name while the current kit stays Foo and unmarked, with no
    // message.
    EXPECT_EQ (editor->kitSelector.getText(), "Gone");
    EXPECT_EQ (samplePaths(), samplesBefore);
}

//==============================================================================
// Dialogs whose window was closed

using EditorKitOrphanedDialogs = EditorKits;

TEST_F (EditorKitOrphanedDialogs, AnsweringAfterTheWindowClosedChangesNothing)
{
    struct Case
    {
        const char* what;
        // Leaves a dialog open whose accept button would write or delete Foo or write Late.
        std::function<void()> open; // leaves the dialog to be answered open
        const char* accept;
    };

    const Case cases[] = {
        { "save dialog", [this] { typeName (openSaveDialog(), "Late"); }, "Save" },
        { "overwrite question", [this] { openSaveDialog(); press ("Save"); }, "Overwrite" },
        { "delete question", [this] { editor->deleteKitButton.onClick(); }, "Delete" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeKit ("Foo", kitOfAllPads ({ 2 }));
        const auto kitBefore = rawBytes (kitFile ("Foo"));
        openPadView();
        choose ("Foo");
        // Set directly so that a late save would write a kit different from the one on disk.
        processor.padLocked[7] = true;

        c.open();
        ASSERT_NE (openDialog(), nullptr);
        // The editor is destroyed while its dialog is still open and then the dialog is answered;
        // neither kit file may change.
        editor.reset();
        press (c.accept);

        EXPECT_EQ (openDialog(), nullptr);
        EXPECT_EQ (rawBytes (kitFile ("Foo")), kitBefore);
        EXPECT_FALSE (kitFile ("Late").exists());
    }
}

// The pad view's "Pads" menu, driven through the same build and handle calls the popup uses:
// GM kit, roles and their tags on the pads, Similar sound, Never pick, corrections and rescan.
#include "EditorTestSupport.h"

using EditorTest::EditorFixture;

namespace
{
/** The item of menu whose text is text, or nullptr. */
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    // Searches only the given menu's own items; a submenu is searched by calling this again on it.
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().text == text)
            return &items.getItem();

    return nullptr;
}

/** The ticked items' texts. */
juce::StringArray tickedItems (const juce::PopupMenu& menu)
{
    juce::StringArray ticked;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().isTicked)
            ticked.add (items.getItem().text);

    return ticked;
}

class EditorPadMenu : public EditorFixture
{
protected:
    /** A folder the name categoriser sorts: kicks, snares, hats; no toms. */
    void openOnDrums()
    {
        // Fourteen files for twelve pads, four of them kicks.
        folder = temp.getChild ("drums");
        // No two names share their first eight characters, so no pad's tag adds the end of its
        // name to tell it from another (PadCategoryTag::setApart).
        EditorTest::writeSamples (folder, { "Kick 1.wav", "Kick 2.wav", "Kick 3.wav", "Snare 1.wav", "Snare 2.wav",
                                            "Closed Hat 1.wav", "Hat Closed 2.wav", "Open Hat 1.wav", "Clap 1.wav",
                                            "Ride 1.wav", "Crash 1.wav", "Rimshot 1.wav", "Shaker 1.wav", "Kick 4.wav" });
        openEditor().loadFolderAndShowUI (folder);
        // Waits for the analyser so every file's category is known before a test reads it.
        processor.libraryAnalyser.waitUntilIdle();
    }

    const juce::PopupMenu* padSubMenu (const juce::PopupMenu& menu, int pad)
    {
        // A pad's entry is found by its shown text, note plus sample name, so the lookup follows
        // whichever sample the pad holds now.
        const auto* entry = findItem (menu, PadMenu::padEntryText (pad, processor.padSampleNames[pad]));
        return entry != nullptr ? entry->subMenu.get() : nullptr;
    }

    juce::StringArray padPaths() const
    {
        // Copies numPads paths, giving a snapshot for before-and-after comparisons.
        return juce::StringArray (processor.padSamplePaths, ValtorineAudioProcessor::numPads);
    }

    juce::File configFile (const char* name) const
    {
        // The config files live under the fixture's home folder.
        return home.getChild (".config/Tarnwick/Norvik").getChildFile (name);
    }

    juce::File folder;
};
} // namespace

TEST_F (EditorPadMenu, ListsEveryPadByNoteAndSampleAndTicksTheModeAndRoles)
{
    openOnDrums();
    // Only pad 2 gets a role, so its Role submenu must tick "snare" while every other pad's ticks
    // "any".
    processor.setPadRole (2, DrumCategory::snare);
    const auto menu = editor->padMenu.build();

    const auto* gmKit = findItem (menu, "GM kit");
    ASSERT_NE (gmKit, nullptr);
    EXPECT_FALSE (gmKit->isTicked);
    EXPECT_NE (findItem (menu, "Clear never-pick list"), nullptr);
    EXPECT_NE (findItem (menu, "Rescan folder"), nullptr);
    // Note names fill two characters before the separating space: "C" gets two spaces before the
    // name, "C#" one.
    EXPECT_EQ (PadMenu::padEntryText (0, "Kick 01"), "C  Kick 01");
    EXPECT_EQ (PadMenu::padEntryText (1, "Kick 01"), "C# Kick 01");

    for (int pad = 0; pad < PluginEditor::numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        const auto* sub = padSubMenu (menu, pad);
        ASSERT_NE (sub, nullptr);

        for (const auto* text : { "Similar sound", "Never pick this file" })
            EXPECT_NE (findItem (*sub, text), nullptr) << text;

        const auto* roles = findItem (*sub, "Role");
        ASSERT_NE (roles, nullptr);
        ASSERT_NE (roles->subMenu, nullptr);
        // The Role submenu holds "any" plus one item per category; the correction submenu below
        // holds the categories alone.
        EXPECT_EQ (roles->subMenu->getNumItems(), 1 + DrumCategories::count);
        EXPECT_EQ (tickedItems (*roles->subMenu), juce::StringArray (pad == 2 ? "snare" : "any"));

        // The file's category as the library named it.
        const auto* correction = findItem (*sub, "This file is a ...");
        ASSERT_NE (correction, nullptr);
        ASSERT_NE (correction->subMenu, nullptr);
        EXPECT_EQ (correction->subMenu->getNumItems(), DrumCategories::count);
        // The ticked correction is the name of the category the processor reports for the pad's
        // current file.
        EXPECT_EQ (tickedItems (*correction->subMenu),
                   juce::StringArray (PadRoles::readableName (*processor.categoryOf (processor.padSamplePaths[pad]))));
    }

    processor.setGmKitMode (true);
    EXPECT_TRUE (findItem (editor->padMenu.build(), "GM kit")->isTicked);
}

TEST_F (EditorPadMenu, GmKitItemRollsThePadsOutsideTheirRolesAsOneStepAndTagsThePads)
{
    openOnDrums();
    // Pad 0 locked on a snare: the mode leaves it, and says it is no kick.
    ASSERT_TRUE (processor.loadSampleFromFile (0, folder.getChildFile ("Snare 1.wav")));
    // Pressing at the padlock area's corner locks pad 0 with a snare on it.
    EditorTest::pressAt (*editor->pads[0], editor->pads[0]->lockArea.getPosition());
    ASSERT_TRUE (processor.padLocked[0]);
    const auto before = padPaths();

    // Turning the mode on gives each pad its role, pad 0 kick and pad 11 ride among them, and
    // re-rolls the unlocked pads.
    editor->padMenu.handle (PadMenu::gmKitItem);

    EXPECT_TRUE (processor.isGmKitMode());
    EXPECT_EQ (processor.padRoles[0], DrumCategory::kick);
    EXPECT_EQ (processor.padRoles[11], DrumCategory::ride);
    EXPECT_EQ (processor.padSamplePaths[0], before[0]);
    // The locked pad keeps its snare, and its tag reads "not kick" to show the mismatch.
    EXPECT_EQ (editor->pads[0]->getRoleTagText(), "not kick");

    // Every unlocked pad now holds a file of its role, or says its role found none (no toms here).
    for (int pad = 1; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        const auto category = processor.categoryOf (processor.padSamplePaths[pad]);
        EXPECT_TRUE (category == processor.padRoles[pad] || processor.padRoleFellBack[pad]) << processor.padSamplePaths[pad];
        EXPECT_EQ (editor->pads[pad]->getRoleTagText(), PadRoles::readableName (processor.padRoles[pad]) + (processor.padRoleFellBack[pad] ? "?" : ""));
    }

    // Bit n is set when pad n's role found no file.
    std::uint32_t fellBack = 0;
    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        fellBack |= processor.padRoleFellBack[pad] ? 1u << pad : 0u;

    // padsOutsideTheirRoles is a bitmask; with the fall-backs masked off only bit 0 may remain,
    // the locked snare on the kick pad.
    EXPECT_EQ (processor.padsOutsideTheirRoles() & ~fellBack, 1u) << "only the locked pad, besides roles the folder has no file of";
    EXPECT_NE (padPaths(), before);

    // The mode and the roll it made are one step.
    editor->undoStep();
    EXPECT_FALSE (processor.isGmKitMode());
    EXPECT_EQ (padPaths(), before);
    EXPECT_EQ (editor->pads[0]->getRoleTagText(), "snare") << "without a role a pad shows what its file is";
    editor->redoStep();
    EXPECT_TRUE (processor.isGmKitMode());

    // Randomize now picks by role.
    editor->randomizeButton.triggerClick();
    EditorTest::dispatchPendingMessages();
    // With the mode back on, pad 2's re-roll must land on a snare file.
    EXPECT_TRUE (processor.padSampleNames[2].startsWith ("Snare")) << processor.padSampleNames[2];

    // Handling the item again turns the mode off and clears the roles, so pad 0's tag falls back
    // to its file's category, snare.
    editor->padMenu.handle (PadMenu::gmKitItem);
    EXPECT_FALSE (processor.isGmKitMode());
    EXPECT_FALSE (processor.padRoles[0].has_value());
    EXPECT_EQ (editor->pads[0]->getRoleTagText(), "snare");
}

TEST_F (EditorPadMenu, RoleTagIsDrawnInsideThePadAndMarksAFallBack)
{
    openOnDrums();
    auto& pad = *editor->pads[4];
    // The pad is rendered before and after the role is set, for a pixel-by-pixel comparison.
    const auto untagged = EditorTest::render (pad);

    editor->padMenu.handle (PadMenu::roleItem (4, DrumCategory::snare));
    EXPECT_EQ (processor.padRoles[4], DrumCategory::snare);
    EXPECT_EQ (pad.getRoleTagText(), "snare");

    const auto tagged = EditorTest::render (pad);
    int changedInTag = 0, changedElsewhere = 0;

    // Each changed pixel is counted inside or outside roleTagArea; only the tag's area may change.
    for (int y = 0; y < pad.getHeight(); ++y)
        for (int x = 0; x < pad.getWidth(); ++x)
            if (untagged.getPixelAt (x, y) != tagged.getPixelAt (x, y))
                ++(pad.roleTagArea.contains (x, y) ? changedInTag : changedElsewhere);

    EXPECT_GT (changedInTag, 0);
    EXPECT_EQ (changedElsewhere, 0) << "the name, note and padlock stay where they were";
    EXPECT_FALSE (pad.roleTagArea.intersects (pad.lockArea));

    // No toms in the folder: the pick falls back to every file and the tag says so.
    editor->padMenu.handle (PadMenu::roleItem (4, DrumCategory::tom));
    editor->randomizeButton.triggerClick();
    EditorTest::dispatchPendingMessages();
    EXPECT_TRUE (processor.padRoleFellBack[4]);
    EXPECT_EQ (pad.getRoleTagText(), "tom?");

    // Without a role, the pad shows what its file is.
    editor->padMenu.handle (PadMenu::roleItem (4, std::nullopt));
    EXPECT_FALSE (processor.padRoles[4].has_value());
    EXPECT_EQ (pad.getRoleTagText(), PadRoles::readableName (processor.categoryOf (processor.padSamplePaths[4])));
}

TEST_F (EditorPadMenu, SimilarSoundMovesThePadToAFileNoOtherPadHolds)
{
    openOnDrums();

    // Pad 0 holds a kick, pad 11 another, the other pads everything but kicks.
    int pad = 1;

    // Loads the ten files that are not kicks onto pads 1 to 10 in turn.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.wav"))
    {
        if (! file.getFileName().startsWith ("Kick"))
        {
            ASSERT_TRUE (processor.loadSampleFromFile (pad++, file));
        }
    }

    // pad reaches 11 only if exactly ten such files were loaded.
    ASSERT_EQ (pad, 11);
    ASSERT_TRUE (processor.loadSampleFromFile (0, folder.getChildFile ("Kick 1.wav")));
    ASSERT_TRUE (processor.loadSampleFromFile (11, folder.getChildFile ("Kick 4.wav")));
    processor.setPadRole (0, DrumCategory::kick);

    // With Kick 4 held by pad 11, each step must move pad 0 to a different kick and never onto
    // Kick 4, three times over.
    for (int step = 0; step < 3; ++step)
    {
        SCOPED_TRACE (step);
        const auto before = processor.padSamplePaths[0];
        editor->padMenu.handle (PadMenu::similarSoundItem (0));
        const auto after = processor.padSamplePaths[0];
        EXPECT_NE (after, before);
        EXPECT_TRUE (juce::File (after).getFileName().startsWith ("Kick")) << after;

        for (int other = 1; other < PluginEditor::numPads; ++other)
            EXPECT_NE (processor.padSamplePaths[other], after) << "pad " << other;

        EXPECT_EQ (editor->pads[0]->sampleName, processor.padSampleNames[0]);
    }
}

TEST_F (EditorPadMenu, NeverPickIsStoredBesideTheKitsAndKeepsTheFileFromAnotherInstance)
{
    openOnDrums();
    const auto dropped = processor.padSamplePaths[5];

    // Drops the file from pad 5, loads another and writes the file's name into never-pick.json.
    editor->padMenu.handle (PadMenu::neverPickItem (5));

    EXPECT_NE (processor.padSamplePaths[5], dropped);
    EXPECT_EQ (editor->pads[5]->sampleName, processor.padSampleNames[5]);
    ASSERT_TRUE (configFile ("never-pick.json").existsAsFile());
    EXPECT_TRUE (configFile ("never-pick.json").loadFileAsString().contains (juce::File (dropped).getFileName()));

    // A second processor on the same folder makes 120 random loads and must never pick the dropped
    // file.
    ValtorineAudioProcessor other;
    other.prepareToPlay (48000.0, 512);
    other.setSampleFolder (folder);

    for (int round = 0; round < 10; ++round)
        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        {
            other.loadRandomSample (pad);
            ASSERT_NE (other.padSamplePaths[pad], dropped);
        }

    // Clearing removes the name from the file and from both processors' lists, the second instance
    // included.
    editor->padMenu.handle (PadMenu::clearNeverPickItem);
    EXPECT_FALSE (configFile ("never-pick.json").loadFileAsString().contains (juce::File (dropped).getFileName()));
    EXPECT_FALSE (processor.neverPickList.contains (dropped));
    EXPECT_FALSE (other.neverPickList.contains (dropped));
}

TEST_F (EditorPadMenu, CorrectionOverridesTheCategoryAndPersists)
{
    openOnDrums();
    const auto path = processor.padSamplePaths[3];
    // Chooses a category other than the current one: perc, unless the file is already perc, then
    // other.
    const auto corrected = processor.categoryOf (path) == DrumCategory::perc ? DrumCategory::other : DrumCategory::perc;

    editor->padMenu.handle (PadMenu::correctionItem (3, corrected));

    EXPECT_EQ (processor.categoryOf (path), corrected);
    const auto menu = editor->padMenu.build();
    const auto* padEntry = padSubMenu (menu, 3);
    ASSERT_NE (padEntry, nullptr);
    const auto* correctionMenu = findItem (*padEntry, "This file is a ...");
    ASSERT_NE (correctionMenu, nullptr);
    EXPECT_EQ (tickedItems (*correctionMenu->subMenu), juce::StringArray (PadRoles::readableName (corrected)));
    ASSERT_TRUE (configFile ("corrections.json").existsAsFile());

    // The sample index may be rebuilt; the correction is the user's and stays.
    ValtorineAudioProcessor later;
    EXPECT_EQ (later.categoryOf (path), corrected);
}

TEST_F (EditorPadMenu, RescanFindsNewFilesAndKeepsThePads)
{
    openOnDrums();
    const auto before = padPaths();
    const auto filesBefore = processor.sampleFiles.size();
    // Adds a new file after the first scan.
    EditorTest::writeSamples (folder, { "Kick 9.wav" });

    // Rescan must add the new file and categorise it as a kick while every pad keeps its file.
    editor->padMenu.handle (PadMenu::rescanItem);
    processor.libraryAnalyser.waitUntilIdle();

    EXPECT_EQ (processor.sampleFiles.size(), filesBefore + 1);
    EXPECT_EQ (padPaths(), before);
    EXPECT_TRUE (processor.categoryOf (folder.getChildFile ("Kick 9.wav").getFullPathName()) == DrumCategory::kick);
}

TEST_F (EditorPadMenu, IdsOutsideTheMenuDoNothing)
{
    openOnDrums();
    const auto before = padPaths();

    // Ids 0, 4, 999, similar sound for pad numPads (one past the last pad) and 1099 must change
    // neither a pad nor the mode.
    for (const auto id : { 0, 4, 999, PadMenu::similarSoundItem (PluginEditor::numPads), 1000 + 99 })
        editor->padMenu.handle (id);

    EXPECT_EQ (padPaths(), before);
    EXPECT_FALSE (processor.isGmKitMode());
}

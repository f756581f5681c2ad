/*
 * Checks the editor's layout as the fixture opens it from a prepared processor: which children are
 * visible on the welcome screen and on the pad view, each child's and pad's fixed bounds, the
 * labels' type, colours and texts, the image buttons' pictures and cursors, and how the lock-all
 * control starts. The two helper sets are compared whole against EditorTest::visibleChildren, so
 * one extra or one missing visible child fails the check. Tests that open more than one editor
 * reset the fixture's editor at the end of each round, after setting the processor state that the
 * next openEditor reads.
 */
#include "EditorTestSupport.h"

using EditorTest::EditorFixture;

namespace
{
// The children shown while no folder is loaded. sampleCountLabel appears here and in the pad-view
// set, so it is visible in both states.
std::set<juce::Component*> welcomeScreenChildren (PluginEditor& e)
{
    return { &e.welcomeDropZoneButton, &e.welcomeTitleLabel, &e.welcomeSubfoldersLabel, &e.welcomeFormatsLabel,
             &e.sampleCountLabel };
}

std::set<juce::Component*> padViewChildren (PluginEditor& e)
{
    // Every child the pad view shows. The pads are added from e.pads below, so the set follows
    // PluginEditor::numPads rather than a fixed list.
    std::set<juce::Component*> children { &e.loadSamplesButton, &e.loadSamplesLabel, &e.randomizeButton,
                                          &e.randomizeLabel, &e.lockAllButton, &e.lockAllLabel, &e.versionLabel,
                                          &e.headerRightLabel, &e.kitSelector, &e.saveKitButton, &e.deleteKitButton,
                                          &e.sampleCountLabel, &e.undoButton, &e.redoButton, &e.padMenuButton,
                                          &e.mixerButton, &e.togetherControl, &e.togetherHint, &e.packLabel,
                                          &e.grooveBar };

    for (auto& pad : e.pads)
        children.insert (pad.get());

    return children;
}
} // namespace

using EditorLayout = EditorFixture;

TEST_F (EditorLayout, OpensOnTheWelcomeScreenWithoutAFolder)
{
    // A lock set on the processor before the editor exists must still reach pad 2, even though the
    // pads are hidden on this screen.
    processor.padLocked[2] = true;
    auto& e = openEditor();

    EXPECT_EQ (EditorTest::visibleChildren (e), welcomeScreenChildren (e));

    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_NE (e.pads[i], nullptr);
        // Hidden pads are still parented to the editor on the welcome screen.
        EXPECT_EQ (e.pads[i]->getParentComponent(), &e);
        EXPECT_EQ (e.pads[i]->isLocked(), i == 2);
        EXPECT_TRUE (e.pads[i]->sampleName.isEmpty());
    }

    EXPECT_TRUE (e.sampleCountLabel.getText().isEmpty());
}

TEST_F (EditorLayout, OpensOnThePadViewWithTheFolderItsPadsAndLocks)
{
    // Fourteen samples under Drums/808 are enough to give every pad a name, so each name checked
    // below must be non-empty.
    processor.setSampleFolder (makeSampleFolder ("Drums/808", 14));
    processor.padLocked[7] = true;
    auto& e = openEditor();

    EXPECT_EQ (EditorTest::visibleChildren (e), padViewChildren (e));
    // The caption takes the folder's last path component: "808" from "Drums/808".
    EXPECT_EQ (e.loadSamplesLabel.getText(), "808");

    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FALSE (processor.padSampleNames[i].isEmpty());
        EXPECT_EQ (e.pads[i]->sampleName, processor.padSampleNames[i]);
        EXPECT_EQ (e.pads[i]->isLocked(), i == 7);
    }
}

TEST_F (EditorLayout, RecordedFolderThatVanishedKeepsTheLoadSamplesCaption)
{
    // folderLoaded is set with a folder that does not exist. The pad view still opens and the
    // recorded pad name survives, but the caption falls back to "Load Samples".
    processor.folderLoaded = true;
    processor.sampleFolder = temp.getChild ("moved away");
    processor.padSampleNames[0] = "Kick";
    auto& e = openEditor();

    EXPECT_EQ (EditorTest::visibleChildren (e), padViewChildren (e));
    EXPECT_EQ (e.loadSamplesLabel.getText(), "Load Samples");
    EXPECT_EQ (e.pads[0]->sampleName, "Kick");
}

TEST_F (EditorLayout, EveryChildHasItsFixedBoundsInBothStates)
{
    // One table serves both states, so welcome and pad-view children keep the same bounds whether
    // they are shown or hidden.
    for (const auto folderLoaded : { false, true })
    {
        SCOPED_TRACE (folderLoaded ? "pad view" : "welcome screen");
        processor.folderLoaded = folderLoaded;
        auto& e = openEditor();

        EXPECT_EQ (e.getWidth(), 1088);
        EXPECT_EQ (e.getHeight(), 800);
        EXPECT_FALSE (e.isResizable());

        // The pads form a 4-wide grid of 192-pixel squares on a 224-pixel pitch from (160, 96).
        // Pad 5 is in column 1, row 1, so x = 160 + 224 = 384 and y = 96 + 224 = 320.
        for (int i = 0; i < PluginEditor::numPads; ++i)
            EXPECT_EQ (e.pads[i]->getBounds(), juce::Rectangle<int> (160 + 224 * (i % 4), 96 + 224 * (i / 4), 192, 192)) << "pad " << i;

        struct Case { const char* what; juce::Component& child; juce::Rectangle<int> bounds; };
        const Case cases[] = {
            { "loadSamplesButton", e.loadSamplesButton, { 64, 176, 32, 32 } },
            { "loadSamplesLabel", e.loadSamplesLabel, { 30, 212, 100, 20 } },
            { "randomizeButton", e.randomizeButton, { 64, 398, 32, 37 } },
            { "randomizeLabel", e.randomizeLabel, { 30, 439, 100, 20 } },
            { "lockAllButton", e.lockAllButton, { 64, 619, 32, 43 } },
            { "lockAllLabel", e.lockAllLabel, { 30, 666, 100, 20 } },
            { "versionLabel", e.versionLabel, { 160, 32, 200, 20 } },
            { "headerRightLabel", e.headerRightLabel, { 874, 32, 150, 20 } },
            { "kitSelector", e.kitSelector, { 384, 32, 352, 24 } },
            { "saveKitButton", e.saveKitButton, { 744, 32, 24, 24 } },
            { "deleteKitButton", e.deleteKitButton, { 776, 32, 21, 24 } },
            { "undoButton", e.undoButton, { 30, 710, 48, 24 } },
            { "redoButton", e.redoButton, { 82, 710, 48, 24 } },
            { "padMenuButton", e.padMenuButton, { 806, 32, 60, 24 } },
            { "welcomeDropZoneButton", e.welcomeDropZoneButton, { 344, 272, 400, 256 } },
            { "welcomeTitleLabel", e.welcomeTitleLabel, { 244, 220, 600, 20 } },
            { "welcomeSubfoldersLabel", e.welcomeSubfoldersLabel, { 244, 560, 600, 20 } },
            { "welcomeFormatsLabel", e.welcomeFormatsLabel, { 244, 588, 600, 20 } },
            { "sampleCountLabel", e.sampleCountLabel, { 394, 752, 300, 20 } },
        };

        for (const auto& c : cases)
            EXPECT_EQ (c.child.getBounds(), c.bounds) << c.what;

        // The editor is dropped before the next round changes folderLoaded and opens a fresh one.
        editor.reset();
    }
}

TEST_F (EditorLayout, LabelsCarryTheirTextsInWhiteSixteenPixelType)
{
    auto& e = openEditor();

    struct Case { const char* what; juce::Label& label; juce::String text; juce::Justification justification; };
    const Case cases[] = {
        { "version", e.versionLabel, "Norvik v1.1.0", juce::Justification::centredLeft },
        { "header right", e.headerRightLabel, "", juce::Justification::centredRight },
        { "sample count", e.sampleCountLabel, "", juce::Justification::centred },
        { "randomize", e.randomizeLabel, "Randomize", juce::Justification::centred },
        { "lock all", e.lockAllLabel, "Lock All", juce::Justification::centred },
        { "load samples", e.loadSamplesLabel, "Load Samples", juce::Justification::centred },
        { "welcome title", e.welcomeTitleLabel, "WELCOME TO NORVIK V1.1.0", juce::Justification::centred },
        { "welcome subfolders", e.welcomeSubfoldersLabel, "ALL SUBFOLDERS WILL BE SCANNED AUTOMATICALLY", juce::Justification::centred },
        { "welcome formats", e.welcomeFormatsLabel, "SUPPORTS: WAV, AIFF, MP3, FLAC", juce::Justification::centred },
    };

    // Every label shares one style: 16-pixel plain white type that cannot be edited. Only text and
    // justification differ per case, and the header-right and sample-count labels start empty.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.label.getText(), c.text);
        EXPECT_EQ (c.label.getFont().getHeight(), 16.0f);
        EXPECT_EQ (c.label.getFont().getStyleFlags(), juce::Font::plain);
        EXPECT_EQ (c.label.findColour (juce::Label::textColourId), juce::Colours::white);
        EXPECT_EQ (c.label.getJustificationType(), c.justification);
        EXPECT_FALSE (c.label.isEditable());
    }

    // The kit selector is a ComboBox, not a Label, so its style is checked through its own colour
    // ids.
    EXPECT_EQ (e.kitSelector.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff161616));
    EXPECT_EQ (e.kitSelector.findColour (juce::ComboBox::outlineColourId), juce::Colour (0xff444444));
    EXPECT_EQ (e.kitSelector.findColour (juce::ComboBox::textColourId), juce::Colours::white);
    EXPECT_EQ (e.kitSelector.findColour (juce::ComboBox::arrowColourId), juce::Colours::white);
}

TEST_F (EditorLayout, ImageButtonsShowTheirPicturesWithAHandCursor)
{
    auto& e = openEditor();

    struct Case { const char* what; juce::ImageButton& button; int pictureWidth, pictureHeight; };
    const Case cases[] = {
        { "randomize", e.randomizeButton, 32, 37 },
        { "lock all", e.lockAllButton, 32, 42 },
        { "load samples", e.loadSamplesButton, 32, 30 },
        { "drop zone", e.welcomeDropZoneButton, 482, 258 },
        { "save kit", e.saveKitButton, 24, 24 },
        { "delete kit", e.deleteKitButton, 21, 24 },
    };

    // Each button uses one picture for its normal, hover and pressed states, compared as images. A
    // picture need not match its button's bounds: the drop zone has a 482 by 258 picture in a 400
    // by 256 area.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto picture = c.button.getNormalImage();
        EXPECT_EQ (picture.getWidth(), c.pictureWidth);
        EXPECT_EQ (picture.getHeight(), c.pictureHeight);
        EXPECT_TRUE (c.button.getOverImage() == picture);
        EXPECT_TRUE (c.button.getDownImage() == picture);
        EXPECT_TRUE (c.button.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    }

    EXPECT_EQ (e.logoImage.getWidth(), 40);
    EXPECT_EQ (e.logoImage.getHeight(), 24);
    // The two lock icons differ in height, 43 closed and 42 open. That is why the lock-all
    // picture's 42-pixel height above shows it starts on the open icon.
    EXPECT_EQ (e.lockedIcon.getBounds(), juce::Rectangle<int> (0, 0, 32, 43));
    EXPECT_EQ (e.unlockedIcon.getBounds(), juce::Rectangle<int> (0, 0, 32, 42));
}

TEST_F (EditorLayout, LockAllControlStartsInLineWithTheLocks)
{
    struct Case { const char* what; int lockedPads; bool showsClosed; const char* caption; };
    // Lock All turns closed and reads "Unlock All" only when every pad is locked; eleven of twelve
    // still counts as not all.
    const Case cases[] = {
        { "none locked", 0, false, "Lock All" },
        { "eleven locked", 11, false, "Lock All" },
        { "all twelve locked", 12, true, "Unlock All" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Locks the first lockedPads pads. With 11, pads 0 to 10 are locked and pad 11 is not.
        for (int i = 0; i < PluginEditor::numPads; ++i)
            processor.padLocked[i] = i < c.lockedPads;

        auto& e = openEditor();
        // The comparison is against the editor's own icon images, read in whichever state the
        // locks put it.
        EXPECT_TRUE (e.lockAllButton.getNormalImage() == (c.showsClosed ? e.lockedIcon : e.unlockedIcon));
        EXPECT_EQ (e.lockAllLabel.getText(), c.caption);
        editor.reset();
    }
}

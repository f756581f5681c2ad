// The window's size from the Pads menu: the layout stays the window's own, the frame around it
// (a host's or the standalone's) is asked for the zoomed size, and the choice holds for the
// next window.
#include "EditorTestSupport.h"

#include "library/UserDataFile.h"

using EditorTest::EditorFixture;

namespace
{
class WindowZoomTest : public EditorFixture
{
protected:
    /** The size a frame holding the window makes room for, as the plug-in wrappers ask it. */
    static juce::Rectangle<int> sizeInFrame (PluginEditor& window)
    {
        juce::Component frame;
        frame.addAndMakeVisible (window);
        const auto area = frame.getLocalArea (&window, window.getLocalBounds());
        frame.removeChildComponent (&window);
        return area;
    }

    static juce::var settingsFile()
    {
        return juce::JSON::parse (UserDataFile ("settings.json").getFile());
    }

    juce::StringArray sizesInMenu()
    {
        juce::StringArray sizes;
        const auto menu = editor->padMenu.build();

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().text == "Window size")
                for (juce::PopupMenu::MenuItemIterator steps (*items.getItem().subMenu); steps.next();)
                    sizes.add (steps.getItem().text + (steps.getItem().isTicked ? "*" : ""));

        return sizes;
    }
};
} // namespace

TEST_F (WindowZoomTest, EachStepScalesTheFrameKeepsTheLayoutAndHoldsForTheNextWindow)
{
    auto& e = openEditor();
    e.loadFolderAndShowUI (makeSampleFolder ("drums", 12));
    EXPECT_EQ (sizesInMenu().joinIntoString ("|"), "100 %*|125 %|150 %|200 %");
    EXPECT_TRUE (e.getTransform().isIdentity()) << "the window's own size by default";

    struct Case { int percent; int width, height; };
    const Case cases[] = { { 125, 1360, 1000 }, { 200, 2176, 1600 }, { 150, 1632, 1200 } };

    for (const auto& c : cases)
    {
        e.padMenu.handle (PadMenu::zoomStepItem (c.percent));
        EXPECT_EQ (sizeInFrame (e), juce::Rectangle<int> (0, 0, c.width, c.height)) << c.percent;
        EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1088, 800)) << "the layout is the window's own";
        EXPECT_EQ (e.pads[11]->getBounds(), juce::Rectangle<int> (832, 544, 192, 192)) << c.percent;
    }

    EXPECT_EQ (sizesInMenu().joinIntoString ("|"), "100 %|125 %|150 %*|200 %");
    EXPECT_EQ (static_cast<int> (settingsFile().getProperty ("windowZoomPercent", {})), 150);

    // A host that scales for its screen gets both scales.
    e.setScaleFactor (2.0f);
    EXPECT_EQ (sizeInFrame (e), juce::Rectangle<int> (0, 0, 3264, 2400));
    e.setScaleFactor (1.0f);

    // The next window, of this or another instance, opens at the size chosen.
    editor.reset();
    auto& next = openEditor();
    EXPECT_EQ (sizeInFrame (next), juce::Rectangle<int> (0, 0, 1632, 1200));

    // Back at the window's own size, the setting leaves the file; the others stay.
    ASSERT_TRUE (processor.setRelinksMissingSamples (true));
    next.padMenu.handle (PadMenu::zoomStepItem (100));
    EXPECT_TRUE (next.getTransform().isIdentity());
    EXPECT_FALSE (settingsFile().hasProperty ("windowZoomPercent"));
    EXPECT_TRUE (static_cast<bool> (settingsFile().getProperty ("relinkMissingSamples", false)));
}

TEST_F (WindowZoomTest, ASizeTheMenuDoesNotOfferOpensTheWindowAtItsOwnSize)
{
    for (const auto* stored : { "175", "\"big\"", "0", "-150" })
    {
        const auto file = UserDataFile ("settings.json").getFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (juce::String ("{\"windowZoomPercent\": ") + stored + "}"));

        auto& e = openEditor();
        EXPECT_EQ (sizeInFrame (e), juce::Rectangle<int> (0, 0, 1088, 800)) << stored;
        EXPECT_EQ (sizesInMenu()[0], "100 %*") << stored;
        editor.reset();
    }
}

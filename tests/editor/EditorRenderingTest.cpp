#include "EditorTestSupport.h"

#include <cstdlib>

using EditorTest::EditorFixture;

namespace
{
const juce::Rectangle<int> logoArea { 984, 32, 40, 24 };

/** Everything the window shows that the editor's children do not cover. */
std::vector<juce::Rectangle<int>> visibleChildBounds (juce::Component& editor)
{
    std::vector<juce::Rectangle<int>> bounds;

    for (auto* child : editor.getChildren())
        if (child->isVisible())
            bounds.push_back (child->getBounds());

    return bounds;
}

bool coveredByAny (const std::vector<juce::Rectangle<int>>& areas, juce::Point<int> p)
{
    return std::any_of (areas.begin(), areas.end(), [p] (auto& r) { return r.contains (p); });
}

/** Counts the pixels outside the children that differ from the background, skipping except. */
int strayPixels (const juce::Image& shot, juce::Component& editor, juce::Rectangle<int> except = {})
{
    const auto children = visibleChildBounds (editor);
    int stray = 0;

    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            if (! except.contains (x, y) && ! coveredByAny (children, { x, y })
                && shot.getPixelAt (x, y).getARGB() != EditorTest::backgroundArgb)
                ++stray;

    return stray;
}

int pixelsDifferentFromBackground (const juce::Image& shot, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (shot.getPixelAt (x, y).getARGB() != EditorTest::backgroundArgb)
                ++count;

    return count;
}

int pixelsOfColour (const juce::Image& shot, juce::Rectangle<int> area, juce::uint32 argb)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (shot.getPixelAt (x, y).getARGB() == argb)
                ++count;

    return count;
}
} // namespace

using EditorRendering = EditorFixture;

TEST_F (EditorRendering, WelcomeScreenIsBackgroundExceptForItsChildren)
{
    auto& e = openEditor();
    const auto shot = EditorTest::render (e);

    ASSERT_EQ (shot.getBounds(), juce::Rectangle<int> (0, 0, 1088, 800));
    EXPECT_EQ (strayPixels (shot, e), 0);
    EXPECT_EQ (pixelsDifferentFromBackground (shot, logoArea), 0);
    EXPECT_EQ (shot.getPixelAt (1087, 0).getARGB(), EditorTest::backgroundArgb);

    // The drop-zone picture is drawn 400 x 214, 21 px below the button's top, so its band
    // above and below stays background while its dashed border and lettering show inside.
    EXPECT_EQ (pixelsDifferentFromBackground (shot, { 344, 272, 400, 21 }), 0);
    EXPECT_EQ (pixelsDifferentFromBackground (shot, { 344, 507, 400, 21 }), 0);
    EXPECT_GT (pixelsDifferentFromBackground (shot, { 344, 293, 400, 214 }), 2000);
    EXPECT_GT (pixelsDifferentFromBackground (shot, e.welcomeTitleLabel.getBounds()), 100);

    EditorTest::saveScreenshotIfAsked (shot, "welcome.png");
}

TEST_F (EditorRendering, PadViewShowsTheBrandMarkAndEachPadFrameInPlace)
{
    const auto folder = temp.getChild ("Drums/Acoustic");
    const juce::StringArray names { "Kick Deep", "Snare Crack", "HiHat Closed", "Clap", "Tom Low", "Tom High",
                                    "Ride Bell", "Crash", "Rimshot", "Shaker", "Cowbell", "Open Hat" };

    for (const auto& name : names)
        EditorTest::writeSamples (folder, { name + ".wav" });

    auto& e = openEditor();
    e.loadFolderAndShowUI (folder);

    // Fixed picks instead of random ones, so the screenshot is the same on every run.
    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        processor.loadSampleFromFile (i, folder.getChildFile (names[i] + ".wav"));
        e.pads[i]->setSampleName (processor.padSampleNames[i]);
    }

    const std::vector<int> lockedPads { 1, 6 };

    for (auto i : lockedPads)
        EditorTest::pressAt (*e.pads[i], e.pads[i]->lockArea.getPosition());

    const auto shot = EditorTest::render (e);

    EXPECT_EQ (strayPixels (shot, e, logoArea), 0);

    // The mark is the logo picture laid unscaled over the background.
    for (int y = 0; y < logoArea.getHeight(); ++y)
        for (int x = 0; x < logoArea.getWidth(); ++x)
        {
            auto expected = juce::Colour (EditorTest::backgroundArgb).overlaidWith (e.logoImage.getPixelAt (x, y));
            const auto actual = shot.getPixelAt (logoArea.getX() + x, logoArea.getY() + y);
            ASSERT_NEAR (actual.getRed(), expected.getRed(), 1) << x << ", " << y;
            ASSERT_NEAR (actual.getGreen(), expected.getGreen(), 1) << x << ", " << y;
            ASSERT_NEAR (actual.getBlue(), expected.getBlue(), 1) << x << ", " << y;
        }

    EXPECT_GT (pixelsDifferentFromBackground (shot, logoArea), 100);

    for (int i = 0; i < PluginEditor::numPads; ++i)
    {
        SCOPED_TRACE (i);
        const auto x = 160 + 224 * (i % 4);
        const auto y = 96 + 224 * (i / 4);
        const auto isLocked = std::find (lockedPads.begin(), lockedPads.end(), i) != lockedPads.end();
        const auto frame = isLocked ? EditorTest::lockedGreenArgb : EditorTest::whiteArgb;

        // Each straight side of the 2 px outline, and the background just inside and outside it.
        EXPECT_EQ (shot.getPixelAt (x + 96, y).getARGB(), frame);
        EXPECT_EQ (shot.getPixelAt (x + 96, y + 1).getARGB(), frame);
        EXPECT_EQ (shot.getPixelAt (x + 96, y + 2).getARGB(), EditorTest::backgroundArgb);
        EXPECT_EQ (shot.getPixelAt (x, y + 96).getARGB(), frame);
        EXPECT_EQ (shot.getPixelAt (x + 191, y + 96).getARGB(), frame);
        EXPECT_EQ (shot.getPixelAt (x + 96, y + 191).getARGB(), frame);
        EXPECT_EQ (shot.getPixelAt (x + 96, y - 1).getARGB(), EditorTest::backgroundArgb);

        // The rounded corner leaves the pad's very corner pixel empty.
        EXPECT_EQ (shot.getPixelAt (x, y).getARGB(), EditorTest::backgroundArgb);

        // Texts and padlock take the frame's colour: some pixel of each is exactly it.
        EXPECT_GT (pixelsOfColour (shot, { x + 16, y + 150, 40, 26 }, frame), 0) << "note name";
        EXPECT_GT (pixelsOfColour (shot, { x + 30, y + 86, 132, 20 }, frame), 0) << "sample name";
        EXPECT_GT (pixelsOfColour (shot, { x + 153, y + 16, 23, 32 }, frame), 0) << "padlock";
    }

    EditorTest::saveScreenshotIfAsked (shot, "pads.png");
    // The window at 150 %, drawn afresh at that scale as on a screen.
    EditorTest::saveScreenshotIfAsked (e.createComponentSnapshot (e.getLocalBounds(), true, 1.5f), "pads-150.png");
}

/*
 * Tests how PadComponent behaves and draws, using seven solid pictures whose colours and identity
 * show which one is in use. A press inside the padlock rectangle toggles the lock and reports it
 * through onLockToggled; a press anywhere else calls onClick. The lock, randomizing and flashing
 * flags choose the frame, and a timer clears the highlights in a fixed order. Rendered snapshots
 * check the eight-character name, the dimming of a missing sample and the padlock dimming while
 * the pointer is on it. The last test covers how PadCategoryTag::setApart tells apart pads that
 * would read alike.
 */
#include "EditorTestSupport.h"
#include "editor/PadCategoryTag.h"
#include "x11/IgnoreXErrors.h"

namespace
{
juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    // Clearing to the colour fills every pixel, so any pixel of a frame tells which picture was
    // drawn.
    image.clear (image.getBounds(), colour);
    return image;
}

/** A 192 x 192 pad whose seven pictures are told apart by colour and identity. */
class EditorPadView : public testing::Test
{
protected:
    EditorPadView()
    {
        // At 192 wide, the padlock box starts at 192 - 16 - 23 = 153: a 16-pixel inset plus the
        // 23-pixel width of the closed padlock picture.
        pad.setSize (192, 192);
        pad.onClick = [this] { ++clicks; };
        pad.onLockToggled = [this] (bool state) { reportedLocks.push_back (state); };
    }

    juce::Image normal = solidImage (192, 192, juce::Colours::red);
    juce::Image randomizing = solidImage (192, 192, juce::Colours::orange);
    juce::Image locked = solidImage (192, 192, juce::Colours::yellow);
    juce::Image lockedFlash = solidImage (192, 192, juce::Colours::green);
    juce::Image flash = solidImage (192, 192, juce::Colours::blue);
    juce::Image lockOpen = solidImage (24, 32, juce::Colours::purple);
    juce::Image lockClosed = solidImage (23, 32, juce::Colours::brown);
    PadComponent pad { "F#", normal, randomizing, locked, lockedFlash, flash, lockOpen, lockClosed };
    int clicks = 0;
    std::vector<bool> reportedLocks;
};
} // namespace

TEST_F (EditorPadView, StartsIdleUnlockedAndHiddenWithAHandCursor)
{
    PadComponent fresh { "C", normal, randomizing, locked, lockedFlash, flash, lockOpen, lockClosed };

    EXPECT_FALSE (fresh.isVisible());
    EXPECT_FALSE (fresh.isLocked());
    EXPECT_FALSE (fresh.getWantsKeyboardFocus());
    EXPECT_TRUE (fresh.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_FALSE (fresh.isHighlightTimerRunning());
    EXPECT_EQ (fresh.noteName, "C");
    EXPECT_TRUE (fresh.sampleName.isEmpty());
    EXPECT_TRUE (fresh.currentFrameImage() == normal);
}

TEST_F (EditorPadView, PadlockBoxSitsSixteenPixelsInsideTheTopRightCorner)
{
    EXPECT_EQ (pad.padArea, juce::Rectangle<int> (0, 0, 192, 192));
    EXPECT_EQ (pad.lockArea, juce::Rectangle<int> (153, 16, 23, 32));

    pad.setSize (100, 120);
    // At a width of 100, the box starts at 100 - 16 - 23 = 61. Its top stays at 16 whatever the
    // height.
    EXPECT_EQ (pad.lockArea, juce::Rectangle<int> (61, 16, 23, 32));
}

TEST_F (EditorPadView, PressOnThePadlockTogglesAndAnywhereElseAuditions)
{
    struct Case { const char* what; juce::Point<int> where; bool togglesLock; };
    // The box covers x 153 to 175 and y 16 to 47. Its right and bottom edges (x 176, y 48) are
    // outside it.
    const Case cases[] = {
        { "padlock's top-left corner", { 153, 16 }, true },
        { "padlock's last pixel", { 175, 47 }, true },
        { "padlock's right edge", { 176, 16 }, false },
        { "padlock's bottom edge", { 153, 48 }, false },
        { "left of the padlock", { 152, 30 }, false },
        { "above the padlock", { 160, 15 }, false },
        { "pad centre", { 96, 96 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto lockedBefore = pad.isLocked();
        const auto clicksBefore = clicks;
        const auto reportsBefore = reportedLocks.size();

        EditorTest::pressAt (pad, c.where);

        EXPECT_EQ (pad.isLocked(), c.togglesLock ? ! lockedBefore : lockedBefore);
        EXPECT_EQ (clicks, clicksBefore + (c.togglesLock ? 0 : 1));
        ASSERT_EQ (reportedLocks.size(), reportsBefore + (c.togglesLock ? 1 : 0));

        if (c.togglesLock)
        {
            EXPECT_EQ (reportedLocks.back(), pad.isLocked());
        }
    }
}

TEST_F (EditorPadView, RightButtonAndDoubleClickActLikePlainPresses)
{
    // A right-button press acts like a left-button one: it locks on the padlock and, after the
    // plain press unlocks, auditions elsewhere exactly once.
    EditorTest::pressAt (pad, { 160, 20 }, juce::ModifierKeys::rightButtonModifier);
    EditorTest::pressAt (pad, { 160, 20 });
    EditorTest::pressAt (pad, { 20, 20 }, juce::ModifierKeys::rightButtonModifier);

    EXPECT_EQ (reportedLocks, (std::vector<bool> { true, false }));
    EXPECT_FALSE (pad.isLocked());
    EXPECT_EQ (clicks, 1);
}

TEST_F (EditorPadView, PressesWithoutCallbacksStillToggle)
{
    pad.onClick = nullptr;
    pad.onLockToggled = nullptr;

    // With no callbacks set, the press on the pad does nothing visible, and the press on the
    // padlock still locks.
    EditorTest::pressAt (pad, { 96, 96 });
    EditorTest::pressAt (pad, { 160, 20 });

    EXPECT_TRUE (pad.isLocked());
}

TEST_F (EditorPadView, SetLockedIsNotReportedBack)
{
    pad.setLocked (true);

    EXPECT_TRUE (pad.isLocked());
    EXPECT_TRUE (reportedLocks.empty());
}

TEST_F (EditorPadView, FrameFollowsLockAndHighlightFlags)
{
    struct Case { bool locked, randomizing, flashing; const juce::Image* frame; };
    // When locked, the randomizing flag is ignored and flashing picks the locked flash. When
    // unlocked, randomizing wins over flashing.
    const Case cases[] = {
        { false, false, false, &normal },
        { false, false, true, &flash },
        { false, true, false, &randomizing },
        { false, true, true, &randomizing },
        { true, false, false, &locked },
        { true, true, false, &locked },
        { true, false, true, &lockedFlash },
        { true, true, true, &lockedFlash },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("locked ") + (c.locked ? "1" : "0") + " randomizing " + (c.randomizing ? "1" : "0")
                      + " flashing " + (c.flashing ? "1" : "0"));
        pad.locked = c.locked;
        pad.randomizing = c.randomizing;
        pad.flashing = c.flashing;

        EXPECT_TRUE (pad.currentFrameImage() == *c.frame);

        // The snapshot shows the chosen frame's colour away from the padlock and the texts.
        EXPECT_EQ (EditorTest::render (pad).getPixelAt (40, 40), c.frame->getPixelAt (40, 40));
    }
}

TEST_F (EditorPadView, HighlightsEndInTheirFixedOrder)
{
    struct Step { bool flashing, randomizing, timerRunning; int interval; };
    struct Case { const char* what; std::vector<std::function<void()>> start; std::vector<Step> afterEachTick; Step started; };

    // The cases run in order on the same pad, and each one ends with both flags cleared and the
    // timer stopped. With both highlights on, the timer uses the interval of the one started last,
    // and each tick clears randomizing first and flashing next, whatever the starting order.
    const Case cases[] = {
        { "trigger flash alone", { [this] { pad.flashTrigger(); } },
          { { false, false, false, 0 } }, { true, false, true, 120 } },
        { "randomize highlight alone", { [this] { pad.flashRandomize(); } },
          { { false, false, false, 0 } }, { false, true, true, 500 } },
        { "trigger during a randomize highlight", { [this] { pad.flashRandomize(); }, [this] { pad.flashTrigger(); } },
          { { true, false, true, 120 }, { false, false, false, 0 } }, { true, true, true, 120 } },
        { "randomize during a trigger flash", { [this] { pad.flashTrigger(); }, [this] { pad.flashRandomize(); } },
          { { true, false, true, 500 }, { false, false, false, 0 } }, { true, true, true, 500 } },
    };

    auto expectState = [this] (const Step& s)
    {
        EXPECT_EQ (pad.flashing, s.flashing);
        EXPECT_EQ (pad.randomizing, s.randomizing);
        EXPECT_EQ (pad.isHighlightTimerRunning(), s.timerRunning);

        if (s.timerRunning)
        {
            EXPECT_EQ (pad.getHighlightTimerInterval(), s.interval);
        }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (const auto& start : c.start)
            start();

        expectState (c.started);

        for (size_t tick = 0; tick < c.afterEachTick.size(); ++tick)
        {
            SCOPED_TRACE ("tick " + juce::String ((int) tick + 1));
            pad.timerCallback();
            expectState (c.afterEachTick[tick]);
        }
    }
}

TEST_F (EditorPadView, LockedPadHidesAndThenClearsTheRandomizeHighlight)
{
    pad.setLocked (true);
    // The randomize highlight is hidden behind the locked frame, but its timer still runs, and one
    // tick clears it.
    pad.flashRandomize();

    EXPECT_TRUE (pad.currentFrameImage() == locked);

    pad.timerCallback();
    EXPECT_FALSE (pad.randomizing);
    EXPECT_FALSE (pad.isHighlightTimerRunning());
}

TEST_F (EditorPadView, SampleNameShowsItsFirstEightCharactersOnly)
{
    auto renderWithName = [this] (const juce::String& name)
    {
        pad.setSampleName (name);
        return EditorTest::render (pad);
    };

    struct Case { const char* what; juce::String longName, shownPart; };
    const Case cases[] = {
        { "ASCII", "Snare Tight 02", "Snare Ti" },
        { "multi-byte characters count once", juce::String::fromUTF8 ("\xc3\x9c" "b\xc3\xab" "rkic\xe2\x82\xac" "99"),
          juce::String::fromUTF8 ("\xc3\x9c" "b\xc3\xab" "rkic\xe2\x82\xac") },
    };

    const auto noName = renderWithName ({});

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Eight characters, not eight bytes: the multi-byte case has more than eight bytes in its
        // first eight characters.
        ASSERT_EQ (c.shownPart.length(), 8);

        const auto cut = renderWithName (c.longName);
        EXPECT_EQ (pad.sampleName, c.longName);
        // The full name must draw exactly like its eight-character prefix, unlike its
        // seven-character prefix, and unlike no name at all. Together these pin the cut at exactly
        // eight characters.
        EXPECT_TRUE (EditorTest::sameImage (cut, renderWithName (c.shownPart)));
        EXPECT_FALSE (EditorTest::sameImage (cut, renderWithName (c.shownPart.dropLastCharacters (1))));
        EXPECT_FALSE (EditorTest::sameImage (cut, noName));
    }
}

TEST_F (EditorPadView, AMissingSampleIsNamedDimmedAndTheNoteStaysBright)
{
    // The brightest pixel in a region, as the sum of its channels.
    auto brightestIn = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int brightest = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                // The sum of the channels runs from 0 to 765, and only white reaches 765.
                brightest = std::max (brightest, pixel.getRed() + pixel.getGreen() + pixel.getBlue());
            }

        return brightest;
    };

    const juce::Rectangle<int> nameArea { 32, 80, 128, 32 }, noteArea { 0, 150, 60, 42 };
    pad.setSampleName ("Kick 01");
    const auto present = EditorTest::render (pad);
    pad.setSampleMissing (true);
    const auto missing = EditorTest::render (pad);

    EXPECT_EQ (brightestIn (present, nameArea), 3 * 255) << "a present sample is named in white";
    // Below 510 means that no pixel in the name area is even two channels bright.
    EXPECT_LT (brightestIn (missing, nameArea), 2 * 255) << "a missing one is named dimmed";
    EXPECT_EQ (brightestIn (missing, noteArea), 3 * 255) << "the note name is not dimmed";

    pad.setSampleMissing (false);
    // Clearing the flag must give back the exact rendering from before.
    EXPECT_TRUE (EditorTest::sameImage (EditorTest::render (pad), present));
}

TEST_F (EditorPadView, PadlockDimsOnlyWhileThePointerIsOnIt)
{
    // A real window under a real pointer: the pad asks the display where the pointer is. A new
    // window's properties name atoms the virtual display lacks; their errors must not end the run.
    ignoreXErrors();
    // A real pointer needs a real window: setMousePosition moves the pointer over it, and
    // handleMouseEvent feeds the matching move so the pad updates.
    pad.setTopLeftPosition (200, 150);
    pad.addToDesktop (0);
    pad.setVisible (true);
    auto* peer = pad.getPeer();
    ASSERT_NE (peer, nullptr);

    const auto pointAt = [&] (juce::Point<int> local)
    {
        juce::Desktop::setMousePosition (pad.localPointToGlobal (local));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };
    const auto padlockPixel = [&] { return EditorTest::render (pad).getPixelAt (pad.lockArea.getCentreX(), pad.lockArea.getCentreY()); };

    struct Case { const char* where; juce::Point<int> point; bool dimmed; };
    const Case cases[] = {
        { "on the padlock", pad.lockArea.getCentre(), true },
        { "elsewhere on the pad", { 40, 150 }, false },
        { "off the pad", { -60, 40 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        pointAt (c.point);
        // Unlocked, the open padlock picture is purple, so any other colour at the box centre
        // (164, 32) means it is drawn dimmed.
        EXPECT_EQ (padlockPixel() != juce::Colours::purple, c.dimmed);
    }

    pad.removeFromDesktop();
}

TEST (PadCategoryTags, PadsThatWouldReadAlikeAreToldApartByTheEndsOfTheirNamesOrTheirFolders)
{
    struct Pad { const char* name; const char* path; const char* tag; const char* shown; };
    // 808_Hat_Closed and 808_Hat_Open share their first eight characters, but their categories
    // differ, so their tags stay plain. VP Kick 1 and 2 share both, so each tag gains a separator
    // and the end where the two names part.
    const Pad pads[] = {
        { "808_Hat_Closed", "/k/808/808_Hat_Closed.wav", "closed hat", "closed hat" }, // its category tells it apart
        { "808_Hat_Open", "/k/808/808_Hat_Open.wav", "open hat", "open hat" },
        { "VP Kick 1", "/k/VP/VP Kick 1.wav", "kick", "kick \xe2\x80\xa6" "1" },     // same 8 characters and category
        { "VP Kick 2", "/k/VP/VP Kick 2.wav", "kick", "kick \xe2\x80\xa6" "2" },
        { "Snare", "/k/A/Snare.wav", "snare", "snare \xe2\x80\xa6" "A" },              // one name in two folders
        { "Snare", "/k/B/Snare.wav", "snare", "snare \xe2\x80\xa6" "B" },
        { "Ride", "/k/A/Ride.wav", "ride", "ride" },                                  // the same file twice reads alike
        { "Ride", "/k/A/Ride.wav", "ride", "ride" },
        { "Shaker Long Tail", "/k/A/Shaker Long Tail.wav", "", "\xe2\x80\xa6" "Tail" }, // no category known
        { "Shaker Long Hit", "/k/A/Shaker Long Hit.wav", "", "\xe2\x80\xa6" "Hit" },
        // Three alike: each parts where it leaves the name most like it.
        { "snare-opaque-normal-mic-rimshot2", "/k/C/snare-opaque-normal-mic-rimshot2.flac", "snare", "snare \xe2\x80\xa6" "2" },
        { "snare-opaque-normal-mic-rimshot6", "/k/C/snare-opaque-normal-mic-rimshot6.flac", "snare", "snare \xe2\x80\xa6" "6" },
        { "snare-opaque-2mics_normal-shot1", "/k/C/snare-opaque-2mics_normal-shot1.flac", "snare", "snare \xe2\x80\xa6" "2mics_norm" },
    };

    std::vector<PadCategoryTag> tags;
    juce::StringArray names, paths;

    for (const auto& pad : pads)
    {
        tags.push_back ({ pad.tag, false });
        names.add (pad.name);
        paths.add (pad.path);
    }

    // setApart rewrites the tags' text in place, comparing names cut to the pad's name length and
    // using the folders when the names are the same.
    PadCategoryTag::setApart (tags, names, paths, PadComponent::nameLength);

    for (size_t i = 0; i < tags.size(); ++i)
        EXPECT_EQ (tags[i].text, juce::String::fromUTF8 (pads[i].shown)) << pads[i].path;
}

// The mixer in place of the pad grid, driven through the slider's own mouse handlers, its value
// box and the Pads menu, as a user drives them.
#include "EditorTestSupport.h"
#include "ProcessorHarness.h"

#include <cstdlib>
#include <map>
#include <set>

using EditorTest::EditorFixture;

namespace
{
/** The slider's value box: the label JUCE puts inside it. */
juce::Label& valueBoxOf (juce::Slider& slider)
{
    // The first Label child is taken as the value box. The function throws instead of using a
    // gtest ASSERT because gtest's fatal assertions only work in functions returning void.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    throw std::logic_error ("slider without a value box");
}

/** Types text into the slider's value box and presses Return. */
void typeInto (juce::Slider& slider, const juce::String& text)
{
    auto& box = valueBoxOf (slider);
    // Opening the editor, replacing its text without a change message and pressing Return commits
    // the text the way a user would. The ASSERT returns early if no editor opened.
    box.showEditor();
    auto* textEditor = box.getCurrentTextEditor();
    ASSERT_NE (textEditor, nullptr);
    textEditor->setText (text, false);
    textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Work the commit posts asynchronously is delivered here, so checks made right after see the
    // new mix.
    EditorTest::dispatchPendingMessages();
}

juce::Point<int> pointOf (juce::Slider& slider, double value)
{
    // The point is the slider's horizontal middle, at the pixel along its vertical track that
    // stands for the value. Only vertical sliders get the right spot from this.
    return { slider.getWidth() / 2, juce::roundToInt (slider.getPositionOfValue (value)) };
}

class MixerFixture : public EditorFixture
{
protected:
    PluginEditor& openOnPads()
    {
        auto& e = openEditor();
        e.loadFolderAndShowUI (makeSampleFolder ("drums", 12));
        return e;
    }

    PluginEditor& openMixer()
    {
        auto& e = openOnPads();
        // The mixer is switched on through the Pads menu item, the same route a user takes.
        e.padMenu.handle (PadMenu::mixerItem);
        return e;
    }

    // Strips exist only once the mixer has been shown; before that the pointer dereferenced here
    // is not made.
    MixerStrip& strip (int pad) { return *editor->mixerView.strips[(size_t) pad]; }

    /** Presses at from, drags through steps points to to and releases, as a mouse does. */
    static void drag (juce::Slider& slider, juce::Point<int> from, juce::Point<int> to, int steps,
                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                      const std::function<void()>& midway = {})
    {
        // The same modifiers go with every event, so a Ctrl drag keeps Ctrl held from press to
        // release.
        slider.mouseDown (EditorTest::mouseEventAt (slider, from, mods));

        for (int i = 1; i <= steps; ++i)
        {
            // Intermediate points use integer maths. For example, from (10, 100) to (10, 40) in 12
            // steps, step 6 gives 100 + (-60 * 6) / 12 = 70.
            slider.mouseDrag (EditorTest::mouseEventAt (slider, from + (to - from) * i / steps, mods));

            // The callback runs once, right after step steps / 2 (step 6 of 12), so it sees the
            // value while the button is still down.
            if (i == steps / 2 && midway)
                midway();
        }

        slider.mouseUp (EditorTest::mouseEventAt (slider, to, mods));
    }

    /** Undoes every step; how many there were. */
    int undoAll()
    {
        // The count tells how many undo steps an action made, and the loop leaves the mix as it
        // was before any recorded step.
        int steps = 0;

        while (processor.rollHistory.canUndo())
        {
            editor->undoStep();
            ++steps;
        }

        return steps;
    }
};
} // namespace

using MixerWindow = MixerFixture;

TEST_F (MixerWindow, OpensOnThePadsAndTheMenuAndButtonSwitchBetweenPadsAndStrips)
{
    auto& e = openOnPads();

    // These are not each other's negation: with some pads shown and some hidden, both return
    // false.
    const auto padsShown = [&]
    {
        return std::all_of (std::begin (e.pads), std::end (e.pads), [] (auto& pad) { return pad->isVisible(); });
    };
    const auto padsHidden = [&]
    {
        return std::none_of (std::begin (e.pads), std::end (e.pads), [] (auto& pad) { return pad->isVisible(); });
    };

    EXPECT_TRUE (padsShown());
    EXPECT_FALSE (e.mixerView.isVisible());
    EXPECT_FALSE (e.isMixerShown());

    EXPECT_EQ (e.mixerButton.getButtonText(), "Mixer");
    e.padMenu.handle (PadMenu::mixerItem);
    EXPECT_TRUE (padsHidden());
    EXPECT_TRUE (e.mixerView.isVisible());
    EXPECT_TRUE (e.mixerButton.isVisible());
    EXPECT_EQ (e.mixerButton.getButtonText(), "Back to Pads") << "the button says how to return";
    // The mixer takes the pad area, and each strip is 72 pixels wide at x = 72 * pad, so pad 3's
    // strip starts at x 216.
    EXPECT_EQ (e.mixerView.getBounds(), juce::Rectangle<int> (160, 96, 864, 640));
    EXPECT_EQ (e.mixerButton.getBounds(), juce::Rectangle<int> (30, 120, 100, 24));

    for (int pad = 0; pad < PluginEditor::numPads; ++pad)
        EXPECT_EQ (strip (pad).getBounds(), juce::Rectangle<int> (72 * pad, 0, 72, 596)) << pad;

    // Nothing of the mixer lies over another control or label of the window.
    for (auto* child : e.getChildren())
        if (child->isVisible() && child != &e.mixerView && child != &e.mixerButton)
        {
            EXPECT_FALSE (child->getBounds().intersects (e.mixerView.getBounds())) << child->getName();
            EXPECT_FALSE (child->getBounds().intersects (e.mixerButton.getBounds())) << child->getName();
        }

    // The entry's address points into menu, which lives to the end of the test. The tick must say
    // that the mixer is showing.
    const auto menu = e.padMenu.build();
    const auto* mixerEntry = [&]() -> const juce::PopupMenu::Item*
    {
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().itemID == PadMenu::mixerItem)
                return &items.getItem();
        return nullptr;
    }();
    ASSERT_NE (mixerEntry, nullptr);
    EXPECT_EQ (mixerEntry->text, "Mixer");
    EXPECT_TRUE (mixerEntry->isTicked);

    // triggerClick delivers its click through the message queue, so nothing changes until the
    // pending messages are dispatched.
    e.mixerButton.triggerClick();
    EditorTest::dispatchPendingMessages();
    EXPECT_TRUE (padsShown());
    EXPECT_FALSE (e.mixerView.isVisible());
    EXPECT_TRUE (e.mixerButton.isVisible()) << "the way back to the mixer";

    // Two toggles from the pads come back to the pads.
    e.padMenu.handle (PadMenu::mixerItem);
    e.padMenu.handle (PadMenu::mixerItem);
    EXPECT_TRUE (padsShown());

    // A window opened again starts on the pads, whatever the last one showed.
    e.padMenu.handle (PadMenu::mixerItem);
    // The mixer is left showing when the window is destroyed, so the reopened window shows that
    // this choice is not carried over.
    editor.reset();
    auto& reopened = openEditor();
    EXPECT_FALSE (reopened.mixerView.isVisible());
    EXPECT_TRUE (reopened.pads[0]->isVisible());
}

TEST_F (MixerWindow, WelcomeScreenShowsNoMixer)
{
    auto& e = openEditor();
    // On the welcome screen the choice shows nothing yet, but it is kept and applies once a folder
    // loads.
    e.padMenu.handle (PadMenu::mixerItem);

    EXPECT_FALSE (e.mixerView.isVisible());
    EXPECT_FALSE (e.mixerButton.isVisible());
    EXPECT_FALSE (e.pads[0]->isVisible());

    // Loading the folder shows the mixer chosen meanwhile, not the pads over it.
    e.loadFolderAndShowUI (makeSampleFolder ("drums", 12));
    EXPECT_TRUE (e.mixerView.isVisible());
    EXPECT_FALSE (e.pads[0]->isVisible());
}

TEST_F (MixerWindow, StripsMadeAtTheFirstOpenShowWhatChangedBefore)
{
    auto& e = openOnPads();
    // Strips are built only on the first show, so changes made before must be read in when they
    // are made.
    EXPECT_FALSE (e.mixerView.stripsMade());

    PadMix changed;
    changed.pan = 0.5f;
    changed.reverse = true;
    changed.chokeGroup = 3;
    processor.setPadMix (2, changed);
    e.padMenu.callbacks.roleChosen (2, DrumCategory::snare);
    e.timerCallback();

    e.padMenu.handle (PadMenu::mixerItem);
    ASSERT_TRUE (e.mixerView.stripsMade());
    // A pan of 0.5 shows as 50, because strips show pan on a scale of -100 to 100. Choke group 3
    // shows as id 4, since id 1 stands for no group.
    EXPECT_EQ (strip (2).pan.getValue(), 50.0);
    EXPECT_TRUE (strip (2).reverse.getToggleState());
    EXPECT_EQ (strip (2).choke.getSelectedId(), 4);
    EXPECT_EQ (strip (2).roleLabel.getText(), "snare");
    EXPECT_EQ (strip (2).sampleNameLabel.getText(), processor.padSampleNames[2]);

    // The strip's address must survive hiding and showing again, which proves the strips are not
    // rebuilt.
    const auto* made = &strip (0);
    e.padMenu.handle (PadMenu::mixerItem);
    e.padMenu.handle (PadMenu::mixerItem);
    EXPECT_EQ (&strip (0), made) << "made once per window";
}

TEST_F (MixerWindow, StripShowsTheSampleAndTheRoleInWords)
{
    auto& e = openMixer();
    e.padMenu.callbacks.roleChosen (3, DrumCategory::hatClosed);

    EXPECT_EQ (strip (3).noteLabel.getText(), "D#");
    EXPECT_EQ (strip (3).sampleNameLabel.getText(), processor.padSampleNames[3]);
    EXPECT_EQ (strip (3).roleLabel.getText(), "closed hat");
    // A pad with no role chosen reads "any", the same as readableName gives for an empty role.
    EXPECT_EQ (strip (4).roleLabel.getText(), "any");

    struct Case { PadRole role; const char* words; };
    const Case cases[] = { { std::nullopt, "any" }, { DrumCategory::hatOpen, "open hat" },
                           { DrumCategory::hatPedal, "pedal hat" }, { DrumCategory::rim, "rim shot" },
                           { DrumCategory::perc, "percussion" }, { DrumCategory::kick, "kick" } };

    for (const auto& c : cases)
        EXPECT_EQ (PadRoles::readableName (c.role), c.words);
}

TEST_F (MixerWindow, AStripWithoutARoleSaysWhatItsFileIsAndARoleStillWins)
{
    const auto folder = temp.getChild ("named");
    EditorTest::writeSamples (folder, { "Kick 1.wav", "Snare 1.wav", "Closed Hat 1.wav" });
    auto& e = openEditor();
    e.loadFolderAndShowUI (folder);
    e.padMenu.handle (PadMenu::mixerItem);
    ASSERT_TRUE (e.mixerView.stripsMade());
    // Roles inferred from files come from the library analyser, so it must finish and the timer
    // must pull its results before the labels are read.
    processor.libraryAnalyser.waitUntilIdle();
    e.timerCallback();

    // Every pad holds one of the three files: each strip names it by what the library knows of it.
    const std::map<juce::String, juce::String> expected { { "Kick 1", "kick" }, { "Snare 1", "snare" },
                                                          { "Closed Hat 1", "closed hat" } };
    std::set<juce::String> seen;

    for (int pad = 0; pad < PluginEditor::numPads; ++pad)
    {
        const auto name = juce::File (processor.padSamplePaths[pad]).getFileNameWithoutExtension();
        // ASSERT stops at once if a pad holds a file outside the three, because expected.at would
        // throw for it.
        ASSERT_EQ (expected.count (name), 1u) << name;
        EXPECT_EQ (strip (pad).roleLabel.getText(), expected.at (name)) << name;
        seen.insert (name);
    }

    EXPECT_GE (seen.size(), 2u) << "the roll put more than one kind of file on the pads";
    const auto knownPad = 0;

    // A role is what the pad is for, whatever its file: it shows in the role's own colour.
    const auto fileColour = strip (knownPad).roleLabel.findColour (juce::Label::textColourId);
    e.padMenu.callbacks.roleChosen (knownPad, DrumCategory::crash);
    e.timerCallback();
    EXPECT_EQ (strip (knownPad).roleLabel.getText(), "crash");
    // A chosen role replaces the file's category and is drawn in a different colour.
    EXPECT_NE (strip (knownPad).roleLabel.findColour (juce::Label::textColourId), fileColour);

    // The text reads at the size of the rest of the window.
    EXPECT_GE (strip (0).sampleNameLabel.getFont().getHeight(), 12.0f);
    EXPECT_GE (strip (0).panLabel.getFont().getHeight(), 12.0f);
}

TEST_F (MixerWindow, LevelDragPlaysLiveAndIsOneUndoStep)
{
    auto& e = openMixer();
    auto& level = strip (4).level;
    ASSERT_FALSE (e.kitEdited);
    float levelMidway = 0.0f;

    // The drag goes from 0 dB to -12 dB in 12 moves. The midway check after move 6 proves the
    // level follows the mouse live and does not jump on release.
    drag (level, pointOf (level, 0.0), pointOf (level, -12.0), 12, juce::ModifierKeys::leftButtonModifier,
          [&] { levelMidway = processor.padMixes[4].levelDb; });

    EXPECT_LT (levelMidway, -1.0f) << "the gain follows the mouse";
    EXPECT_GT (levelMidway, -11.0f);
    EXPECT_NEAR (processor.padMixes[4].levelDb, -12.0f, 0.5f);
    EXPECT_TRUE (e.kitEdited);
    EXPECT_TRUE (e.undoButton.isEnabled());

    // The whole drag undoes in one step, back to a default PadMix, and the slider moves back with
    // it.
    e.undoStep();
    EXPECT_EQ (processor.padMixes[4], PadMix());
    EXPECT_FALSE (processor.rollHistory.canUndo()) << "the whole drag was one step";
    EXPECT_EQ (level.getValue(), 0.0) << "the strip follows the undo";

    e.redoStep();
    EXPECT_NEAR (processor.padMixes[4].levelDb, -12.0f, 0.5f);
    EXPECT_NEAR (level.getValue(), -12.0, 0.5);
}

TEST_F (MixerWindow, LevelDraggedToTheBottomTurnsThePadOff)
{
    openMixer();
    auto& level = strip (0).level;
    // The release lands 50 pixels below the slider, past the bottom of its range, which gives the
    // lowest value, shown and stored as off.
    drag (level, pointOf (level, 0.0), { level.getWidth() / 2, level.getHeight() + 50 }, 6);

    EXPECT_TRUE (processor.padMixes[0].levelOff);
    EXPECT_EQ (valueBoxOf (level).getText(), "off");
}

TEST_F (MixerWindow, TuneDragRebuildsOnlyOnReleaseAsOneStep)
{
    openMixer();
    auto& tune = strip (2).tune;
    int tuneMidway = -1;

    // A rotary knob follows vertical drags: up raises the tune.
    drag (tune, { 17, 30 }, { 17, -70 }, 10, juce::ModifierKeys::leftButtonModifier,
          [&] { tuneMidway = processor.padMixes[2].tuneSemitones; });

    EXPECT_EQ (tuneMidway, 0) << "no rebuild while dragging";
    EXPECT_GT (processor.padMixes[2].tuneSemitones, 0);
    EXPECT_EQ (processor.padMixes[2].tuneSemitones, juce::roundToInt (tune.getValue()));
    EXPECT_EQ (undoAll(), 1);
    EXPECT_EQ (processor.padMixes[2], PadMix());
}

TEST_F (MixerWindow, CtrlDragMovesTheLevelFinely)
{
    openMixer();
    auto& level = strip (1).level;
    const auto from = pointOf (level, 0.0);
    const auto to = from + juce::Point<int> (0, 60);

    drag (level, from, to, 30);
    const auto plainChange = 0.0f - processor.padMixes[1].levelDb;
    // Undoing restores 0 dB, so the fine drag starts from the same value over the same 60 pixels.
    undoAll();

    drag (level, from, to, 30, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    const auto fineChange = 0.0f - processor.padMixes[1].levelDb;

    EXPECT_GT (plainChange, 10.0f);
    EXPECT_GT (fineChange, 0.0f);
    // With Ctrl held, the same path must move the level by less than a quarter as much.
    EXPECT_LT (fineChange, plainChange / 4.0f);
}

TEST_F (MixerWindow, TypedValuesSetTheMixAndDoubleClickResets)
{
    openMixer();

    struct Case
    {
        const char* control;
        juce::Slider& (*sliderOf) (MixerStrip&);
        const char* typed;
        const char* shown;
        std::function<bool (const PadMix&)> holds;
    };
    // Each case gives the text typed and the text shown after. For example, "L30" stores a pan of
    // -0.3 and shows "L30"; "40" stores a velocity of 0.4 and shows "40%"; "25" cents shows as
    // "+25".
    const Case cases[] = {
        { "level", [] (MixerStrip& s) -> juce::Slider& { return s.level; }, "-6", "-6.0 dB",
          [] (const PadMix& m) { return m.levelDb == -6.0f && ! m.levelOff; } },
        { "level off", [] (MixerStrip& s) -> juce::Slider& { return s.level; }, "-inf", "off",
          [] (const PadMix& m) { return m.levelOff; } },
        { "pan", [] (MixerStrip& s) -> juce::Slider& { return s.pan; }, "L30", "L30",
          [] (const PadMix& m) { return m.pan == -0.3f; } },
        { "tune", [] (MixerStrip& s) -> juce::Slider& { return s.tune; }, "-7", "-7",
          [] (const PadMix& m) { return m.tuneSemitones == -7; } },
        { "cents", [] (MixerStrip& s) -> juce::Slider& { return s.cents; }, "25", "+25",
          [] (const PadMix& m) { return m.tuneCents == 25; } },
        { "length", [] (MixerStrip& s) -> juce::Slider& { return s.length; }, "250 ms", "250 ms",
          [] (const PadMix& m) { return m.lengthMs == 250.0; } },
        { "velocity", [] (MixerStrip& s) -> juce::Slider& { return s.velocity; }, "40", "40%",
          [] (const PadMix& m) { return m.velocityAmount == 0.4f; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.control);
        auto& slider = c.sliderOf (strip (6));

        typeInto (slider, c.typed);
        EXPECT_TRUE (c.holds (processor.padMixes[6]));
        EXPECT_EQ (valueBoxOf (slider).getText(), c.shown);
        EXPECT_TRUE (editor->kitEdited);

        // The double-click lands on the slider's own value position. The whole PadMix must equal
        // the default afterwards, so the reset touches only this control.
        slider.mouseDoubleClick (EditorTest::mouseEventAt (slider, pointOf (slider, slider.getValue())));
        EXPECT_EQ (processor.padMixes[6], PadMix());

        EXPECT_EQ (undoAll(), 2) << "typed value and reset, a step each";
        // Redo restores only the first undone step, the typed value. The undoAll that follows
        // clears it so the next case starts from the default.
        editor->redoStep();
        EXPECT_TRUE (c.holds (processor.padMixes[6])) << "redo brings back the typed value";
        undoAll();
    }
}

TEST_F (MixerWindow, TogglesAndChokeChoiceAreAStepEach)
{
    openMixer();
    auto& s = strip (9);

    // Each click is queued and is applied only when the messages are dispatched.
    for (auto* button : { &s.mute, &s.solo, &s.reverse })
        button->triggerClick();

    EditorTest::dispatchPendingMessages();
    // Choke id 3 means group 2, because the ids are the group plus one; undoing it shows id 1
    // again.
    s.choke.setSelectedId (3, juce::sendNotificationSync);

    const auto& mix = processor.padMixes[9];
    EXPECT_TRUE (mix.mute);
    EXPECT_TRUE (mix.solo);
    EXPECT_TRUE (mix.reverse);
    EXPECT_EQ (mix.chokeGroup, 2);
    EXPECT_EQ (undoAll(), 4);
    EXPECT_EQ (processor.padMixes[9], PadMix());
    EXPECT_FALSE (s.mute.getToggleState());
    EXPECT_EQ (s.choke.getSelectedId(), 1);
}

TEST_F (MixerWindow, MatchLevelsSwitchesTheProcessorAsOneStep)
{
    auto& e = openMixer();
    e.mixerView.matchLevels.triggerClick();
    EditorTest::dispatchPendingMessages();

    EXPECT_TRUE (processor.matchLevels);
    EXPECT_TRUE (e.kitEdited);

    e.undoStep();
    EXPECT_FALSE (processor.matchLevels);
    EXPECT_FALSE (e.mixerView.matchLevels.getToggleState());
}

TEST_F (MixerWindow, CopyMixCopiesEverySettingAsOneStep)
{
    auto& e = openMixer();
    PadMix source;
    source.levelDb = -4.5f;
    source.pan = 0.25f;
    source.tuneSemitones = 3;
    source.tuneCents = -20;
    source.lengthMs = 80.0;
    source.reverse = true;
    source.velocityAmount = 0.3f;
    source.chokeGroup = 4;
    source.mute = true;
    source.solo = true;
    // This setPadMix is not an undo step: undoAll finds only the copy's single step.
    ASSERT_TRUE (processor.setPadMix (2, source));

    // The copy takes every field from pad 2 to pad 7 and leaves the source unchanged. Choke group
    // 4 appears on the strip as id 5.
    e.padMenu.handle (PadMenu::copyMixItem (2, 7));
    EXPECT_EQ (processor.padMixes[7], source);
    EXPECT_EQ (processor.padMixes[2], source);
    EXPECT_TRUE (strip (7).reverse.getToggleState());
    EXPECT_EQ (strip (7).choke.getSelectedId(), 5);
    EXPECT_TRUE (e.kitEdited);

    EXPECT_EQ (undoAll(), 1);
    EXPECT_EQ (processor.padMixes[7], PadMix());
}

TEST_F (MixerWindow, MetersShowAPlayedPadAndTheClipLightHoldsForASecond)
{
    processor.prepareToPlay (44100.0, 512);
    const auto loud = temp.getChild ("loud.wav");
    // A second long: still sounding when the meters look after the block.
    ASSERT_TRUE (TestAudioFiles::write (loud, 1, 44100, 44100.0, TestAudioFiles::constant (0.5f)));

    openMixer();
    ASSERT_TRUE (processor.loadSampleFromFile (0, loud));
    ASSERT_TRUE (processor.loadSampleFromFile (5, loud));
    tick();

    // Only pad 0 is played, so pad 5 shows the loaded-but-silent case with a level of exactly 0.
    ProcessorHarness::render (processor, 512, { { 0, 60, 127 } });
    tick();

    EXPECT_GT (strip (0).meter.getLevel(), 0.1f);
    EXPECT_EQ (strip (5).meter.getLevel(), 0.0f);
    EXPECT_GT (editor->mixerView.outputMeter.getLevel(), 0.1f);
    EXPECT_FALSE (editor->mixerView.clipLight.isLit());

    // Two loud pads raised by 12 dB drive the mix past full scale.
    PadMix loudMix;
    loudMix.levelDb = PadMix::maxLevelDb;
    ASSERT_TRUE (processor.setPadMix (0, loudMix));
    ASSERT_TRUE (processor.setPadMix (5, loudMix));
    // Notes 60 and 65 sound pads 0 and 5. A 0.5 signal raised by 12 dB is about 0.5 * 3.98, close
    // to 2.0 each, well past full scale.
    ProcessorHarness::render (processor, 512, { { 0, 60, 127 }, { 0, 65, 127 } });
    tick();
    EXPECT_TRUE (editor->mixerView.clipLight.isLit());

    // The light counts ticks from the clip: with holdTicks - 1 more ticks, still lit.
    tick (ClipLight::holdTicks - 1);
    EXPECT_TRUE (editor->mixerView.clipLight.isLit());
    // Resetting the play positions ends both samples, so the next block is silent and adds no new
    // clip. Two more ticks pass the hold.
    processor.padPositions[0] = -1; // both hits over
    processor.padPositions[5] = -1;
    ProcessorHarness::render (processor, 512);
    tick (2);
    EXPECT_FALSE (editor->mixerView.clipLight.isLit());
}

TEST_F (MixerWindow, StripsFollowChangesMadeElsewhere)
{
    auto& e = openMixer();
    PadMix changed;
    changed.pan = -1.0f;
    changed.mute = true;
    processor.setPadMix (11, changed);

    e.timerCallback();
    EXPECT_EQ (strip (11).pan.getValue(), -100.0);
    EXPECT_TRUE (strip (11).mute.getToggleState());

    // A host's restore of another state.
    const auto state = ProcessorHarness::saveState (processor);
    processor.setPadMix (11, PadMix());
    // The timer tick in between makes the strip show the default first, so the mute it shows after
    // the restore must come from the restored state.
    e.timerCallback();
    ProcessorHarness::restoreState (processor, state);
    e.timerCallback();
    EXPECT_TRUE (strip (11).mute.getToggleState());
}

using MixerRendering = MixerFixture;

TEST_F (MixerRendering, DrawsTheStripsInThePadAreaOnly)
{
    processor.prepareToPlay (44100.0, 512);
    auto& e = openMixer();

    PadMix shaped;
    shaped.levelDb = -6.0f;
    shaped.pan = 0.4f;
    shaped.tuneSemitones = -3;
    shaped.chokeGroup = 1;
    processor.setPadMix (1, shaped);
    processor.setPadRole (0, DrumCategory::kick);
    processor.setPadRole (4, DrumCategory::hatClosed);
    ProcessorHarness::render (processor, 512, { { 0, 60, 127 }, { 0, 62, 100 } });
    tick();

    const auto shot = EditorTest::render (e);
    const auto area = e.mixerView.getBounds();

    // Outside the mixer, the window is what the pad view shows without its pads.
    editor->padMenu.handle (PadMenu::mixerItem);
    for (auto& pad : e.pads)
        pad->setVisible (false);
    e.mixerButton.setVisible (true);
    e.mixerButton.setToggleState (true, juce::dontSendNotification);
    e.mixerButton.setButtonText ("Back to Pads");
    const auto withoutMixer = EditorTest::render (e);

    int differences = 0, drawnInside = 0;

    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
        {
            if (area.contains (x, y))
                drawnInside += shot.getPixelAt (x, y).getARGB() != EditorTest::backgroundArgb ? 1 : 0;
            else
                differences += shot.getPixelAt (x, y) != withoutMixer.getPixelAt (x, y) ? 1 : 0;
        }

    EXPECT_EQ (differences, 0);
    // Over half the mixer area must differ from the window background, so the strips are really
    // drawn and not just reserved space.
    EXPECT_GT (drawnInside, area.getWidth() * area.getHeight() / 2);

    EditorTest::saveScreenshotIfAsked (shot, "mixer.png");
}

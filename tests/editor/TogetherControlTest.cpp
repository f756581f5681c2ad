/*
 * Tests the Together control: where it sits and its 0 to 100 range, how a drag on its slider
 * becomes one processor change and one undo step, and how a roll above zero reports its pack on
 * the pack label and in pad tooltips. eventAt builds synthetic left-button events on the slider.
 * TogetherWindow::drag feeds a press, ten drag moves and a release through those events, and calls
 * a probe halfway so a test can read state while the drag is still under way.
 */
#include "EditorTestSupport.h"
#include "playing/PadNotes.h"

using EditorTest::EditorFixture;

namespace
{
/** A press or a drag at x on the bar; a drag as the mouse reports it once it has moved, which
    is what tells a bar's drag from a click on its value. */
juce::MouseEvent eventAt (juce::Slider& bar, int x, bool dragged)
{
    // One timestamp serves as both the event and the press time. The press position is fixed at x
    // = 0, level with where, on the bar's vertical middle.
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> where (static_cast<float> (x), static_cast<float> (bar.getHeight() / 2));
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &bar, &bar, now, { 0.0f, where.y }, now, 1, dragged);
}

class TogetherWindow : public EditorFixture
{
protected:
    // Moves in ten equal integer steps. From 0 to 60, step i lands at 6 * i and the probe runs
    // after step 5, at x = 30.
    void drag (juce::Slider& bar, int fromX, int toX, const std::function<void()>& midway)
    {
        bar.mouseDown (eventAt (bar, fromX, false));

        for (int i = 1; i <= 10; ++i)
        {
            bar.mouseDrag (eventAt (bar, fromX + (toX - fromX) * i / 10, true));

            if (i == 5)
                midway();
        }

        bar.mouseUp (eventAt (bar, toX, true));
    }
};
} // namespace

TEST_F (TogetherWindow, SitsBelowRandomizeAndShowsItsValue)
{
    processor.setSampleFolder (makeSampleFolder ("Drums", 14));
    processor.setTogether (35);
    auto& e = openEditor();
    auto& control = e.togetherControl;

    // y = 478 puts the control below the randomize label, which ends at 439 + 20 = 459, and above
    // the lock-all button at 619.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (30, 478, 100, 46));
    EXPECT_TRUE (control.isVisible());
    EXPECT_FALSE (control.getBounds().intersects (e.randomizeLabel.getBounds()));
    EXPECT_FALSE (control.getBounds().intersects (e.lockAllButton.getBounds()));
    EXPECT_EQ (control.caption.getText(), "Together");
    EXPECT_EQ (control.amount.getTextFromValue (control.amount.getValue()), "35 %");
    EXPECT_EQ (control.amount.getMinimum(), 0.0);
    EXPECT_EQ (control.amount.getMaximum(), 100.0);
}

TEST_F (TogetherWindow, ADragIsOneUndoStepThatMarksTheKitAndADoubleClickResetsIt)
{
    processor.setSampleFolder (makeSampleFolder ("Drums", 14));
    auto& e = openEditor();
    auto& bar = e.togetherControl.amount;
    ASSERT_FALSE (e.kitEdited);
    int midway = -1;
    double barMidway = 0.0;

    // Drags to six tenths of the bar's width, which on a 0 to 100 range should settle near 60.
    drag (bar, 0, bar.getWidth() * 6 / 10, [&] { midway = processor.getTogether(); barMidway = bar.getValue(); });

    EXPECT_GT (barMidway, 20.0) << "the bar follows the mouse";
    // Halfway through, the bar has passed 20 but the processor still holds 0, because the setting
    // is applied only when the drag ends.
    EXPECT_EQ (midway, 0) << "the setting changes once, when the drag ends";
    EXPECT_NEAR (processor.getTogether(), 60, 3);
    EXPECT_TRUE (e.kitEdited);
    EXPECT_TRUE (e.kitSelector.getText().endsWith (" (Edited)")) << e.kitSelector.getText();

    e.undoStep();
    EXPECT_EQ (processor.getTogether(), 0);
    // One undo leaving nothing to undo shows that the whole drag was recorded as a single step.
    EXPECT_FALSE (processor.rollHistory.canUndo()) << "the whole drag was one step";
    // After each undo and redo, showCurrent is called before the bar's value is read.
    e.togetherControl.showCurrent();
    EXPECT_EQ (bar.getValue(), 0.0) << "the control follows the undo";

    e.redoStep();
    e.togetherControl.showCurrent();
    EXPECT_NEAR (bar.getValue(), 60.0, 3.0);

    // A double-click sets the value back to 0 %, and undoing it restores about 60, so it is its
    // own undo step.
    bar.mouseDoubleClick (eventAt (bar, 5, false));
    EXPECT_EQ (processor.getTogether(), 0) << "a double-click goes back to 0 %";
    e.undoStep();
    EXPECT_NEAR (processor.getTogether(), 60, 3) << "and is a step of its own";
}

TEST_F (TogetherWindow, ARollAboveZeroSaysWhichPackItCameFromAndWhichPadsCameFromElsewhere)
{
    // Two packs of six: whichever a roll draws, half the pads must come from the other.
    const auto drums = temp.getChild ("Drums");
    // Both packs hold the same six names, so a pad's pack can only be told by the name of its
    // sample's parent folder.
    for (const auto* pack : { "Pack A/", "Pack B/" })
        EditorTest::writeSamples (drums, { juce::String (pack) + "Kick 1.wav", juce::String (pack) + "Snare 1.wav", juce::String (pack) + "Hat 1.wav",
                                           juce::String (pack) + "Clap 1.wav", juce::String (pack) + "Tom 1.wav", juce::String (pack) + "Ride 1.wav" });

    // A fixed seed makes the ten rolls repeatable.
    processor.seedRandomPicks (7);
    processor.setSampleFolder (drums);
    // The library analysis finishes before the editor opens, so pack data exists before any roll.
    processor.libraryAnalyser.waitUntilIdle();
    auto& e = openEditor();
    EXPECT_EQ (e.togetherHint.getText(), "0 %: any pack\n100 %: one kit");
    EXPECT_TRUE (e.togetherHint.isVisible());
    EXPECT_TRUE (e.packLabel.getText().isEmpty()) << "no pack at 0 %";

    processor.setTogether (100);
    juce::StringArray packsSeen;

    for (int roll = 0; roll < 10; ++roll)
    {
        e.randomizeButton.triggerClick();
        // Pending messages are handled before the label is read.
        EditorTest::dispatchPendingMessages();
        const auto line = e.packLabel.getText();
        ASSERT_TRUE (line.startsWith ("Rolled from Pack ")) << line;
        // Takes the text between "Rolled from " and the first ";". For "Rolled from Pack A; pads …
        // from elsewhere" this gives "Pack A", matching a parent folder name.
        const auto pack = line.fromFirstOccurrenceOf ("Rolled from ", false, false).upToFirstOccurrenceOf (";", false, false);
        packsSeen.addIfNotAlreadyThere (pack);

        // Each pad from elsewhere is named on the line and in its hover text, and only those.
        juce::StringArray elsewhere;
        for (int pad = 0; pad < PluginEditor::numPads; ++pad)
        {
            // A pad counts as from the pack when its sample's parent folder name equals the pack
            // named on the line.
            const auto fromPack = juce::File (processor.padSamplePaths[pad]).getParentDirectory().getFileName() == pack;
            EXPECT_EQ (e.pads[pad]->getTooltip().contains ("from outside the roll's pack"), ! fromPack) << pad;

            if (! fromPack)
                elsewhere.add (PadNotes::nameOf (pad));
        }

        // Twelve pads and six samples per pack mean that even at 100 % exactly six pads come from
        // the other pack.
        EXPECT_EQ (elsewhere.size(), 6) << line;
        // The pad names are joined with ", " in pad order, which is the form the line must
        // contain.
        EXPECT_TRUE (line.contains ("; pads " + elsewhere.joinIntoString (", ") + " from elsewhere")) << line;
    }

    processor.setTogether (0);
    e.randomizeButton.triggerClick();
    EditorTest::dispatchPendingMessages();
    // At 0 % a roll clears the pack line.
    EXPECT_TRUE (e.packLabel.getText().isEmpty());
}

// The groove line under the pads, driven through its own controls: Play and Stop, the groove and
// its tempo, and Roll every, whose rolls the window shows as it shows Randomize's.
#include "EditorTestSupport.h"
#include "ProcessorHarness.h"

#include "grooves/GrooveLibrary.h"

using GrooveWindow = EditorTest::EditorFixture;

TEST_F (GrooveWindow, GrooveBarPlaysTheKitChoosesTheGrooveAndShowsEachRollAtItsBarLine)
{
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    auto& e = openEditor();
    EXPECT_FALSE (e.grooveBar.isVisible()) << "not on the welcome screen";

    e.loadFolderAndShowUI (makeSampleFolder ("drums", 30));
    auto& bar = e.grooveBar;
    ASSERT_TRUE (bar.isVisible());
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (160, 776, 864, 22));

    for (auto* child : e.getChildren())
    {
        if (child != &bar && child->isVisible())
        {
            EXPECT_FALSE (child->getBounds().intersects (bar.getBounds())) << child->getName();
        }
    }

    for (auto* control : std::initializer_list<juce::SettableTooltipClient*> { &bar.playButton, &bar.grooveChoice, &bar.tempo, &bar.rollChoice })
        EXPECT_TRUE (control->getTooltip().isNotEmpty());

    // The groove and its own tempo; a tempo of the user's; each a change of the kit.
    const auto funk = GrooveLibrary::indexOf ("Funk");
    ASSERT_GE (funk, 0);
    bar.grooveChoice.setSelectedId (funk + 1, juce::sendNotificationSync);
    EXPECT_EQ (processor.getGroove(), funk);
    EXPECT_EQ (juce::roundToInt (bar.tempo.getValue()), GrooveLibrary::all()[(size_t) funk].defaultBpm);
    EXPECT_EQ (e.kitSelector.getText(), PluginEditor::untitledKitName + PluginEditor::editedMark);
    bar.tempo.setValue (120.0, juce::sendNotificationSync);
    EXPECT_EQ (processor.getGrooveTempo(), 120);
    bar.tempo.setValue (400.0, juce::sendNotificationSync);
    EXPECT_EQ (processor.getGrooveTempo(), 240) << "the tempo's range ends at 240 BPM";
    bar.tempo.setValue (120.0, juce::sendNotificationSync);

    EXPECT_EQ (bar.rollChoice.getText(), "off");
    bar.rollChoice.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor.getRollEveryBars(), 1);

    bar.playButton.onClick();
    EXPECT_TRUE (processor.isGroovePlaying());
    EXPECT_EQ (bar.playButton.getButtonText(), "Stop");

    // A roll every bar: made within the bar, shown on the pads, one step of Undo.
    juce::StringArray before (processor.padSamplePaths, PluginEditor::numPads);
    processor.followGroove();

    while (processor.padsLoading() != 0)
        juce::Thread::sleep (1);

    ProcessorHarness::render (processor, 512);
    e.timerCallback();
    const juce::StringArray after (processor.padSamplePaths, PluginEditor::numPads);
    EXPECT_NE (after, before);

    for (int pad = 0; pad < PluginEditor::numPads; ++pad)
        EXPECT_EQ (e.pads[pad]->sampleName, processor.padSampleNames[pad]) << pad;

    ASSERT_TRUE (e.undoButton.isEnabled());
    e.undoButton.onClick();
    EXPECT_EQ (juce::StringArray (processor.padSamplePaths, PluginEditor::numPads), before);

    bar.playButton.onClick();
    EXPECT_FALSE (processor.isGroovePlaying());
    EXPECT_EQ (bar.playButton.getButtonText(), "Play");
}

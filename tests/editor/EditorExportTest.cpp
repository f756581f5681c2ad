#include "EditorTestSupport.h"
#include "ProcessorHarness.h"
#include "x11/IgnoreXErrors.h"

namespace
{
/** A press at down moved to now, as the pad receives it while the button is held. */
juce::MouseEvent dragEvent (juce::Component& target, juce::Point<int> down, juce::Point<int> now)
{
    const auto time = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), now.toFloat(), juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, time, down.toFloat(), time, 1, down != now);
}

/** A processor at 48 kHz with two pads playing written tones, the first louder and panned. */
class EditorExport : public EditorTest::EditorFixture
{
protected:
    juce::File out = temp.getChild ("out");

    void SetUp() override
    {
        ASSERT_TRUE (out.createDirectory());
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        for (int pad = 0; pad < 2; ++pad)
        {
            const auto file = temp.getChild ("samples/Tone " + juce::String (pad) + ".wav");
            ASSERT_TRUE (TestAudioFiles::write (file, 1, 9600, 44100.0, [pad] (int, int frame) { return 0.4f * std::sin (0.05f * frame * (pad + 1)); }, 24));
            ASSERT_TRUE (processor.loadSampleFromFile (pad, file));
        }

        PadMix mix;
        mix.levelDb = 3.0f;
        mix.pan = -0.4f;
        ASSERT_TRUE (processor.setPadMix (0, mix));
    }
};
} // namespace

TEST_F (EditorExport, PadsMenuOffersEachFormatAndHandsTheChoiceOn)
{
    auto& window = openEditor();
    std::vector<KitExporter::Format> chosen;
    window.padMenu.callbacks.exportChosen = [&] (KitExporter::Format format) { chosen.push_back (format); };

    const auto menu = window.padMenu.build();
    const juce::PopupMenu* formats = nullptr;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().text == "Export kit")
            formats = items.getItem().subMenu.get();

    ASSERT_NE (formats, nullptr);
    juce::StringArray names;

    for (juce::PopupMenu::MenuItemIterator items (*formats); items.next();)
    {
        names.add (items.getItem().text);
        window.padMenu.handle (items.getItem().itemID);
    }

    EXPECT_EQ (names.joinIntoString ("|"), "Hydrogen drum kit...|SFZ...|Samples...");
    EXPECT_EQ (chosen, (std::vector<KitExporter::Format> { KitExporter::Format::hydrogen, KitExporter::Format::sfz, KitExporter::Format::samples }));
}

TEST_F (EditorExport, ExportRunsInTheBackgroundAndItsResultBecomesANotice)
{
    juce::StringArray notices;
    KitExportFlow flow (processor, [&] (const juce::String& text) { notices.add (text); }, [] { return juce::String ("Live Set"); });

    ASSERT_TRUE (flow.exportTo (out, KitExporter::Format::sfz));
    EXPECT_EQ (notices.joinIntoString ("|"), "Exporting...") << "the call returns before the export is written";

    for (int i = 0; i < 500 && notices.size() < 2; ++i)
    {
        EditorTest::dispatchPendingMessages();
        juce::Thread::sleep (10);
    }

    ASSERT_EQ (notices.size(), 2) << notices.joinIntoString ("|");
    EXPECT_FALSE (flow.isExporting());
    EXPECT_TRUE (flow.lastResult().succeeded()) << flow.lastResult().error;
    EXPECT_TRUE (out.getChildFile ("Live Set/Live Set.sfz").existsAsFile());
    EXPECT_TRUE (notices[1].startsWith ("Exported to " + out.getChildFile ("Live Set").getFullPathName())) << notices[1];
    EXPECT_TRUE (notices[1].contains ("left out pads 3, 4, 5, 6, 7, 8, 9, 10, 11, 12")) << notices[1];
}

TEST_F (EditorExport, ADragPastAFewPixelsAsksOnceForTheDragOutAndAClickStillAuditions)
{
    auto& window = openEditor();
    auto& pad = *window.pads[0];
    int drags = 0;
    pad.onDragOut = [&] { ++drags; };
    const auto triggers = processor.padTriggerCounts[0].load();

    EditorTest::pressAt (pad, { 90, 90 });
    EXPECT_EQ (processor.padTriggerCounts[0].load(), triggers + 1) << "the press auditions at once";

    pad.mouseDrag (dragEvent (pad, { 90, 90 }, { 93, 92 }));
    EXPECT_EQ (drags, 0) << "a wobble is still a click";

    pad.mouseDrag (dragEvent (pad, { 90, 90 }, { 97, 90 }));
    pad.mouseDrag (dragEvent (pad, { 90, 90 }, { 120, 90 }));
    EXPECT_EQ (drags, 1) << "one drag out per press";

    EditorTest::pressAt (pad, pad.lockArea.getCentre());
    pad.mouseDrag (dragEvent (pad, pad.lockArea.getCentre(), pad.lockArea.getCentre() + juce::Point<int> (0, 30)));
    EXPECT_EQ (drags, 1) << "a press on the padlock only toggles the lock";
}

TEST_F (EditorExport, ADraggedPadIsItsHitAsItPlaysInAFolderCleanedUpLater)
{
    PadDragOut dragOut (processor);
    const auto file = dragOut.writeHit (0);
    ASSERT_TRUE (file.has_value());
    EXPECT_TRUE (file->isAChildOf (PadDragOut::dragFolder()));
    EXPECT_EQ (file->getFileName(), "01 C any - Tone 0.wav");
    EXPECT_FALSE (dragOut.writeHit (5).has_value()) << "a pad without a sample has nothing to drag";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (*file));
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> written (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&written, 0, written.getNumSamples(), 0, true, true);

    const auto played = ProcessorHarness::render (processor, written.getNumSamples(), { { 0, 36, 127 } });
    float worst = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < written.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (written.getSample (channel, i) - played.getSample (channel, i)));

    EXPECT_EQ (written.getNumSamples(), processor.padLengths[0]);
    EXPECT_LT (worst, 1.0e-6f);

    // Younger drags stay for the host to read; older ones go at the next drag.
    const auto dragFolder = file->getParentDirectory();
    PadDragOut::removeOldDrags();
    EXPECT_TRUE (file->existsAsFile());
    ASSERT_TRUE (dragFolder.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (PadDragOut::keepMinutes + 1)));
    PadDragOut::removeOldDrags();
    EXPECT_FALSE (dragFolder.exists());
}

TEST_F (EditorExport, TheWindowsPadHandsItsHitFileToTheDrag)
{
    // A real drag on a real window: its X properties need a window manager this server lacks.
    ignoreXErrors();
    auto& window = openEditor();
    window.setVisible (true);
    window.addToDesktop (0);
    const auto before = PadDragOut::dragFolder().findChildFiles (juce::File::findDirectories, false);

    window.pads[1]->onDragOut();

    auto after = PadDragOut::dragFolder().findChildFiles (juce::File::findDirectories, false);
    after.removeValuesIn (before);
    ASSERT_EQ (after.size(), 1);
    EXPECT_TRUE (after[0].getChildFile ("02 C# any - Tone 1.wav").existsAsFile());
    window.removeFromDesktop();
    after[0].deleteRecursively();
}

/*
 * Tests kit export and pad drag-out from the editor: the Pads menu's format submenu, the
 * background export flow and its notices, the export dialog and its result bar, the pad drag
 * gesture with the hit files it writes, and path elision for long result paths. The EditorExport
 * fixture runs the processor at 48 kHz with 512-sample blocks and loads written tones onto pads 0
 * and 1 only, so pads 3 to 12 (counted from one) are reported as left out. Pad 0's mix is raised 3
 * dB and panned left before any test body runs, so a dragged hit that matches the rendered output
 * must carry that mix.
 */
#include "EditorTestSupport.h"
#include "ProcessorHarness.h"
#include "x11/IgnoreXErrors.h"
#include "editor/KitExportDialog.h"
#include "editor/PathElision.h"
#include "editor/PlainFont.h"

namespace
{
/** A press at down moved to now, as the pad receives it while the button is held. */
juce::MouseEvent dragEvent (juce::Component& target, juce::Point<int> down, juce::Point<int> now)
{
    // One timestamp serves as both press and event time; the last argument marks the event as a
    // drag only when now differs from down, so an unmoved position still reads as a click.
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
        // The source tones are written at 44.1 kHz, while the processor is prepared at 48 kHz with
        // 512-sample blocks.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        for (int pad = 0; pad < 2; ++pad)
        {
            const auto file = temp.getChild ("samples/Tone " + juce::String (pad) + ".wav");
            // 9600 frames at 24 bits; the frequency factor pad + 1 gives pad 1 twice pad 0's
            // pitch, so the two pads' files differ.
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
    // The callback only records the format, so handling an item here never opens a dialog.
    window.padMenu.callbacks.exportChosen = [&] (KitExporter::Format format) { chosen.push_back (format); };

    const auto menu = window.padMenu.build();
    const juce::PopupMenu* formats = nullptr;

    // The format submenu is located by its text; if no "Export kit" item exists, formats stays
    // null and the ASSERT ends the test.
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().text == "Export kit")
            formats = items.getItem().subMenu.get();

    ASSERT_NE (formats, nullptr);
    juce::StringArray names;

    for (juce::PopupMenu::MenuItemIterator items (*formats); items.next();)
    {
        names.add (items.getItem().text);
        // Each item is handled by its own id in menu order, so the recorded list must come out as
        // hydrogen, sfz, samples.
        window.padMenu.handle (items.getItem().itemID);
    }

    EXPECT_EQ (names.joinIntoString ("|"), "Hydrogen drum kit...|SFZ...|Samples...");
    EXPECT_EQ (chosen, (std::vector<KitExporter::Format> { KitExporter::Format::hydrogen, KitExporter::Format::sfz, KitExporter::Format::samples }));
}

TEST_F (EditorExport, ExportRunsInTheBackgroundAndItsResultBecomesANotice)
{
    juce::StringArray notices;
    KitExportFlow flow (processor, [&] (const juce::String& text) { notices.add (text); }, [] { return juce::String ("Live Set"); });

    // exportTo returns before the files are written, so at this point only the "Exporting..."
    // notice exists.
    ASSERT_TRUE (flow.exportTo (out, KitExporter::Format::sfz));
    EXPECT_EQ (notices.joinIntoString ("|"), "Exporting...") << "the call returns before the export is written";

    // Up to 500 rounds of 10 ms, about five seconds, dispatching pending messages so the finished
    // result can reach the notice callback.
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
    // Pad numbers in the notice count from one: pads 3 to 12 are the ten the fixture left without
    // a sample.
    EXPECT_TRUE (notices[1].contains ("left out pads 3, 4, 5, 6, 7, 8, 9, 10, 11, 12")) << notices[1];
}

TEST_F (EditorExport, ADragPastAFewPixelsAsksOnceForTheDragOutAndAClickStillAuditions)
{
    auto& window = openEditor();
    auto& pad = *window.pads[0];
    int drags = 0;
    pad.onDragOut = [&] { ++drags; };
    // The count is read before the press, so the comparison below counts only this press's
    // trigger.
    const auto triggers = processor.padTriggerCounts[0].load();

    EditorTest::pressAt (pad, { 90, 90 });
    EXPECT_EQ (processor.padTriggerCounts[0].load(), triggers + 1) << "the press auditions at once";

    // A 3-by-2 pixel move stays under the drag threshold.
    pad.mouseDrag (dragEvent (pad, { 90, 90 }, { 93, 92 }));
    EXPECT_EQ (drags, 0) << "a wobble is still a click";

    // A 7 pixel move crosses the threshold and fires onDragOut once; moving on to 30 pixels within
    // the same press must not fire it again.
    pad.mouseDrag (dragEvent (pad, { 90, 90 }, { 97, 90 }));
    pad.mouseDrag (dragEvent (pad, { 90, 90 }, { 120, 90 }));
    EXPECT_EQ (drags, 1) << "one drag out per press";

    // A fresh press on the padlock must not start a drag even after moving 30 pixels down.
    EditorTest::pressAt (pad, pad.lockArea.getCentre());
    pad.mouseDrag (dragEvent (pad, pad.lockArea.getCentre(), pad.lockArea.getCentre() + juce::Point<int> (0, 30)));
    EXPECT_EQ (drags, 1) << "a press on the padlock only toggles the lock";
}

TEST_F (EditorExport, ADraggedPadIsItsHitAsItPlaysInAFolderCleanedUpLater)
{
    PadDragOut dragOut (processor);
    // writeHit returns an empty optional for a pad without a sample, as pad 5 shows below.
    const auto file = dragOut.writeHit (0);
    ASSERT_TRUE (file.has_value());
    EXPECT_TRUE (file->isAChildOf (PadDragOut::dragFolder()));
    // The name joins the two-digit pad number counted from one, the note, "any" and the sample's
    // name.
    EXPECT_EQ (file->getFileName(), "01 C any - Tone 0.wav");
    EXPECT_FALSE (dragOut.writeHit (5).has_value()) << "a pad without a sample has nothing to drag";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (*file));
    ASSERT_NE (reader, nullptr);
    // The buffer is stereo to match the render, and read's last two arguments request both the
    // left and right channels.
    juce::AudioBuffer<float> written (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&written, 0, written.getNumSamples(), 0, true, true);

    // The render covers exactly the written file's length, so the two buffers line up sample by
    // sample.
    const auto played = ProcessorHarness::render (processor, written.getNumSamples(), { { 0, 36, 127 } });
    float worst = 0.0f;

    // The largest absolute difference over both channels; staying under 1e-6 means the file is the
    // hit as played, mix and pan included.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < written.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (written.getSample (channel, i) - played.getSample (channel, i)));

    // The file's length is the pad's stored length, not the 9600 frames of its source.
    EXPECT_EQ (written.getNumSamples(), processor.padLengths[0]);
    EXPECT_LT (worst, 1.0e-6f);

    // Younger drags stay for the host to read; older ones go at the next drag.
    const auto dragFolder = file->getParentDirectory();
    // The first call keeps the just-written drag, since its folder is younger than keepMinutes.
    PadDragOut::removeOldDrags();
    EXPECT_TRUE (file->existsAsFile());
    // Backdating the folder to one minute past keepMinutes makes the next call delete the whole
    // folder.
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
    // The existing drag folders are recorded so that the one folder this drag makes can be picked
    // out even when older drags remain.
    const auto before = PadDragOut::dragFolder().findChildFiles (juce::File::findDirectories, false);

    // Calling onDragOut directly runs the pad's drag handler without a mouse gesture.
    window.pads[1]->onDragOut();

    auto after = PadDragOut::dragFolder().findChildFiles (juce::File::findDirectories, false);
    after.removeValuesIn (before);
    ASSERT_EQ (after.size(), 1);
    EXPECT_TRUE (after[0].getChildFile ("02 C# any - Tone 1.wav").existsAsFile());
    window.removeFromDesktop();
    // Removes only the folder this test made.
    after[0].deleteRecursively();
}

namespace
{
/** The export dialog's content, while its window is open. */
KitExportDialog* exportDialogOf (KitExportFlow& flow)
{
    auto* window = flow.openDialog();
    // Null either when no dialog window is open or when its content is some other component type.
    return window != nullptr ? dynamic_cast<KitExportDialog*> (window->getContentComponent()) : nullptr;
}

} // namespace

TEST_F (EditorExport, OneDialogAsksFormatNameAndANewFolderAndTheResultStaysWithItsPathWhole)
{
    ignoreXErrors();
    auto& e = openEditor();
    const auto homeFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::Array<juce::File> revealed;
    // reveal is replaced so that the Show folder button records the folder instead of opening it.
    e.exportResultBar.reveal = [&] (const juce::File& folder) { revealed.add (folder); };

    // Calling the menu callback directly opens the dialog just as choosing SFZ in the menu would.
    e.padMenu.callbacks.exportChosen (KitExporter::Format::sfz);
    auto* dialog = exportDialogOf (e.kitExport);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (e.kitExport.openDialog(), juce::Component::getCurrentlyModalComponent());
    EXPECT_EQ (dialog->format.getSelectedId(), 2) << "the format chosen in the menu";
    EXPECT_EQ (dialog->name.getText(), "Norvik Kit") << "an untitled kit's name";
    EXPECT_EQ (dialog->chosenFolder(), homeFolder);

    // A folder name that is a path, or climbs out, is refused and makes nothing.
    for (const auto* refused : { "../Outside", "a/b", "..", "  " })
    {
        EXPECT_FALSE (dialog->makeNewFolder (refused)) << refused;
        EXPECT_TRUE (dialog->problem.getText().isNotEmpty()) << refused;
    }

    EXPECT_FALSE (homeFolder.getSiblingFile ("Outside").exists());
    EXPECT_EQ (dialog->chosenFolder(), homeFolder);

    // The button shows a name field; Return in it creates the folder, hides the field and makes
    // the new folder the export target.
    dialog->newFolderButton.onClick();
    ASSERT_TRUE (dialog->newFolderName.isVisible());
    dialog->newFolderName.setText ("Beat Tape 2026");
    dialog->newFolderName.onReturnKey();
    EXPECT_FALSE (dialog->newFolderName.isVisible()) << "the name field goes once the folder is made";
    const auto made = homeFolder.getChildFile ("Beat Tape 2026");
    EXPECT_TRUE (made.isDirectory());
    EXPECT_EQ (dialog->chosenFolder(), made) << "the export goes into the folder just made";

    // A name with nothing in it keeps the dialog open.
    dialog->name.setText (" .. ");
    dialog->exportButton.onClick();
    EXPECT_NE (exportDialogOf (e.kitExport), nullptr);
    EXPECT_TRUE (dialog->problem.getText().isNotEmpty());

    dialog->name.setText ("Live Set");
    dialog->exportButton.onClick();
    // The dialog's closing is seen only after pending messages are dispatched.
    EditorTest::dispatchPendingMessages();
    EXPECT_EQ (exportDialogOf (e.kitExport), nullptr) << "Export closes the dialog";

    // Waits up to about five seconds for the background export to show the result bar.
    for (int i = 0; i < 500 && ! e.exportResultBar.isVisible(); ++i)
    {
        EditorTest::dispatchPendingMessages();
        juce::Thread::sleep (10);
    }

    const auto kitFolder = made.getChildFile ("Live Set");
    ASSERT_TRUE (e.exportResultBar.isVisible());
    EXPECT_TRUE (kitFolder.getChildFile ("Live Set.sfz").existsAsFile());
    EXPECT_EQ (e.exportResultBar.getBounds(), juce::Rectangle<int> (160, 4, 864, 24));

    const auto shown = e.exportResultBar.text.getText();
    EXPECT_TRUE (shown.startsWith ("Exported to ")) << shown;
    EXPECT_TRUE (shown.contains ("/Live Set/Live Set.sfz (left out pads 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)")) << shown;
    // Measured with the label's own font, so this checks that the elided text really fits the
    // label's width, while the tooltip below keeps the full kit path and the reason for each
    // left-out pad.
    EXPECT_LE (PathElision::widthOf (shown, e.exportResultBar.text.getFont()), (float) e.exportResultBar.text.getWidth()) << shown;
    EXPECT_TRUE (e.exportResultBar.text.getTooltip().contains (kitFolder.getFullPathName()));
    EXPECT_TRUE (e.exportResultBar.text.getTooltip().contains ("left out pad 3: no sample"));

    // It stays: many ticks later it is still up, and shows the kit's own folder.
    tick (300);
    EXPECT_TRUE (e.exportResultBar.isVisible());
    ASSERT_TRUE (e.exportResultBar.showFolderButton.isVisible());
    e.exportResultBar.showFolderButton.onClick();
    EXPECT_EQ (revealed, juce::Array<juce::File> { kitFolder });

    // The next dialog opens where this export went.
    e.kitExport.start (KitExporter::Format::hydrogen);
    ASSERT_NE (exportDialogOf (e.kitExport), nullptr);
    EXPECT_EQ (exportDialogOf (e.kitExport)->chosenFolder(), made);
    // Cancel closes the dialog, seen after dispatching messages, and starts no export.
    exportDialogOf (e.kitExport)->cancelButton.onClick();
    EditorTest::dispatchPendingMessages();
    EXPECT_EQ (e.kitExport.openDialog(), nullptr);

    e.exportResultBar.closeButton.onClick();
    EXPECT_FALSE (e.exportResultBar.isVisible());
}

TEST (PathElisionTest, ALongPathLosesItsMiddleAndKeepsTheKitsFolderWhole)
{
    const auto font = PlainFont::withHeight (14.0f);
    const juce::String path = "/home/producer/Music/Producer Projects 2026/Beat Tape Sessions/Exports/Live Set (2)";
    const auto full = PathElision::widthOf (path, font);

    struct Case { float width; const char* endsWith; bool keepsStart; const char* shows; };
    // Each case gives the available width, the required ending, whether "/home/" must survive and
    // a failure message; widths shrink from wider than the whole path to one pixel more than "…t
    // (2)", measured with the same font.
    const Case cases[] = {
        { full + 1.0f, "Live Set (2)", true, "a path that fits is left whole" },
        { full * 0.6f, "/Live Set (2)", true, "the middle goes, the start and the last folder stay" },
        { PathElision::widthOf ("…/Live Set (2)", font) + 1.0f, "/Live Set (2)", false, "only the last folder fits" },
        { PathElision::widthOf ("…t (2)", font) + 1.0f, "t (2)", false, "the last folder's end, which numbers differ by" },
    };

    for (const auto& c : cases)
    {
        // fit returns the path unchanged only when it fits; narrower widths drop the middle first,
        // then the start, then the beginning of the last folder's name.
        const auto shown = PathElision::fit (path, font, c.width);
        EXPECT_LE (PathElision::widthOf (shown, font), c.width) << c.shows;
        EXPECT_TRUE (shown.endsWith (c.endsWith)) << c.shows << ": " << shown;
        EXPECT_EQ (shown.startsWith ("/home/"), c.keepsStart) << c.shows << ": " << shown;
        // The shown text may equal the path only in the first case, where the width exceeds full.
        EXPECT_EQ (shown == path, c.width > full) << c.shows;
    }
}

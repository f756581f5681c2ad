/*
 * Turns one pad's hit into a WAV file that can be dragged out of the window. writeHit captures the
 * processor's kit at its playing rate, collects only the chosen pad, and writes the hit into a
 * freshly named folder below dragFolder. dragOut first prunes folders older than keepMinutes, then
 * hands the file to an external drag. Cleanup goes by age, not by drag end, because the host may
 * still read the file.
 */
#include "editor/PadDragOut.h"

#include "export/ExportFileWriter.h"
#include "export/ExportablePads.h"
#include "export/ProcessorKitCapture.h"

PadDragOut::PadDragOut (ValtorineAudioProcessor& p) : processor (p) {}

PadDragOut::~PadDragOut()
{
    removeOldDrags();
}

juce::File PadDragOut::dragFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Norvik pad drags");
}

void PadDragOut::removeOldDrags()
{
    // The cutoff is keepMinutes before now. With 10, a folder last changed 11 minutes ago is
    // deleted.
    const auto oldest = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (keepMinutes);

    // This looks only at directories directly below the drag folder, which means the per-drag
    // folders.
    for (const auto& drag : dragFolder().findChildFiles (juce::File::findDirectories, false))
        if (drag.getLastModificationTime() < oldest)
            drag.deleteRecursively();
}

std::optional<juce::File> PadDragOut::writeHit (int pad) const
{
    const auto rate = ProcessorKitCapture::playingRate (processor);
    // The mask selects just this pad. For pad 3, 1u << 3 is 0b1000.
    const auto collected = ExportablePads::collect (ProcessorKitCapture::capture (processor), rate, 1u << pad);

    if (collected.pads.empty())
        return std::nullopt;

    const auto& exportable = collected.pads.front();
    const auto hit = exportable.hitAt (rate);
    // Each drag gets a new name, so a file that the host of an earlier drag is still reading is
    // never overwritten.
    const auto folder = dragFolder().getNonexistentChildFile ("drag", {}, false);

    if (! hit.has_value() || folder.createDirectory().failed())
        return std::nullopt;

    const auto file = folder.getChildFile (exportable.fileStem() + ".wav");

    if (ExportFileWriter::writeWav (file, *hit, rate).failed())
    {
        // Removing the folder after a failed write leaves no half-written file behind.
        folder.deleteRecursively();
        return std::nullopt;
    }

    return file;
}

bool PadDragOut::dragOut (int pad, juce::Component& source)
{
    removeOldDrags();
    const auto file = writeHit (pad);

    if (! file.has_value())
        return false;

    // Passing false for canMoveFiles lets the target copy the file but not move it.
    return juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file->getFullPathName() }, false, &source);
}

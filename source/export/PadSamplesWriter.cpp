/*
 * Builds a plain sample-per-pad export. It makes folder/kitName, then builds notes.txt in memory
 * with one line per pad: its notes, a tab, and its WAV name. It renders each pad's hit at the
 * export rate on a thread of its own and writes it as a WAV. The map is written last, and only
 * when every WAV succeeded.
 */
#include "export/PadSamplesWriter.h"

#include "export/ExportFileWriter.h"
#include "export/PadTasks.h"

namespace
{
// Joins the notes with single spaces, so {0, 12, 24} becomes "0 12 24".
juce::String noteList (const std::vector<int>& notes)
{
    juce::StringArray numbers;

    for (const auto note : notes)
        numbers.add (juce::String (note));

    return numbers.joinIntoString (" ");
}
} // namespace

juce::Result PadSamplesWriter::write (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::File& folder,
                                      const juce::String& kitName, double rate)
{
    const auto kitFolder = folder.getChildFile (kitName);

    if (const auto created = kitFolder.createDirectory(); created.failed())
        return juce::Result::fail ("cannot make " + kitFolder.getFullPathName() + ": " + created.getErrorMessage());

    juce::String map;
    map << "# " << kitName << ", exported from Norvik at " << juce::String (rate, 0) << " Hz"
        << (gmKitMode ? ", General MIDI drum map" : "") << "\n"
        << "# MIDI notes<TAB>file\n";

    for (const auto& pad : pads)
        map << noteList (pad.notes) << "\t" << pad.fileStem() << ".wav\n";

    // Each job reads shared pads and kitFolder only and writes a file of its own, so the parallel
    // jobs share no output.
    const auto hitsWritten = PadTasks::runEach (static_cast<int> (pads.size()), [&] (int i)
    {
        const auto& pad = pads[static_cast<size_t> (i)];
        const auto hit = pad.hitAt (rate);

        // A pad whose hit cannot be rendered fails the whole export, with the pad numbered from 1.
        if (! hit.has_value())
            return juce::Result::fail ("cannot render pad " + juce::String (pad.pad + 1));

        return ExportFileWriter::writeWav (kitFolder.getChildFile (pad.fileStem() + ".wav"), *hit, rate);
    });

    // Returning here leaves notes.txt unwritten, since the map would name missing files.
    if (hitsWritten.failed())
        return hitsWritten;

    return ExportFileWriter::writeText (kitFolder.getChildFile (mapFileName), map);
}

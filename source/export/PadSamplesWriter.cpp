#include "export/PadSamplesWriter.h"

#include "export/ExportFileWriter.h"

namespace
{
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
    {
        const auto hit = pad.hitAt (rate);

        if (! hit.has_value())
            return juce::Result::fail ("cannot render pad " + juce::String (pad.pad + 1));

        const auto fileName = pad.fileStem() + ".wav";

        if (auto written = ExportFileWriter::writeWav (kitFolder.getChildFile (fileName), *hit, rate); written.failed())
            return written;

        map << noteList (pad.notes) << "\t" << fileName << "\n";
    }

    return ExportFileWriter::writeText (kitFolder.getChildFile (mapFileName), map);
}

/*
 * Turns an export's outcome into text: describe gives one line per written file, left-out pad and
 * note, while summary squeezes it into one line with leftOutSummary's pad list.
 */
#include "export/ExportResult.h"

juce::StringArray ExportResult::describe() const
{
    juce::StringArray lines;

    if (! succeeded())
    {
        lines.add ("export failed: " + error);
        // A failed export reports only its error, whatever else was filled in.
        return lines;
    }

    for (const auto& file : written)
        lines.add ("wrote " + file.getFullPathName());

    for (const auto& pad : leftOut)
        lines.add ("left out pad " + juce::String (pad.pad + 1) + ": " + pad.reason);

    for (const auto& note : notes)
        lines.add ("note: " + note);

    return lines;
}

juce::String ExportResult::summary() const
{
    if (! succeeded())
        return "Export failed: " + error;

    return "Exported to " + (written.isEmpty() ? juce::String() : written.getFirst().getFullPathName()) + leftOutSummary();
}

juce::String ExportResult::leftOutSummary() const
{
    if (leftOut.empty())
        return {};

    juce::StringArray pads;

    for (const auto& pad : leftOut)
        pads.add (juce::String (pad.pad + 1));

    // Pads are shown from 1: left-out pads 2 and 3 give " (left out pads 3, 4)", pad 2 alone gives
    // " (left out pad 3)".
    return " (left out pad" + juce::String (pads.size() > 1 ? "s " : " ") + pads.joinIntoString (", ") + ")";
}

#include "export/ExportResult.h"

juce::StringArray ExportResult::describe() const
{
    juce::StringArray lines;

    if (! succeeded())
    {
        lines.add ("export failed: " + error);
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

    auto text = "Exported to " + (written.isEmpty() ? juce::String() : written.getFirst().getFullPathName());

    if (! leftOut.empty())
    {
        juce::StringArray pads;

        for (const auto& pad : leftOut)
            pads.add (juce::String (pad.pad + 1));

        text << " (left out pad" << (pads.size() > 1 ? "s " : " ") << pads.joinIntoString (", ") << ")";
    }

    return text;
}

/*
 * Keeps each kind once, in first-added order, with the pads noted for it; lines turns each kind
 * into one sentence.
 */
#include "export/ExportNotes.h"

void ExportNotes::add (const juce::String& what, int pad)
{
    kinds.addIfNotAlreadyThere (what);
    // Stored counted from 1, so adding pad 4 twice lists "5" once.
    padsOf[what].addIfNotAlreadyThere (pad + 1);
}

juce::StringArray ExportNotes::lines() const
{
    juce::StringArray lines;

    for (const auto& kind : kinds)
    {
        juce::StringArray pads;

        for (const auto pad : padsOf.at (kind))
            pads.add (juce::String (pad));

        lines.add (kind + " (pad" + (pads.size() > 1 ? "s " : " ") + pads.joinIntoString (", ") + ")");
    }

    return lines;
}

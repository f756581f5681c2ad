#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** What an export did: where it wrote, the pads it left out and why, and what the format could
    not hold. Any thread; a plain value. */
struct ExportResult
{
    struct LeftOutPad
    {
        int pad = 0;
        juce::String reason;
    };

    /** Empty when the export was written. */
    juce::String error;
    /** What the user looks for: the kit folder, the .sfz file's folder, the archive. */
    juce::Array<juce::File> written;
    std::vector<LeftOutPad> leftOut;
    /** Settings the format has no field for, and what was done instead. */
    juce::StringArray notes;

    bool succeeded() const { return error.isEmpty(); }

    /** One line per item: "wrote PATH", "left out pad N: REASON", "note: …", or the error. */
    juce::StringArray describe() const;

    /** One line for a notice: where it went and how many pads were left out, or the error. */
    juce::String summary() const;
    /** " (left out pads 3, 4)", or empty when no pad was left out: what summary puts after the
        path. */
    juce::String leftOutSummary() const;
};

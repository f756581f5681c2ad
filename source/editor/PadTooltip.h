#pragma once

#include "values/DrumCategory.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The text a pad shows on hover: the whole file name, what the file is and how Norvik knows it,
    the pack (folder) it came from, its length and format, and what the pad's mouse actions do.
    Any thread; a plain value turned into text. */
struct PadTooltip
{
    juce::String noteName;
    juce::String samplePath;
    bool missing = false;
    bool loading = false;
    std::optional<DrumCategory> category;
    /** How the category is known: "its name", "its sound", "your correction", ... */
    juce::String categoryKnownBy;
    double lengthSeconds = 0.0;
    /** The last roll drew a pack and took this pad's file from outside it. */
    bool fromOutsideThePack = false;

    juce::String text() const;
};

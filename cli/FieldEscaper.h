#pragma once

#include <juce_core/juce_core.h>

/** Makes text safe as one field of the command's tab-separated lines. */
class FieldEscaper
{
public:
    /** Writes a backslash as \\, a tab as \t and a line break as \n; everything else as is. */
    static juce::String escape (const juce::String& text);
};

#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** Collects, per kind of setting, the pads a format could not hold as a field, so the result
    says "reverse written into the samples of pads 2, 5" once rather than once per pad. */
class ExportNotes
{
public:
    void add (const juce::String& what, int pad);

    /** One line per kind, pads counted from 1, in the order the kinds were first added. */
    juce::StringArray lines() const;

private:
    juce::StringArray kinds;
    std::map<juce::String, juce::Array<int>> padsOf;
};

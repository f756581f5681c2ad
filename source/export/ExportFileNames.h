#pragma once

#include <juce_core/juce_core.h>

/** Makes file names out of sample and kit names, which may hold anything a user or a sample
    pack typed. Any thread. */
class ExportFileNames
{
public:
    /** Short enough that a kit folder's name and a sample's file name fit a tar header's name
        fields and every file system's name limit. */
    static constexpr int maxNameBytes = 80;

    /** text as one safe file name: path separators, characters Windows or SFZ files refuse
        (: * ? " < > | = # $) and control characters become "_", leading and trailing spaces and
        dots go (so no hidden file), runs of "_", of spaces or of dots shrink to one (so no ".."),
        and the result is cut to
        maxNameBytes of UTF-8 without splitting a character; fallback when nothing remains. */
    static juce::String sanitise (const juce::String& text, const juce::String& fallback);
};

#pragma once

#include "CategoryDecision.h"

#include <functional>

/** Gives every sample file exactly one category: from its name and folders where those decide,
    otherwise from its sound (CategoryDecision). */
class FileCategoriser
{
public:
    using Result = CategoryDecision::Result;

    /** Analyses a file's sound; nullopt when it cannot be decoded. Called from several threads
        at once. */
    using SoundAnalysis = std::function<std::optional<SoundFeatures> (const juce::File&)>;

    /** With useNames false every file is judged by its sound, whatever it is called. */
    FileCategoriser (SoundAnalysis analyseSound, bool useNames);

    /** root is the folder the file was found in by a scan; see NameCategoriser::categorise.
        The sound is analysed only when the names leave the category open. */
    Result categorise (const juce::File& file, const juce::File& root) const;

private:
    SoundAnalysis analyseSound;
    bool useNames;
};

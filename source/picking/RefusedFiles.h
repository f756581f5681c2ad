#pragma once

#include "NeverPickList.h"
#include "library/PathHash.h"
#include "library/SampleCatalogue.h"

#include <juce_core/juce_core.h>

#include <unordered_set>

/** The files no pick may take, as they stand when it is made: those the user never wants
    picked, and those the library has found silent. A file not analysed yet is not refused:
    picks never wait for the analysis. Made for one roll or one choice and then dropped; it
    refers to the never-pick list's own set, so must not outlive a change to that list. */
class RefusedFiles
{
public:
    RefusedFiles (NeverPickList& neverPicks, const SampleCatalogue& catalogue);

    bool contains (const juce::String& path) const;

    /** Every refused path, for a draw to pass over. */
    const juce::StringArray& paths() const { return all; }

private:
    const std::set<juce::String>& neverPicked;
    std::unordered_set<juce::String, PathHash> silent;
    juce::StringArray all;
};

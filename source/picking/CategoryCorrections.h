#pragma once

#include "values/DrumCategory.h"
#include "library/UserDataFile.h"

#include <map>
#include <optional>

/** The categories the user gave files by hand, which win over the library's own decision and
    outlive the sample index: kept in corrections.json beside the kits, shared by every instance
    (each call first rereads the file if another instance changed it). Message-thread (or
    pad-state-lock) use only. */
class CategoryCorrections
{
public:
    CategoryCorrections();

    std::optional<DrumCategory> find (const juce::String& path);
    /** Records the correction and writes the file; false if the write failed. */
    bool set (const juce::String& path, DrumCategory category);
    const std::map<juce::String, DrumCategory>& all();

private:
    void refresh();

    UserDataFile file { "corrections.json" };
    std::map<juce::String, DrumCategory> corrections;
};

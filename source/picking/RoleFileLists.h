#pragma once

#include "library/SampleCatalogue.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** The sample folder's files of each category, as a pad of that role picks from them: the
    catalogue's files inside the folder (until a new folder's analysis begins, the catalogue may
    still describe the last one), those the names decided first, each part sorted when picks
    are seeded. A category's lists are built again only when the catalogue, the folder or the
    seeding changed, so a Randomize of many pads, and the next one, share them. Not
    thread-safe: the processor keeps it under its pad state lock. */
class RoleFileLists
{
public:
    /** A category's files in the folder: those the names decided, and all of them. */
    struct Files
    {
        const juce::StringArray& byNames;
        const juce::StringArray& all; // byNames, then the files their sound placed
    };

    /** The lists stay valid until the next call. */
    Files filesOf (DrumCategory category, const SampleCatalogue& catalogue, const juce::File& folder, bool sorted);

private:
    struct Lists
    {
        bool built = false;
        std::uint64_t generation = 0;
        juce::String folderPrefix;
        bool sorted = false;
        juce::StringArray byNames;
        juce::StringArray all;
    };

    std::array<Lists, DrumCategories::count> lists;
};

#pragma once

#include "library/SampleCatalogue.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

/** The sample folder's files of each category, as a pad of that role picks from them: the
    catalogue's files inside the folder (until a new folder's analysis begins, the catalogue may
    still describe the last one), sorted when picks are seeded. A list is built again only when
    the catalogue, the folder or the seeding changed, so a Randomize of many pads, and the next
    one, share it. Not thread-safe: the processor keeps it under its pad state lock. */
class RoleFileLists
{
public:
    const juce::StringArray& filesOf (DrumCategory category, const SampleCatalogue& catalogue,
                                      const juce::File& folder, bool sorted);

private:
    struct List
    {
        bool built = false;
        std::uint64_t generation = 0;
        juce::String folderPrefix;
        bool sorted = false;
        juce::StringArray files;
    };

    std::array<List, DrumCategories::count> lists;
};

#include "RoleFileLists.h"

#include <algorithm>
#include <cstring>

const juce::StringArray& RoleFileLists::filesOf (DrumCategory category, const SampleCatalogue& catalogue,
                                                 const juce::File& folder, bool sorted)
{
    auto& list = lists[static_cast<size_t> (category)];
    // Read before the paths: a change in between makes the list look stale, never fresh.
    const auto generation = catalogue.getGeneration();
    const auto folderPrefix = juce::File::addTrailingSeparator (folder.getFullPathName());

    if (list.built && list.generation == generation && list.folderPrefix == folderPrefix && list.sorted == sorted)
        return list.files;

    list.files.clearQuick();

    for (auto& path : catalogue.pathsIn (category))
        if (path.startsWith (folderPrefix))
            list.files.add (std::move (path));

    // Byte order of the UTF-8 text is code point order, as the seeded folder list's sort, at a
    // fraction of the cost of comparing character by character.
    if (sorted)
        std::sort (list.files.begin(), list.files.end(), [] (const juce::String& a, const juce::String& b)
                   { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; });

    list.built = true;
    list.generation = generation;
    list.folderPrefix = folderPrefix;
    list.sorted = sorted;
    return list.files;
}

#include "RoleFileLists.h"

#include <algorithm>
#include <cstring>

namespace
{
void addFilesInFolder (juce::StringArray& files, std::vector<juce::String> paths, const juce::String& folderPrefix, bool sorted)
{
    const auto start = files.size();

    for (auto& path : paths)
        if (path.startsWith (folderPrefix))
            files.add (std::move (path));

    // Byte order of the UTF-8 text is code point order, as the seeded folder list's sort, at a
    // fraction of the cost of comparing character by character.
    if (sorted)
        std::sort (files.begin() + start, files.end(), [] (const juce::String& a, const juce::String& b)
                   { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; });
}
} // namespace

RoleFileLists::Files RoleFileLists::filesOf (DrumCategory category, const SampleCatalogue& catalogue,
                                             const juce::File& folder, bool sorted)
{
    auto& list = lists[static_cast<size_t> (category)];
    // Read before the paths: a change in between makes the lists look stale, never fresh.
    const auto generation = catalogue.getGeneration();
    const auto folderPrefix = juce::File::addTrailingSeparator (folder.getFullPathName());

    if (! (list.built && list.generation == generation && list.folderPrefix == folderPrefix && list.sorted == sorted))
    {
        list.byNames.clearQuick();
        addFilesInFolder (list.byNames, catalogue.pathsIn (category, SampleCatalogue::Decided::byNames), folderPrefix, sorted);
        list.all = list.byNames;
        addFilesInFolder (list.all, catalogue.pathsIn (category, SampleCatalogue::Decided::bySound), folderPrefix, sorted);

        list.built = true;
        list.generation = generation;
        list.folderPrefix = folderPrefix;
        list.sorted = sorted;
    }

    return { list.byNames, list.all };
}

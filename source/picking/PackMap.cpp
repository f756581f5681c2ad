/*
 * Numbers the non-empty packs in the order given and indexes every path to its pack's number for
 * lookup.
 */
#include "PackMap.h"

PackMap::PackMap (std::vector<juce::StringArray> packsToUse)
{
    for (auto& files : packsToUse)
        if (! files.isEmpty())
            packs.push_back (std::move (files));

    // A path listed in two packs keeps the first pack, since emplace leaves an existing key alone.
    for (size_t pack = 0; pack < packs.size(); ++pack)
        for (const auto& path : packs[pack])
            packOfPath.emplace (path, static_cast<int> (pack));
}

int PackMap::packOf (const juce::String& path) const
{
    const auto found = packOfPath.find (path);
    return found == packOfPath.end() ? -1 : found->second;
}

#pragma once

#include "library/PathHash.h"

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <vector>

/** Which pack each file of the sample folder belongs to: the files of one kit's recording, as
    its folders or its sound tell. Files of no pack belong to none. A plain value. */
class PackMap
{
public:
    PackMap() = default;
    /** Each pack's files; empty packs are dropped. */
    explicit PackMap (std::vector<juce::StringArray> packs);

    /** The pack's number, or -1 for a file of no pack. */
    int packOf (const juce::String& path) const;
    int size() const { return static_cast<int> (packs.size()); }
    bool isEmpty() const { return packs.empty(); }
    /** In the order given, which for a seeded roll is sorted. */
    const juce::StringArray& filesOf (int pack) const { return packs[static_cast<size_t> (pack)]; }

private:
    std::vector<juce::StringArray> packs;
    std::unordered_map<juce::String, int, PathHash> packOfPath;
};

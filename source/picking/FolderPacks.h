#pragma once

#include "PackMap.h"
#include "values/DrumCategory.h"

#include <functional>
#include <optional>

/** Finds the packs a library's folders hold: a file's pack is the smallest folder above it
    whose files, not counting those of a smaller pack inside it, hold the sounds of a kit: a
    kick, a snare (or clap or rim) and a hi-hat or cymbal. So "Pack/Kicks" and "Pack/Snares"
    make one pack, "Library/Pack A" and "Library/Pack B" two. A file under no such folder is
    in no pack. The sample folder itself may be a pack; a library whose only pack is the
    whole folder has no structure by folder (isOneWholeFolder). */
class FolderPacks
{
public:
    using CategoryOf = std::function<std::optional<DrumCategory> (const juce::String& path)>;

    /** files: the scan of root, in the order the packs list them. */
    static PackMap find (const juce::StringArray& files, const juce::File& root, const CategoryOf& categoryOf);

    /** Whether the map is only the sample folder as one pack. */
    static bool isOneWholeFolder (const PackMap& packs, const juce::StringArray& files);
};

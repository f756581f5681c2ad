#pragma once

#include "PackMap.h"
#include "values/DrumCategory.h"

#include <functional>
#include <optional>
#include <vector>

/** Finds the packs a library's folders hold: a file's pack is the smallest folder above it
    whose files, not counting those of a smaller pack inside it, hold the sounds of a kit: a
    kick, a snare (or clap or rim) and a hi-hat or cymbal. So "Pack/Kicks" and "Pack/Snares"
    make one pack, "Library/Pack A" and "Library/Pack B" two. A file under no such folder is
    in no pack. The sample folder itself may be a pack; a library whose only pack is the
    whole folder has no structure by folder (isOneWholeFolder).

    The folders of a file list are read once; while the list stays, new categories only
    recount each folder's sounds, and the pack map is made again only when that moves a pack. */
class FolderPacks
{
public:
    using CategoryOf = std::function<std::optional<DrumCategory> (const juce::String& path)>;

    /** files: the scan of root, in the order the packs list them. */
    FolderPacks (const juce::StringArray& files, const juce::File& root);

    /** Forgets the categories counted so far. */
    void clearCategories();
    /** Counts a file's category towards its folder, byNames when its name decided it; a file
        not in the list, or counted already, is passed over. */
    void addCategory (const juce::String& path, DrumCategory category, bool byNames);
    /** The packs the categories counted make. */
    const PackMap& packs();

    /** The categories of a pack's files, one bit each (1 << category): all of them, and those
        the names decided. */
    struct Categories
    {
        std::uint32_t all = 0, byNames = 0;
    };

    /** Each pack's, of what packs() last made. */
    std::vector<Categories> categoriesOfPacks() const;

    /** The packs of files by the categories categoryOf gives them, found afresh. */
    static PackMap find (const juce::StringArray& files, const juce::File& root, const CategoryOf& categoryOf);

    /** Whether a file of the category counts towards a kit's sounds. */
    static bool marksAKit (DrumCategory category);

    /** How many of a kit's sounds (a kick, a snare, a hi-hat or cymbal) files of these
        categories (one bit each, 1 << category) hold: 3 for a whole kit. */
    static int kitSoundsIn (std::uint32_t categories);

    /** The pack of what packs() last made that the sample folder itself is: the files no
        smaller folder holds a kit of, as in a library sorted into Kicks/, Snares/, ...; -1
        when the sample folder is no pack. */
    int rootPack() const;

    /** Whether the map is only the sample folder as one pack. */
    static bool isOneWholeFolder (const PackMap& packs, const juce::StringArray& files);

private:
    struct Folder
    {
        int parent = -1;
        int depth = 0;
    };

    int folderAt (const juce::String& prefix);

    juce::StringArray files;
    juce::String rootPrefix;
    std::unordered_map<juce::String, int, PathHash> folderIndex; // a folder's path with its separator
    std::vector<Folder> folders;                                 // parents before children
    std::vector<int> deepestFirst;
    std::vector<int> folderOfFile;                               // -1 for a file not under root
    std::unordered_map<juce::String, int, PathHash> fileIndex;

    std::vector<unsigned> families;     // each folder's kit sounds counted
    std::vector<Categories> categories; // each folder's
    std::vector<char> counted;          // each file's
    std::vector<int> packOfFolder;      // what map was made from
    bool mapMade = false;
    PackMap map;
};

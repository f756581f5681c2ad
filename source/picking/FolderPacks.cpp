/*
 * Groups a sample list into packs. A pack is a folder under the root whose files, together with
 * what its sub-folders left unclaimed, include a kick, a snare-like sound and a hat or cymbal. The
 * constructor builds the folder tree from the file paths, giving each folder its parent and depth,
 * and orders the folders deepest first. addCategory records each file's category once in its
 * folder's family and category bits. packs then claims folders bottom-up and gives each file the
 * pack of its nearest pack folder, rebuilding the map only when that assignment changed.
 */
#include "FolderPacks.h"

#include <algorithm>

namespace
{
// One bit per family; a folder is a kit only when all three are present.
enum Family : unsigned
{
    kick = 1,
    snare = 2,
    hatOrCymbal = 4,
    wholeKit = kick | snare | hatOrCymbal
};

unsigned familyOf (DrumCategory category)
{
    switch (category)
    {
        case DrumCategory::kick:      return kick;
        case DrumCategory::snare:
        case DrumCategory::clap:
        case DrumCategory::rim:       return snare;
        case DrumCategory::hatClosed:
        case DrumCategory::hatOpen:
        case DrumCategory::hatPedal:
        case DrumCategory::crash:
        case DrumCategory::ride:
        case DrumCategory::cymbal:    return hatOrCymbal;
        case DrumCategory::tom:
        case DrumCategory::perc:
        // Toms, percussion and others neither make nor mark a kit.
        case DrumCategory::other:     return 0;
    }

    return 0;
}
} // namespace

FolderPacks::FolderPacks (const juce::StringArray& filesToUse, const juce::File& root)
    : files (filesToUse), rootPrefix (juce::File::addTrailingSeparator (root.getFullPathName()))
{
    // Folder 0 is the root; folderAt's recursion stops at its prefix for every path under the
    // root.
    folders.push_back ({});
    folderIndex.emplace (rootPrefix, 0);
    folderOfFile.reserve (static_cast<size_t> (files.size()));
    fileIndex.reserve (static_cast<size_t> (files.size()));

    for (int i = 0; i < files.size(); ++i)
    {
        const auto& path = files.getReference (i);
        // Files outside the root keep folder -1 and never join a pack or count a category.
        auto folder = -1;

        if (path.startsWith (rootPrefix))
            folder = folderAt (path.substring (0, path.lastIndexOfChar (juce::File::getSeparatorChar()) + 1));

        folderOfFile.push_back (folder);
        fileIndex.emplace (path, i);
    }

    deepestFirst.resize (folders.size());

    for (size_t i = 0; i < folders.size(); ++i)
        deepestFirst[i] = static_cast<int> (i);

    // Stable, so folders of equal depth keep their creation order.
    std::stable_sort (deepestFirst.begin(), deepestFirst.end(),
                      [this] (int a, int b) { return folders[static_cast<size_t> (a)].depth > folders[static_cast<size_t> (b)].depth; });

    // Sizes the per-folder and per-file arrays to match the tree just built.
    clearCategories();
}

int FolderPacks::folderAt (const juce::String& prefix)
{
    if (const auto found = folderIndex.find (prefix); found != folderIndex.end())
        return found->second;

    // Drops the trailing separator and cuts after the previous one to get the parent's prefix. The
    // parent is therefore always created first, with a lower index than its child.
    const auto withoutSeparator = prefix.dropLastCharacters (1);
    const auto parent = folderAt (withoutSeparator.substring (0, withoutSeparator.lastIndexOfChar (juce::File::getSeparatorChar()) + 1));
    const auto folder = static_cast<int> (folders.size());
    folders.push_back ({ parent, folders[static_cast<size_t> (parent)].depth + 1 });
    folderIndex.emplace (prefix, folder);
    return folder;
}

void FolderPacks::clearCategories()
{
    families.assign (folders.size(), 0u);
    categories.assign (folders.size(), {});
    counted.assign (static_cast<size_t> (files.size()), 0);
}

void FolderPacks::addCategory (const juce::String& path, DrumCategory category, bool byNames)
{
    const auto found = fileIndex.find (path);

    if (found == fileIndex.end())
        return;

    const auto file = static_cast<size_t> (found->second);

    // Each file counts once, so a second call for the same path is ignored.
    if (counted[file] != 0 || folderOfFile[file] < 0)
        return;

    counted[file] = 1;
    const auto folder = static_cast<size_t> (folderOfFile[file]);
    const auto bit = 1u << static_cast<unsigned> (category);
    families[folder] |= familyOf (category);
    categories[folder].all |= bit;
    categories[folder].byNames |= byNames ? bit : 0u;
}

std::vector<FolderPacks::Categories> FolderPacks::categoriesOfPacks() const
{
    std::vector<Categories> ofPacks (static_cast<size_t> (map.size()));

    for (size_t f = 0; f < packOfFolder.size(); ++f)
    {
        if (const auto pack = packOfFolder[f]; pack >= 0)
        {
            ofPacks[static_cast<size_t> (pack)].all |= categories[f].all;
            ofPacks[static_cast<size_t> (pack)].byNames |= categories[f].byNames;
        }
    }

    return ofPacks;
}

const PackMap& FolderPacks::packs()
{
    // A pack claims what lies below it; what no pack claimed counts towards the folder above.
    auto claimed = families;
    std::vector<char> isPack (folders.size(), 0);

    for (const auto f : deepestFirst)
    {
        const auto index = static_cast<size_t> (f);
        // For example, a folder holding only a kick, with a sub-folder holding a snare and a hat:
        // neither passes alone. The sub-folder passes snare|hat up, and the folder, now holding
        // all three, becomes the pack.
        isPack[index] = (claimed[index] & wholeKit) == wholeKit ? 1 : 0;

        if (isPack[index] == 0 && folders[index].parent >= 0)
            claimed[static_cast<size_t> (folders[index].parent)] |= claimed[index];
    }

    // Parents come before their children in the list.
    std::vector<int> packOf (folders.size(), -1);
    int numPacks = 0;

    for (size_t f = 0; f < folders.size(); ++f)
        packOf[f] = isPack[f] != 0 ? numPacks++ : (folders[f].parent >= 0 ? packOf[static_cast<size_t> (folders[f].parent)] : -1);

    // Same assignment as last time: the earlier map is returned without being rebuilt.
    if (mapMade && packOf == packOfFolder)
        return map;

    std::vector<juce::StringArray> packFiles (static_cast<size_t> (numPacks));

    for (int i = 0; i < files.size(); ++i)
        if (const auto folder = folderOfFile[static_cast<size_t> (i)]; folder >= 0)
            if (const auto pack = packOf[static_cast<size_t> (folder)]; pack >= 0)
                packFiles[static_cast<size_t> (pack)].add (files.getReference (i));

    map = PackMap (std::move (packFiles));
    packOfFolder = std::move (packOf);
    mapMade = true;
    return map;
}

PackMap FolderPacks::find (const juce::StringArray& files, const juce::File& root, const CategoryOf& categoryOf)
{
    FolderPacks folderPacks (files, root);

    for (const auto& path : files)
        if (const auto category = categoryOf (path))
            folderPacks.addCategory (path, *category, false);

    return folderPacks.packs();
}

bool FolderPacks::marksAKit (DrumCategory category)
{
    return familyOf (category) != 0;
}

int FolderPacks::kitSoundsIn (std::uint32_t categoryBits)
{
    unsigned found = 0;

    for (const auto category : DrumCategories::all)
        if ((categoryBits & (1u << static_cast<unsigned> (category))) != 0)
            found |= familyOf (category);

    return juce::countNumberOfBits (found);
}

int FolderPacks::rootPack() const
{
    // The sample folder is the first folder.
    return mapMade && ! packOfFolder.empty() ? packOfFolder.front() : -1;
}

bool FolderPacks::isOneWholeFolder (const PackMap& packs, const juce::StringArray& files)
{
    // True when a single pack holds every file given.
    return packs.size() == 1 && packs.filesOf (0).size() == files.size();
}

#include "FolderPacks.h"

#include <algorithm>

namespace
{
enum Family : unsigned
{
    kick = 1,
    snare = 2,
    hatOrCymbal = 4,
    wholeKit = kick | snare | hatOrCymbal
};

unsigned familyOf (std::optional<DrumCategory> category)
{
    if (! category.has_value())
        return 0;

    switch (*category)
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
        case DrumCategory::other:     return 0;
    }

    return 0;
}

struct Folder
{
    int parent = -1;
    int depth = 0;
    unsigned families = 0;
    bool isPack = false;
    int pack = -1; // the pack its files belong to
};

/** The folders from root down to every file's, each once, parents before children. */
class FolderTree
{
public:
    explicit FolderTree (const juce::String& rootPath) : rootPrefix (juce::File::addTrailingSeparator (rootPath))
    {
        folders.push_back ({});
        index.emplace (rootPrefix, 0);
    }

    /** The folder holding path, -1 when path is not under root. */
    int folderOf (const juce::String& path)
    {
        if (! path.startsWith (rootPrefix))
            return -1;

        const auto parent = path.substring (0, path.lastIndexOfChar (juce::File::getSeparatorChar()) + 1);
        return folderAt (parent);
    }

    std::vector<Folder> folders;

private:
    int folderAt (const juce::String& prefix)
    {
        if (const auto found = index.find (prefix); found != index.end())
            return found->second;

        const auto withoutSeparator = prefix.dropLastCharacters (1);
        const auto parent = folderAt (withoutSeparator.substring (0, withoutSeparator.lastIndexOfChar (juce::File::getSeparatorChar()) + 1));
        const auto folder = static_cast<int> (folders.size());
        folders.push_back ({ parent, folders[static_cast<size_t> (parent)].depth + 1 });
        index.emplace (prefix, folder);
        return folder;
    }

    juce::String rootPrefix;
    std::unordered_map<juce::String, int, PathHash> index;
};
} // namespace

PackMap FolderPacks::find (const juce::StringArray& files, const juce::File& root, const CategoryOf& categoryOf)
{
    FolderTree tree (root.getFullPathName());
    std::vector<int> folderOfFile (static_cast<size_t> (files.size()));

    for (int i = 0; i < files.size(); ++i)
    {
        const auto folder = tree.folderOf (files[i]);
        folderOfFile[static_cast<size_t> (i)] = folder;

        if (folder >= 0)
            tree.folders[static_cast<size_t> (folder)].families |= familyOf (categoryOf (files[i]));
    }

    auto& folders = tree.folders;
    std::vector<int> deepestFirst (folders.size());

    for (size_t i = 0; i < folders.size(); ++i)
        deepestFirst[i] = static_cast<int> (i);

    std::stable_sort (deepestFirst.begin(), deepestFirst.end(),
                      [&folders] (int a, int b) { return folders[static_cast<size_t> (a)].depth > folders[static_cast<size_t> (b)].depth; });

    // A pack claims what lies below it; what no pack claimed counts towards the folder above.
    for (const auto f : deepestFirst)
    {
        auto& folder = folders[static_cast<size_t> (f)];
        folder.isPack = (folder.families & wholeKit) == wholeKit;

        if (! folder.isPack && folder.parent >= 0)
            folders[static_cast<size_t> (folder.parent)].families |= folder.families;
    }

    // Parents come before their children in the tree's list.
    int packs = 0;

    for (auto& folder : folders)
        folder.pack = folder.isPack ? packs++ : (folder.parent >= 0 ? folders[static_cast<size_t> (folder.parent)].pack : -1);

    std::vector<juce::StringArray> packFiles (static_cast<size_t> (packs));

    for (int i = 0; i < files.size(); ++i)
        if (const auto folder = folderOfFile[static_cast<size_t> (i)]; folder >= 0)
            if (const auto pack = folders[static_cast<size_t> (folder)].pack; pack >= 0)
                packFiles[static_cast<size_t> (pack)].add (files[i]);

    return PackMap (std::move (packFiles));
}

bool FolderPacks::isOneWholeFolder (const PackMap& packs, const juce::StringArray& files)
{
    return packs.size() == 1 && packs.filesOf (0).size() == files.size();
}

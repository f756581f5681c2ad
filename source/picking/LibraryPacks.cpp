#include "LibraryPacks.h"

#include "FolderPacks.h"
#include "SoundPacks.h"
#include "library/NameCategoriser.h"
#include "loading/SampleFormats.h"

namespace
{
using Categories = std::unordered_map<juce::String, DrumCategory, PathHash>;

/** The categories the library knows of the folder's files, the user's corrections applied. */
Categories knownCategories (PadFilePicker& picker, const juce::File& folder)
{
    Categories categories;

    for (const auto category : DrumCategories::all)
        for (const auto& path : picker.filesOfRole (category, folder).all)
            categories.emplace (path, category);

    return categories;
}

/** What the names alone say, before the library has catalogued the folder; each folder's
    names are read once. */
Categories namedCategories (const juce::StringArray& files, const juce::File& root)
{
    Categories categories;
    std::unordered_map<juce::String, std::vector<NameCategoriser::Reading>, PathHash> folderReadings;

    for (const auto& path : files)
    {
        const juce::File file (path);
        const auto parent = file.getParentDirectory();
        auto readings = folderReadings.find (parent.getFullPathName());

        if (readings == folderReadings.end())
            readings = folderReadings.emplace (parent.getFullPathName(), NameCategoriser::readFolders (parent, root)).first;

        if (const auto decision = NameCategoriser::decide (NameCategoriser::read (file.getFileNameWithoutExtension()), readings->second))
            categories.emplace (path, decision->category);
    }

    return categories;
}
} // namespace

const PackMap& LibraryPacks::packs (PadFilePicker& picker, const juce::StringArray& folderFiles, const juce::File& folder)
{
    Key key { picker.getCatalogue().getGeneration(), folder.getFullPathName(), folderFiles.size(), 0 };

    for (const auto& path : folderFiles)
        key.pathsHash = key.pathsHash * 31u + PathHash {}(path);

    if (! (builtFor.has_value() && *builtFor == key))
    {
        if (builtFor.has_value() && builtFor->folder != key.folder)
            traits.clear();

        build (picker, folderFiles, folder);
        builtFor = key;
    }

    return map;
}

RecordingTraits::Lookup LibraryPacks::traitsOf (const juce::StringArray& folderFiles)
{
    // Reading a file's end is quick, but not for every file of a large library at a click:
    // beyond a few thousand files, packs by sound go by the analysed sound alone.
    if (folderFiles.size() > largestFolderForTraits)
        return {};

    if (formats.getNumKnownFormats() == 0)
        SampleFormats::registerAll (formats);

    return [this] (const juce::String& path) -> const RecordingTraits*
    {
        auto found = traits.find (path);

        if (found == traits.end())
            found = traits.emplace (path, RecordingTraits::read (juce::File (path), formats)).first;

        return found->second.has_value() ? &*found->second : nullptr;
    };
}

const SoundCharacter& LibraryPacks::character (const PadFilePicker& picker)
{
    if (soundCharacter == nullptr)
        soundCharacter = std::make_unique<SoundCharacter> (files, picker.getCatalogue());

    return *soundCharacter;
}

void LibraryPacks::build (PadFilePicker& picker, const juce::StringArray& folderFiles, const juce::File& folder)
{
    files = folderFiles;
    soundCharacter.reset();

    auto categories = knownCategories (picker, folder);

    if (categories.empty())
        categories = namedCategories (folderFiles, folder);

    map = FolderPacks::find (folderFiles, folder, [&categories] (const juce::String& path) -> std::optional<DrumCategory>
    {
        if (const auto found = categories.find (path); found != categories.end())
            return found->second;

        return std::nullopt;
    });

    // The folders say nothing: one flat folder of many packs, or packs split by kind.
    if (map.isEmpty() || FolderPacks::isOneWholeFolder (map, folderFiles))
    {
        soundCharacter = std::make_unique<SoundCharacter> (folderFiles, picker.getCatalogue(), traitsOf (folderFiles));

        if (auto bySound = SoundPacks::group (folderFiles, *soundCharacter); ! bySound.isEmpty())
            map = std::move (bySound);
    }
}

#include "LibraryPacks.h"

#include "PackRoleFit.h"
#include "SoundPacks.h"
#include "library/NameCategoriser.h"
#include "loading/SampleFormats.h"

namespace
{
/** Counts the library's files of the category (corrections applied) towards their folders and
    marks the category counted; false when the library knows none. */
bool countInFolders (FolderPacks& folders, std::uint32_t& counted, PadFilePicker& picker, const juce::File& folder,
                     DrumCategory category)
{
    const auto listed = picker.filesOfRole (category, folder);

    for (int i = 0; i < listed.all.size(); ++i)
        folders.addCategory (listed.all.getReference (i), category, i < listed.byNames.size());

    counted |= 1u << static_cast<unsigned> (category);
    return ! listed.all.isEmpty();
}
} // namespace

bool LibraryPacks::holds (const juce::StringArray& folderFiles, const juce::File& folder) const
{
    if (folderPacks == nullptr || folderFiles.size() != files.size() || folder.getFullPathName() != folderPath)
        return false;

    // The lists are mostly copies of one scan, sharing each path's text.
    for (int i = 0; i < files.size(); ++i)
    {
        const auto& path = folderFiles.getReference (i);
        const auto& held = files.getReference (i);

        if (path.getCharPointer().getAddress() != held.getCharPointer().getAddress() && path != held)
            return false;
    }

    return true;
}

const PackMap& LibraryPacks::packs (PadFilePicker& picker, const juce::StringArray& folderFiles, const juce::File& folder)
{
    // Read before the categories: a change in between makes the packs look stale, never fresh.
    const auto generation = picker.getCatalogue().getGeneration();

    if (! holds (folderFiles, folder))
    {
        if (folderPath != folder.getFullPathName())
            traits.clear();

        files = folderFiles;
        folderPath = folder.getFullPathName();
        map = &noPacks;
        folderPacks = std::make_unique<FolderPacks> (files, folder);
        namedCategories.reset();
        builtForGeneration.reset();
    }

    if (builtForGeneration != generation)
    {
        build (picker, folder);
        builtForGeneration = generation;
    }

    return *map;
}

bool LibraryPacks::countKnownCategories (PadFilePicker& picker, const juce::File& folder)
{
    auto knowsAny = false;

    for (const auto category : DrumCategories::all)
    {
        if (! FolderPacks::marksAKit (category))
            continue;

        knowsAny = countInFolders (*folderPacks, categoriesCounted, picker, folder, category) || knowsAny;
    }

    if (knowsAny)
        return true;

    for (const auto category : DrumCategories::all)
        if (! FolderPacks::marksAKit (category) && ! picker.filesOfRole (category, folder).all.isEmpty())
            return true;

    return false;
}

void LibraryPacks::countNamedCategories (const juce::File& folder)
{
    if (! namedCategories.has_value())
    {
        namedCategories.emplace();
        std::unordered_map<juce::String, std::vector<NameCategoriser::Reading>, PathHash> folderReadings;

        for (const auto& path : files)
        {
            const juce::File file (path);
            const auto parent = file.getParentDirectory();
            auto readings = folderReadings.find (parent.getFullPathName());

            if (readings == folderReadings.end())
                readings = folderReadings.emplace (parent.getFullPathName(), NameCategoriser::readFolders (parent, folder)).first;

            if (const auto decision = NameCategoriser::decide (NameCategoriser::read (file.getFileNameWithoutExtension()), readings->second))
                namedCategories->emplace_back (path, decision->category);
        }
    }

    for (const auto& [path, category] : *namedCategories)
        folderPacks->addCategory (path, category, true);

    categoriesCounted = ~0u;
}

RecordingTraits::Lookup LibraryPacks::traitsLookup()
{
    // Reading a file's end is quick, but not for every file of a large library at a click:
    // beyond a few thousand files, packs by sound go by the analysed sound alone.
    if (files.size() > largestFolderForTraits)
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

const std::vector<double>& LibraryPacks::roleFitOfPacks (PadFilePicker& picker, std::uint32_t roles)
{
    if (roleFit.has_value() && fitRoles == roles)
        return *roleFit;

    if (map != &soundPacks)
    {
        // The folders counted the categories that mark a kit already; the others a roll asks for
        // are counted now.
        const juce::File folder (folderPath);

        for (const auto category : DrumCategories::all)
        {
            const auto bit = 1u << static_cast<unsigned> (category);

            if ((roles & bit) != 0 && (categoriesCounted & bit) == 0)
                countInFolders (*folderPacks, categoriesCounted, picker, folder, category);
        }

        categoriesOfPacks = folderPacks->categoriesOfPacks();
    }
    else if (! categoriesOfPacks.has_value())
    {
        // Packs by sound are looked up file by file.
        categoriesOfPacks.emplace (static_cast<size_t> (map->size()));
        const juce::File folder (folderPath);

        for (const auto category : DrumCategories::all)
        {
            const auto listed = picker.filesOfRole (category, folder);

            for (int i = 0; i < listed.all.size(); ++i)
            {
                if (const auto pack = map->packOf (listed.all.getReference (i)); pack >= 0)
                {
                    auto& ofPack = (*categoriesOfPacks)[static_cast<size_t> (pack)];
                    ofPack.all |= 1u << static_cast<unsigned> (category);
                    ofPack.byNames |= i < listed.byNames.size() ? 1u << static_cast<unsigned> (category) : 0u;
                }
            }
        }
    }

    roleFit.emplace();
    fitRoles = roles;

    for (const auto& ofPack : *categoriesOfPacks)
        roleFit->push_back (PackRoleFit::weight (ofPack, roles));

    return *roleFit;
}

const SoundCharacter& LibraryPacks::character (const PadFilePicker& picker)
{
    if (soundCharacter == nullptr)
        soundCharacter = std::make_unique<SoundCharacter> (files, picker.getCatalogue());

    return *soundCharacter;
}

void LibraryPacks::build (PadFilePicker& picker, const juce::File& folder)
{
    soundCharacter.reset();
    categoriesOfPacks.reset();
    roleFit.reset();
    categoriesCounted = 0;
    folderPacks->clearCategories();

    if (! countKnownCategories (picker, folder))
        countNamedCategories (folder);

    map = &folderPacks->packs();

    // Where the folders say nothing (one flat folder of many packs, or packs sorted into
    // folders by kind, the sample folder the smallest holding a kit's sounds), the files no
    // smaller folder claims are grouped by their recording; the packs folders make stay.
    const auto rootPack = folderPacks->rootPack();

    if (! map->isEmpty() && rootPack < 0)
        return;

    const auto& loose = map->isEmpty() ? files : map->filesOf (rootPack);
    const auto traitsOf = traitsLookup();
    soundCharacter = std::make_unique<SoundCharacter> (files, picker.getCatalogue(), traitsOf);
    const auto byRecording = SoundPacks::group (loose, *soundCharacter, traitsOf);

    if (byRecording.isEmpty())
        return;

    std::vector<juce::StringArray> packFiles;

    for (int pack = 0; pack < map->size(); ++pack)
        if (pack != rootPack)
            packFiles.push_back (map->filesOf (pack));

    for (int pack = 0; pack < byRecording.size(); ++pack)
        packFiles.push_back (byRecording.filesOf (pack));

    soundPacks = PackMap (std::move (packFiles));
    map = &soundPacks;

}

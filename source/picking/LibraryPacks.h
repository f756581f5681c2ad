#pragma once

#include "FolderPacks.h"
#include "PackMap.h"
#include "PadFilePicker.h"
#include "RecordingTraits.h"
#include "SoundCharacter.h"

#include <memory>

/** The packs of the sample folder and their files' sound character, kept between rolls. The
    folders are read again only when the folder's files change; when the library's knowledge
    changes, their categories are counted again and the sound is looked at afresh. Packs come
    from the folders (FolderPacks) by the categories the library knows, or by the names alone
    before it knows any; the files no folder smaller than the sample folder gathers into a kit
    (a flat folder, or one sorted into Kicks/, Snares/, ...), by their recording (SoundPacks).
    Not thread-safe: used under the processor's pad state lock. */
class LibraryPacks
{
public:
    /** folderFiles in the picker's pick order. */
    const PackMap& packs (PadFilePicker& picker, const juce::StringArray& folderFiles, const juce::File& folder);

    /** What packs() last returned. */
    const PackMap& current() const { return *map; }

    /** How well each of current()'s packs fills roles (one bit a category), for a roll of pads
        with roles to draw a pack by (PackRoleFit): a role the pack's names place counts more
        than one only its sound places, whose files are likelier mistakes. Found on first use
        after packs(). */
    const std::vector<double>& roleFitOfPacks (PadFilePicker& picker, std::uint32_t roles);

    /** The sound character of the files packs() last saw, built on first use. */
    const SoundCharacter& character (const PadFilePicker& picker);

private:
    bool holds (const juce::StringArray& folderFiles, const juce::File& folder) const;
    void build (PadFilePicker& picker, const juce::File& folder);
    /** Counts the categories the library knows, the user's corrections applied; false when it
        knows none in the folder. */
    bool countKnownCategories (PadFilePicker& picker, const juce::File& folder);
    /** Counts what the names alone say, read once for the folder's files. */
    void countNamedCategories (const juce::File& folder);
    /** Each file's traits, read once and kept while the folder stays. */
    RecordingTraits::Lookup traitsLookup();

    static constexpr int largestFolderForTraits = 5000;

    juce::StringArray files;
    juce::String folderPath;
    std::unique_ptr<FolderPacks> folderPacks; // of files
    std::optional<std::vector<std::pair<juce::String, DrumCategory>>> namedCategories;
    std::optional<std::uint64_t> builtForGeneration;

    const PackMap noPacks {};
    PackMap soundPacks;
    const PackMap* map = &noPacks;
    std::optional<std::vector<FolderPacks::Categories>> categoriesOfPacks;
    std::uint32_t categoriesCounted = 0; // one bit a category, of those the folders counted
    std::uint32_t fitRoles = 0;
    std::optional<std::vector<double>> roleFit;
    std::unique_ptr<SoundCharacter> soundCharacter;
    juce::AudioFormatManager formats;
    std::unordered_map<juce::String, std::optional<RecordingTraits>, PathHash> traits;
};

#pragma once

#include "PackMap.h"
#include "PadFilePicker.h"
#include "SoundCharacter.h"
#include "SoundPacks.h"

#include <memory>

/** The packs of the sample folder and their files' sound character, kept between rolls and
    found again only when the folder's files or the library's knowledge changed. Packs come
    from the folders (FolderPacks) by the categories the library knows, or by the names alone
    before it knows any; where the folders say nothing, from the files' recording (SoundPacks).
    Not thread-safe: used under the processor's pad state lock. */
class LibraryPacks
{
public:
    /** folderFiles in the picker's pick order. */
    const PackMap& packs (PadFilePicker& picker, const juce::StringArray& folderFiles, const juce::File& folder);

    /** What packs() last returned. */
    const PackMap& current() const { return map; }

    /** The sound character of the files packs() last saw, built on first use. */
    const SoundCharacter& character (const PadFilePicker& picker);

private:
    struct Key
    {
        std::uint64_t generation = 0;
        juce::String folder;
        int numFiles = -1;
        size_t pathsHash = 0;
        bool operator== (const Key& other) const
        {
            return generation == other.generation && folder == other.folder && numFiles == other.numFiles
                   && pathsHash == other.pathsHash;
        }
    };

    void build (PadFilePicker& picker, const juce::StringArray& folderFiles, const juce::File& folder);
    /** Each file's traits, read once and kept while the folder's files stay. */
    RecordingTraits::Lookup traitsOf (const juce::StringArray& folderFiles);

    static constexpr int largestFolderForTraits = 5000;

    std::optional<Key> builtFor;
    PackMap map;
    juce::StringArray files;
    std::unique_ptr<SoundCharacter> soundCharacter;
    juce::AudioFormatManager formats;
    std::unordered_map<juce::String, std::optional<RecordingTraits>, PathHash> traits;
};

#include "KitChoice.h"

#include "ArgumentParser.h"
#include "ValtorineAudioProcessor.h"
#include "kit/KitFolder.h"
#include "kit/ProcessorKitBridge.h"

KitChoice::ReadKit KitChoice::read (const juce::String& nameOrFile)
{
    if (nameOrFile.endsWithIgnoreCase (KitFolder::kitFileExtension))
    {
        const auto file = ArgumentParser::fileNamed (nameOrFile);

        if (! file.existsAsFile())
            return { std::nullopt, "no such kit file: " + nameOrFile };

        juce::FileInputStream stream (file);

        if (! stream.openedOk())
            return { std::nullopt, "cannot read kit file: " + nameOrFile };

        if (auto kit = KitDocument::fromJson (stream.readEntireStreamAsString()))
            return { std::move (kit), {} };

        return { std::nullopt, "not a kit file: " + nameOrFile };
    }

    auto loaded = KitFolder::loadKit (nameOrFile);

    switch (loaded.status)
    {
        case KitFolder::LoadResult::Status::loaded:      return { std::move (loaded.kit), {} };
        case KitFolder::LoadResult::Status::notFound:    return { std::nullopt, "no kit named " + nameOrFile + " in " + KitFolder::getKitsDirectory().getFullPathName() };
        case KitFolder::LoadResult::Status::unreadable:  return { std::nullopt, "cannot read kit " + nameOrFile };
        case KitFolder::LoadResult::Status::notAnObject: return { std::nullopt, "kit " + nameOrFile + " is not a kit file" };
    }

    return { std::nullopt, "cannot read kit " + nameOrFile };
}

void KitChoice::fill (ValtorineAudioProcessor& processor, const juce::File& folder,
                      std::optional<juce::int64> seed, const std::optional<KitDocument>& kit)
{
    // Seeding must come first: the folder's picks are made as it is set.
    if (seed.has_value())
        processor.seedRandomPicks (*seed);

    processor.setSampleFolder (folder);

    if (kit.has_value())
        ProcessorKitBridge::apply (*kit, processor);
}

// The GM kit, or a kit kept together: each pad picks among its role's files, and the packs are
// found by the files' categories, so the folder's categories must be known first. The folder
// is scanned and analysed to the end before any pick, which also keeps seeded picks
// independent of how far the analysis had got. Kept together, a kit's unlocked pads are rolled
// again around its locked ones, the kit's own Together giving way to the command's.
void KitChoice::fillAnalysed (ValtorineAudioProcessor& processor, const juce::File& folder,
                              std::optional<juce::int64> seed, const std::optional<KitDocument>& kit, bool gmKit,
                              int together)
{
    const juce::ScopedLock padStateWriter (processor.padStateLock);

    if (seed.has_value())
        processor.seedRandomPicks (*seed);

    if (gmKit)
        processor.setGmKitMode (true);

    processor.setTogether (together);
    processor.sampleFolder = folder;
    processor.scanSampleFolder();
    processor.folderLoaded = true;
    processor.libraryAnalyser.waitUntilIdle();

    processor.rerollUnlockedPads();

    if (! kit.has_value())
        return;

    ProcessorKitBridge::apply (*kit, processor);

    if (together > 0)
    {
        processor.libraryAnalyser.waitUntilIdle();
        processor.setTogether (together);
        processor.rerollUnlockedPads();
    }
}

#include "KitChoice.h"

#include "ArgumentParser.h"
#include "CommandErrors.h"
#include "ValtorineAudioProcessor.h"
#include "kit/KitFolder.h"
#include "kit/ProcessorKitBridge.h"
#include "values/TogetherAmount.h"

std::variant<KitChoice::Options, int> KitChoice::readOptions (const ParsedArguments& parsed)
{
    Options options;
    options.seed = parsed.hasValue ("--seed") ? ArgumentParser::wholeNumber (parsed.valueOf ("--seed")) : std::nullopt;

    if (parsed.hasValue ("--seed") && ! options.seed.has_value())
        return CommandErrors::usage ("--seed must be a whole number from -9223372036854775808 to 9223372036854775807, not " + parsed.valueOf ("--seed"));

    const auto together = parsed.hasValue ("--together") ? ArgumentParser::wholeNumber (parsed.valueOf ("--together")) : juce::int64 { 0 };

    if (! together.has_value() || *together < TogetherAmount::none || *together > TogetherAmount::maximum)
        return CommandErrors::usage ("--together must be a whole number of percent, 0 to 100, not " + parsed.valueOf ("--together"));

    options.together = static_cast<int> (*together);
    options.folder = ArgumentParser::fileNamed (parsed.valueOf ("--folder"));

    if (! options.folder.isDirectory())
        return CommandErrors::failure ("no such folder: " + parsed.valueOf ("--folder") + " (given as --folder)");

    options.gmKit = parsed.hasFlag ("--gm-kit");
    return options;
}

void KitChoice::fill (ValtorineAudioProcessor& processor, const Options& options, const std::optional<KitDocument>& kit)
{
    // A seed's kit too waits for the analysis: no pick takes a silent file once it is known,
    // so a pick made earlier would depend on how far the analysis had got.
    if (options.gmKit || options.together > 0 || options.seed.has_value())
        fillAnalysed (processor, options.folder, options.seed, kit, options.gmKit, options.together);
    else
        fill (processor, options.folder, options.seed, kit);
}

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
        ProcessorKitBridge::apply (*kit, processor, KitApplyPolicy::kitFileForCommand());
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

    ProcessorKitBridge::apply (*kit, processor, KitApplyPolicy::kitFileForCommand());

    if (together > 0)
    {
        processor.libraryAnalyser.waitUntilIdle();
        processor.setTogether (together);
        processor.rerollUnlockedPads();
    }
}

juce::StringArray KitChoice::silentLockedPads (const ValtorineAudioProcessor& processor, const std::optional<KitDocument>& kit)
{
    juce::StringArray lines;

    if (! kit.has_value())
        return lines;

    for (size_t pad = 0; pad < std::min (kit->pads.size(), static_cast<size_t> (ValtorineAudioProcessor::numPads)); ++pad)
    {
        if (! kit->pads[pad].locked)
            continue;

        const auto& path = processor.padSamplePaths[pad];
        const auto number = "pad " + juce::String (pad + 1) + " is silent: ";

        if (path.isEmpty())
            lines.add (number + "the kit gives it no sample");
        else if (processor.padSampleMissing[pad])
            lines.add (number + (juce::File (path).existsAsFile() ? "cannot read " : "sample missing: ") + path);
    }

    return lines;
}

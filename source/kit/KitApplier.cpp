#include "KitApplier.h"

#include "ValtorineAudioProcessor.h"

#include <algorithm>
#include <utility>

KitApplied KitApplier::apply (const KitModel& kit, const KitApplyPolicy& policy)
{
    const auto loadablePads = prefetchKitSamples (kit, policy);
    const juce::ScopedLock padStateWriter (processor.padStateLock);
    KitApplied applied;

    if (policy.isHostRestore)
        processor.rollHistory.clear();

    // Roles and together first, so the pads a new folder re-rolls pick by them.
    processor.kitRollPlanner.setTogether (kit.together);
    applyModeAndRoles (kit, policy);
    applied.folderChanged = applyFolder (kit, policy, loadablePads);

    for (size_t pad = 0; pad < std::min (kit.numListedPads, kit.pads.size()); ++pad)
    {
        const auto& target = kit.pads[pad];
        processor.padLocked[pad] = target.locked;
        const auto previousMix = std::exchange (processor.padMixes[pad], target.mix);

        if (applyPadSample (static_cast<int> (pad), target, policy, previousMix))
            ++applied.relinkedPads;
    }

    processor.matchLevels = kit.matchLevels;
    processor.publishMix();

    // A prefetched file the kit did not load after all (a locked pad's, say) is let go.
    for (auto& unused : processor.prefetchedSamples)
        unused.reset();

    if (policy.isHostRestore)
    {
        processor.samplesRelinkedAtRestore = applied.relinkedPads;
        ++processor.stateRestoreCount;
    }

    return applied;
}

void KitApplier::applyModeAndRoles (const KitModel& kit, const KitApplyPolicy& policy)
{
    if (policy.roles == KitApplyPolicy::Roles::modeThenListedPads)
    {
        processor.setGmKitMode (kit.gmKitMode);

        for (size_t pad = 0; pad < std::min (kit.numListedPads, kit.pads.size()); ++pad)
            processor.setPadRole (static_cast<int> (pad), kit.pads[pad].role);

        return;
    }

    for (size_t pad = 0; pad < kit.pads.size(); ++pad)
    {
        processor.padRoles[pad] = kit.pads[pad].role;
        processor.padRoleFellBack[pad] = kit.pads[pad].roleFellBack;
    }

    processor.padEngine.setRouting (processor.padRoles, kit.gmKitMode);
}

std::uint32_t KitApplier::prefetchKitSamples (const KitModel& kit, const KitApplyPolicy& policy)
{
    // A host state without a folder loads no file.
    if (policy.folder == KitApplyPolicy::Folder::fromStoredFlag && ! kit.folderLoaded)
        return 0;

    std::vector<ValtorineAudioProcessor::PadLoad> loads;

    {
        const juce::ScopedLock padStateReader (processor.padStateLock);

        for (size_t pad = 0; pad < std::min (kit.numListedPads, kit.pads.size()); ++pad)
        {
            const auto& stored = kit.pads[pad];
            const auto keptAsIs = policy.keepsPadsOfTheSameFile && stored.samplePath == processor.padSamplePaths[pad] && ! processor.padSampleMissing[pad];

            // Prepared with the mix the pad will have: its settings are applied before it loads.
            if (! keptAsIs && juce::File::isAbsolutePath (stored.samplePath))
                loads.push_back ({ static_cast<int> (pad), juce::File (stored.samplePath), stored.mix });
        }
    }

    if (processor.loadsInBackground (loads))
    {
        // A file that is not there goes the usual way: relinked, or marked missing, at once.
        for (const auto& load : loads)
            if (load.file.existsAsFile())
                backgroundPads |= 1u << load.pad;

        return backgroundPads;
    }

    return processor.prefetch (loads);
}

bool KitApplier::applyFolder (const KitModel& kit, const KitApplyPolicy& policy, std::uint32_t loadablePads)
{
    // Relative paths would resolve against the host's working folder: they name no folder.
    const auto isAbsolute = juce::File::isAbsolutePath (kit.folderPath);
    const auto folder = isAbsolute ? juce::File (kit.folderPath) : juce::File();

    switch (policy.folder)
    {
        case KitApplyPolicy::Folder::fromStoredFlag:
            processor.folderLoaded = kit.folderLoaded;

            if (kit.folderPath.isEmpty())
                return false;

            if (isAbsolute)
                processor.sampleFolder = folder;

            if (isAbsolute && folder.isDirectory())
            {
                processor.scanSampleFolder();
            }
            else
            {
                processor.folderLoaded = false;
                processor.sampleFiles.clear();
            }

            return false;

        case KitApplyPolicy::Folder::keepCurrentWhenGone:
            if (! folder.isDirectory())
                return false;

            // The pads whose stored file will load are not rolled first: that pick would be
            // decoded only to be replaced.
            processor.setSampleFolderSparing (folder, loadablePads);
            return true;

        case KitApplyPolicy::Folder::exact:
            if (folder != processor.sampleFolder)
            {
                processor.sampleFolder = folder;
                processor.scanSampleFolder();
            }

            return false;
    }

    return false;
}

bool KitApplier::applyPadSample (int padIndex, const KitModel::Pad& pad, const KitApplyPolicy& policy,
                                              const PadMix& previousMix)
{
    // A pad already holding the file keeps its audio, shaped again if its mix shapes it
    // otherwise; a missing one tries again, the file may be back.
    if (policy.keepsPadsOfTheSameFile && pad.samplePath == processor.padSamplePaths[padIndex] && ! processor.padSampleMissing[padIndex])
    {
        if (! previousMix.shapesLike (pad.mix))
            processor.reshapePad (padIndex, previousMix);

        processor.padSampleNames[padIndex] = pad.sampleName;
        return false;
    }

    // A host state without a folder only names its samples; the pad never plays the sound it
    // held before under the stored name.
    if (policy.folder == KitApplyPolicy::Folder::fromStoredFlag && ! processor.folderLoaded)
    {
        processor.silencePad (padIndex);
        processor.padSamplePaths[padIndex] = pad.samplePath;
        processor.padSampleNames[padIndex] = pad.sampleName;
        return false;
    }

    const auto isAbsolute = juce::File::isAbsolutePath (pad.samplePath);

    if ((backgroundPads & (1u << padIndex)) != 0)
    {
        // The pad plays its earlier sample until this one is ready.
        using Failure = BackgroundPadLoads::OnFailure;
        processor.backgroundPadLoads.start (padIndex, juce::File (pad.samplePath), pad.mix,
                                            policy.unplayableSampleKeepsPad ? Failure::showBefore : Failure::markMissing,
                                            previousMix);
        return false;
    }

    if (isAbsolute && processor.loadSampleFromFile (padIndex, juce::File (pad.samplePath)))
        return false;

    const auto isGone = pad.samplePath.isNotEmpty() && ! (isAbsolute && juce::File (pad.samplePath).existsAsFile());

    if (policy.relinks && isGone && processor.relinkSample (padIndex, pad.samplePath, pad.sampleSize))
        return true;

    if (policy.unplayableSampleKeepsPad)
        return false;

    // Anything not loaded is silence: the pad never keeps playing the sound it held before.
    processor.markSampleMissing (padIndex);
    processor.padSamplePaths[padIndex] = pad.samplePath;
    processor.padSampleNames[padIndex] = pad.sampleName;
    processor.padSampleMissing[padIndex] = pad.samplePath.isNotEmpty();
    return false;
}

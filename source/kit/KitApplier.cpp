#include "KitApplier.h"

#include <algorithm>
#include <utility>

KitApplied KitApplier::apply (const KitModel& kit, const KitApplyPolicy& policy)
{
    const auto loadablePads = prefetchKitSamples (kit, policy);
    const juce::ScopedLock padStateWriter (pads.lock);
    KitApplied applied;

    if (policy.isHostRestore)
        pads.history.clear();

    // Roles and together first, so the pads a new folder re-rolls pick by them.
    owner.takeTogether (kit.together);

    if (policy.takesGroove)
        owner.takeGroove (kit.groove);
    applyModeAndRoles (kit, policy);
    applied.folderChanged = applyFolder (kit, policy, loadablePads);

    for (size_t pad = 0; pad < std::min (kit.numListedPads, kit.pads.size()); ++pad)
    {
        const auto& target = kit.pads[pad];
        pads.locked[pad] = target.locked;
        const auto previousMix = std::exchange (pads.mixes[pad], target.mix);

        if (applyPadSample (static_cast<int> (pad), target, policy, previousMix))
            ++applied.relinkedPads;
    }

    pads.matchLevels = kit.matchLevels;
    owner.mixChanged();

    // A prefetched file the kit did not load after all (a locked pad's, say) is let go.
    slots.dropAllPrefetched();

    if (policy.isHostRestore)
    {
        pads.relinkedAtRestore = applied.relinkedPads;
        ++pads.restoreCount;
    }

    return applied;
}

void KitApplier::applyModeAndRoles (const KitModel& kit, const KitApplyPolicy& policy)
{
    if (policy.roles == KitApplyPolicy::Roles::modeThenListedPads)
    {
        owner.takeGmKitMode (kit.gmKitMode);

        for (size_t pad = 0; pad < std::min (kit.numListedPads, kit.pads.size()); ++pad)
            owner.takeRole (static_cast<int> (pad), kit.pads[pad].role, kit.gmKitMode);

        return;
    }

    for (size_t pad = 0; pad < kit.pads.size(); ++pad)
    {
        pads.roles[pad] = kit.pads[pad].role;
        pads.roleFellBack[pad] = kit.pads[pad].roleFellBack;
    }

    owner.routeNotes (kit.gmKitMode);
}

std::uint32_t KitApplier::prefetchKitSamples (const KitModel& kit, const KitApplyPolicy& policy)
{
    // A host state without a folder loads no file.
    if (policy.folder == KitApplyPolicy::Folder::fromStoredFlag && ! kit.folderLoaded)
        return 0;

    std::vector<PadSlots::PadLoad> loads;

    {
        const juce::ScopedLock padStateReader (pads.lock);

        for (size_t pad = 0; pad < std::min (kit.numListedPads, kit.pads.size()); ++pad)
        {
            const auto& stored = kit.pads[pad];
            const auto keptAsIs = policy.keepsPadsOfTheSameFile && stored.samplePath == pads.paths[pad] && ! pads.missing[pad];

            // Prepared with the mix the pad will have: its settings are applied before it loads.
            if (! keptAsIs && juce::File::isAbsolutePath (stored.samplePath))
                loads.push_back ({ static_cast<int> (pad), juce::File (stored.samplePath), stored.mix });
        }
    }

    if (slots.loadsInBackground (loads, owner.actsForWindow()))
    {
        // A file that is not there goes the usual way: relinked, or marked missing, at once.
        for (const auto& load : loads)
            if (load.file.existsAsFile())
                backgroundPads |= 1u << load.pad;

        return backgroundPads;
    }

    return slots.prefetch (loads);
}

bool KitApplier::applyFolder (const KitModel& kit, const KitApplyPolicy& policy, std::uint32_t loadablePads)
{
    // Relative paths would resolve against the host's working folder: they name no folder.
    const auto isAbsolute = juce::File::isAbsolutePath (kit.folderPath);
    const auto folder = isAbsolute ? juce::File (kit.folderPath) : juce::File();

    switch (policy.folder)
    {
        case KitApplyPolicy::Folder::fromStoredFlag:
            pads.folderLoaded = kit.folderLoaded;

            if (kit.folderPath.isEmpty())
                return false;

            if (isAbsolute)
                pads.folder = folder;

            if (isAbsolute && folder.isDirectory())
            {
                owner.listFolderAgain();
            }
            else
            {
                pads.folderLoaded = false;
                pads.files.clear();
            }

            return false;

        case KitApplyPolicy::Folder::keepCurrentWhenGone:
            if (! folder.isDirectory())
                return false;

            // The pads whose stored file will load are not rolled first: that pick would be
            // decoded only to be replaced.
            owner.changeFolderSparing (folder, loadablePads);
            return true;

        case KitApplyPolicy::Folder::exact:
            if (folder != pads.folder)
            {
                pads.folder = folder;
                owner.listFolderAgain();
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
    if (policy.keepsPadsOfTheSameFile && pad.samplePath == pads.paths[padIndex] && ! pads.missing[padIndex])
    {
        if (! previousMix.shapesLike (pad.mix))
            slots.reshape (padIndex, previousMix, owner.actsForWindow());

        pads.names[padIndex] = pad.sampleName;
        return false;
    }

    // A host state without a folder only names its samples; the pad never plays the sound it
    // held before under the stored name.
    if (policy.folder == KitApplyPolicy::Folder::fromStoredFlag && ! pads.folderLoaded)
    {
        slots.silence (padIndex);
        pads.paths[padIndex] = pad.samplePath;
        pads.names[padIndex] = pad.sampleName;
        return false;
    }

    const auto isAbsolute = juce::File::isAbsolutePath (pad.samplePath);
    const auto keepsPadWhenUnplayable = policy.unplayableSampleKeepsPad && ! (policy.lockedPadsKeepTheKitsWord && pad.locked);

    if ((backgroundPads & (1u << padIndex)) != 0)
    {
        // The pad plays its earlier sample until this one is ready.
        using Failure = BackgroundPadLoads::OnFailure;
        slots.backgroundLoads().start (padIndex, juce::File (pad.samplePath), pad.mix,
                                            keepsPadWhenUnplayable ? Failure::showBefore : Failure::markMissing,
                                            previousMix);
        return false;
    }

    if (isAbsolute && slots.loadFile (padIndex, juce::File (pad.samplePath)))
        return false;

    const auto isGone = pad.samplePath.isNotEmpty() && ! (isAbsolute && juce::File (pad.samplePath).existsAsFile());

    if (policy.relinks && isGone && owner.relinkNamesake (padIndex, pad.samplePath, pad.sampleSize))
        return true;

    if (keepsPadWhenUnplayable)
        return false;

    // Anything not loaded is silence: the pad never keeps playing the sound it held before.
    slots.markSampleMissing (padIndex);
    pads.paths[padIndex] = pad.samplePath;
    pads.names[padIndex] = pad.sampleName;
    pads.missing[padIndex] = pad.samplePath.isNotEmpty();
    return false;
}

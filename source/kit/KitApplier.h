#pragma once

#include "kit/KitApplyPolicy.h"
#include "kit/KitModel.h"
#include "kit/KitTarget.h"
#include "pads/PadSlots.h"

#include <cstdint>

/** Sets the pads from a kit, whatever its source (the host's state, a kit file,
    undo), by the source's policy: first the mode and roles, then the folder, then the listed
    pads' locks, mix settings and samples, the files all prepared at once beforehand. Under
    the pads' lock. Message thread, or the host's thread during setStateInformation. */
class KitApplier
{
public:
    KitApplier (KitTarget& kitOwner, PadSlots& padSlots) : owner (kitOwner), slots (padSlots) {}

    KitApplied apply (const KitModel& kit, const KitApplyPolicy& policy);

private:
    void applyModeAndRoles (const KitModel& kit, const KitApplyPolicy& policy);
    /** Prefetches the files the kit's pads will load under the policy, or leaves them to the
        background (backgroundPads) when the window applies large files; gives the pads whose
        file could be prepared or is on its way, one bit each. */
    std::uint32_t prefetchKitSamples (const KitModel& kit, const KitApplyPolicy& policy);
    /** True when the kit's folder became the sample folder by a re-rolling folder change. */
    bool applyFolder (const KitModel& kit, const KitApplyPolicy& policy, std::uint32_t loadablePads);
    /** Gives the pad the kit's sample; true when that was by relinking its namesake. */
    bool applyPadSample (int padIndex, const KitModel::Pad& pad, const KitApplyPolicy& policy, const PadMix& previousMix);

    KitTarget& owner;
    const KitTarget::PadData& pads = owner.pads;
    PadSlots& slots;
    /** The pads whose files load in the background once the kit is set, one bit each: large
        files applied from the window. */
    std::uint32_t backgroundPads = 0;
};

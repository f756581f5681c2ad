/*
 * Turns the pad arrays the processor keeps into a kit model, and changes the mode and roles in
 * those arrays. Each of those changes then calls routeNotes, which the processor implements.
 */
#include "KitTarget.h"

#include "playing/GmDrumMap.h"

// capture copies index for index between the arrays and the model, so both must hold the same
// number of pads.
static_assert (KitModel::numPads == KitTarget::numPads);

KitModel KitTarget::capture (bool gmKitMode, int together) const
{
    KitModel kit;

    // The size is always -1 here, because the arrays keep no file size, so a captured kit gives
    // relinking no size hint.
    for (int pad = 0; pad < numPads; ++pad)
        kit.pads[static_cast<size_t> (pad)] = { pads.paths[pad], pads.names[pad], pads.locked[pad], pads.missing[pad],
                                                pads.roles[pad], pads.roleFellBack[pad], -1, pads.mixes[pad] };

    kit.folderPath = pads.folder.getFullPathName();
    kit.folderLoaded = pads.folderLoaded;
    kit.gmKitMode = gmKitMode;
    kit.matchLevels = pads.matchLevels;
    kit.together = together;
    return kit;
}

void KitTarget::takeGmKitMode (bool shouldBeOn)
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        // With the mode on, pad n takes the nth GM role, so GmDrumMap::roles must hold at least
        // twelve entries.
        pads.roles[pad] = shouldBeOn ? PadRole (GmDrumMap::roles()[static_cast<size_t> (pad)]) : PadRole();

        // The fall-back flags are cleared only when the mode goes off; turning the mode on leaves
        // them as they were.
        if (! shouldBeOn)
            pads.roleFellBack[pad] = false;
    }

    // Called once, after every role is set, so the notes follow the whole new map at once.
    routeNotes (shouldBeOn);
}

void KitTarget::takeRole (int pad, PadRole role, bool gmKitMode)
{
    pads.roles[pad] = role;

    // Clearing a pad to any role also clears its fall-back flag.
    if (! role.has_value())
        pads.roleFellBack[pad] = false;

    routeNotes (gmKitMode);
}

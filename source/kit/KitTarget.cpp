#include "KitTarget.h"

static_assert (KitModel::numPads == KitTarget::numPads);

KitModel KitTarget::capture (bool gmKitMode, int together) const
{
    KitModel kit;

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

/*
 * Field-by-field equality for a pad and for a whole kit, so that an undo step is recorded only
 * when something a user sees has changed.
 */
#include "KitModel.h"

// sampleSize is left out, so two pads that differ only in the known file size compare equal.
bool KitModel::Pad::operator== (const Pad& other) const
{
    return samplePath == other.samplePath && sampleName == other.sampleName && locked == other.locked
           && sampleMissing == other.sampleMissing && role == other.role && roleFellBack == other.roleFellBack
           && mix == other.mix;
}

// numListedPads, folderLoaded and the groove are left out; pads are compared in order with Pad's
// own equality.
bool KitModel::operator== (const KitModel& other) const
{
    return pads == other.pads && folderPath == other.folderPath && gmKitMode == other.gmKitMode
           && matchLevels == other.matchLevels && together == other.together;
}

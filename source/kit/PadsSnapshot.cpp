/*
 * Equality for pad snapshots: every field of each pad, then the sample folder and the GM mode.
 */
#include "PadsSnapshot.h"

bool PadsSnapshot::Pad::operator== (const Pad& other) const
{
    return samplePath == other.samplePath && sampleName == other.sampleName && locked == other.locked
           && sampleMissing == other.sampleMissing && role == other.role && roleFellBack == other.roleFellBack;
}

// The array comparison checks all twelve pads in order, using Pad's equality.
bool PadsSnapshot::operator== (const PadsSnapshot& other) const
{
    return pads == other.pads && sampleFolder == other.sampleFolder && gmKitMode == other.gmKitMode;
}

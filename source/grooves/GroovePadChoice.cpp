#include "grooves/GroovePadChoice.h"

#include <algorithm>

namespace
{
using Pads = std::array<GroovePadChoice::Pad, GroovePadChoice::numPads>;

/** The rank-th of the pads that matches, in pad order, or the last one when there are fewer. */
template <typename Matches>
std::int8_t rankedPad (const Pads& pads, int rank, Matches&& matches)
{
    std::int8_t found = GroovePadChoice::noPad;
    int seen = 0;

    for (int pad = 0; pad < GroovePadChoice::numPads && seen <= rank; ++pad)
    {
        if (matches (pads[static_cast<size_t> (pad)]))
        {
            found = static_cast<std::int8_t> (pad);
            ++seen;
        }
    }

    return found;
}

std::int8_t padForRole (const Pads& pads, GrooveRole role, bool gmKitMode)
{
    const auto category = GrooveRoles::categoryOf (role);
    const auto rank = GrooveRoles::tomRank (role);

    if (gmKitMode)
        return rankedPad (pads, rank, [category] (const GroovePadChoice::Pad& pad) { return pad.playable && pad.role == category; });

    if (const auto byCategory = rankedPad (pads, rank, [category] (const GroovePadChoice::Pad& pad) { return pad.playable && pad.category == category; });
        byCategory != GroovePadChoice::noPad)
        return byCategory;

    // A pad whose file is known to be something else never stands in: a kit without a kick
    // plays the groove without one rather than with a snare on every downbeat.
    if (const auto fixed = GrooveRoles::fixedPad (role); fixed >= 0)
        if (const auto& pad = pads[static_cast<size_t> (fixed)]; pad.playable && ! pad.category.has_value())
            return static_cast<std::int8_t> (fixed);

    return GroovePadChoice::noPad;
}
} // namespace

GroovePadChoice::PadsByRole GroovePadChoice::choose (const Pads& pads, bool gmKitMode)
{
    PadsByRole chosen {};

    for (int role = 0; role < GrooveRoles::count; ++role)
        chosen[static_cast<size_t> (role)] = padForRole (pads, static_cast<GrooveRole> (role), gmKitMode);

    return chosen;
}

#pragma once

#include "grooves/GrooveRole.h"
#include "values/PadRoles.h"

#include <array>
#include <cstdint>
#include <optional>

/** Which pad plays each of a groove's drums in a kit as it is. In GM kit mode a drum plays the
    pad of its role. Otherwise it plays the first pad, in pad order, whose file is of the drum's
    category; failing that, the pad the General MIDI layout puts it on when that pad's file is
    of a category not known yet, so that a kit of unknown files still plays. The toms take the
    kit's tom pads in pad order (low, mid, high), the fewer there are, the more share one. A
    drum no pad can play is left out (noPad). Any thread; pure. */
class GroovePadChoice
{
public:
    static constexpr int numPads = 12;
    static constexpr std::int8_t noPad = -1;

    struct Pad
    {
        /** The pad has a sample to play. */
        bool playable = false;
        /** Its file's category, where the library or the user knows it. */
        std::optional<DrumCategory> category;
        /** Its role (what it picks from). */
        PadRole role;
    };

    using PadsByRole = std::array<std::int8_t, GrooveRoles::count>;

    static PadsByRole choose (const std::array<Pad, numPads>& pads, bool gmKitMode);
};

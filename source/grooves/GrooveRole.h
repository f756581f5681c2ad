#pragma once

#include "values/DrumCategory.h"

#include <array>
#include <cstdint>

/** The drums a groove plays, named as a drummer names them. Which pad plays each is the kit's
    business (GroovePadChoice). */
enum class GrooveRole : std::uint8_t
{
    kick,
    snare,
    clap,
    rim,
    closedHat,
    pedalHat,
    openHat,
    lowTom,
    midTom,
    highTom,
    crash,
    ride,
    perc
};

namespace GrooveRoles
{
constexpr int count = 13;

/** The category of file that plays the role. */
DrumCategory categoryOf (GrooveRole role) noexcept;
/** For the toms, which of the kit's tom pads plays it, counted in pad order: 0 for the low
    tom, 1 for the mid, 2 for the high; 0 for every other role. */
int tomRank (GrooveRole role) noexcept;
/** The pad of the role in the General MIDI layout the pads take in GM kit mode (kick on C,
    snare on D, ...), or -1 where that layout has none; a kit of unknown files plays the role
    there. */
int fixedPad (GrooveRole role) noexcept;
} // namespace GrooveRoles

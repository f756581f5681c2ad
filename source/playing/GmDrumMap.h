#pragma once

#include "values/PadRoles.h"

#include <array>
#include <cstdint>

/** The General MIDI drum map folded onto twelve pads: which pad each note plays in GM kit
    mode, and the role each pad then takes. */
class GmDrumMap
{
public:
    static constexpr int numPads = 12;
    static constexpr std::int8_t noPad = -1;

    /** Pad per MIDI note number, noPad for notes the kit leaves silent. A constant table, so
        the audio thread routes a note with one read. */
    static const std::array<std::int8_t, 128>& padsByNote() noexcept;

    /** Pad per MIDI note number in the ordinary mode: note mod 12. */
    static const std::array<std::int8_t, 128>& chromaticPadsByNote() noexcept;

    /** Kick, rim, snare, clap, crash, tom, closed hat, tom, pedal hat, tom, open hat, ride:
        pads C to B. */
    static const std::array<DrumCategory, numPads>& roles() noexcept;
};

#pragma once

#include "values/PadMix.h"

#include <array>

/** Turns the pads' mix settings into the two gains the audio thread multiplies each pad by.

    Level is in dB, plus the pad's level-match trim; off, mute, and solo on another pad give 0.
    Pan follows one constant-power law for mono and stereo sources, scaled so that the centre
    is unity: left = sqrt 2 * cos θ, right = sqrt 2 * sin θ with θ = (pan + 1) * π / 4. A mono
    sample is placed; a stereo one is balanced, each side scaled, never folded into the other.
    Full left is +3 dB on the left and silence on the right. The centre's gains are exactly 1,
    so a pad at its defaults multiplies by 1 and plays bit for bit as without settings. Any
    thread; no state. */
class MixGains
{
public:
    static constexpr int numPads = 12;

    struct Stereo
    {
        float left = 1.0f;
        float right = 1.0f;
    };

    static Stereo panGains (float pan);

    /** trimsDb: the level match's trim per pad (0 when off or unknown). */
    static std::array<Stereo, numPads> compute (const std::array<PadMix, numPads>& mixes,
                                                const std::array<float, numPads>& trimsDb);
};

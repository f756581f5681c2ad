#pragma once

#include "values/DrumCategory.h"

#include <optional>

/** Where "Match levels" puts each kind of drum: a target in HitLoudness's matching level (its
    100 ms measure for a short hit) for every DrumCategory, and the trim that brings a measured
    hit there. Pure functions of
    constants: any thread, the audio thread included.

    The table is the balance a mix engineer sets up before shaping a drum mix, relative to the
    kick; the kick itself sits at kickDb, low enough that a kick, snare and hat landing on the
    same beat (about +3 dB together) still pass the output's tanh soft clip where it is still gentle.

      kick        0     the reference: the downbeat everything else is set against
      snare      -2.5   the backbeat, just under the kick
      clap       -3     stands in for or doubles the snare, a little under it
      rim        -6     a cross-stick is played softer than a full snare stroke
      tom        -6     carries fills, but rings past the window that measures it, so the ear
                        hears more than the measure says
      hat (closed, open)  -10   timekeeping that sits behind the backbeat
      hat pedal  -12    a foot's chick, softer than a stick on the hat
      crash, ride, cymbal  -10  wash and accents, level with the hats; their sustain adds more
      perc       -10    shakers, congas, cowbells: an accent layer, level with the hats
      other      -10    a sound of no known kind is kept in the mix as a layer, not a lead
*/
class LevelTargets
{
public:
    /** The kick's target: 12 dB of headroom under a full-scale two-channel sine. */
    static constexpr float kickDb = -12.0f;

    /** Trims are clamped to this: beyond it a sample is broken or silent rather than quiet. */
    static constexpr float maximumTrimDb = 36.0f;

    /** The category's level relative to the kick. */
    static float relativeToKickDb (DrumCategory category) noexcept;

    /** The category's target in the matching level: kickDb + relativeToKickDb. */
    static float targetDb (DrumCategory category) noexcept;

    /** target - measured, clamped to +-maximumTrimDb; nothing when either is unknown or the
        measure is not finite. */
    static std::optional<float> trimDb (std::optional<DrumCategory> category, std::optional<float> measuredDb) noexcept;
};

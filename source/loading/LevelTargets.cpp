/*
 * Turns a hit's measured level into a trim toward its drum category's target: relativeToKickDb
 * gives each category's offset from the kick, targetDb adds kickDb to that, and trimDb takes the
 * target minus the measure, clamped to plus or minus maximumTrimDb.
 */
#include "LevelTargets.h"

#include <juce_core/juce_core.h>

#include <cmath>

float LevelTargets::relativeToKickDb (DrumCategory category) noexcept
{
    switch (category)
    {
        case DrumCategory::kick:      return 0.0f;
        case DrumCategory::snare:     return -2.5f;
        case DrumCategory::clap:      return -3.0f;
        case DrumCategory::rim:       return -6.0f;
        case DrumCategory::tom:       return -6.0f;
        case DrumCategory::hatClosed: return -10.0f;
        case DrumCategory::hatOpen:   return -10.0f;
        case DrumCategory::hatPedal:  return -12.0f;
        case DrumCategory::crash:     return -10.0f;
        case DrumCategory::ride:      return -10.0f;
        case DrumCategory::cymbal:    return -10.0f;
        case DrumCategory::perc:      return -10.0f;
        case DrumCategory::other:     return -10.0f;
    }

    return -10.0f; // a value outside the enumeration, from a cast: as "other"
}

float LevelTargets::targetDb (DrumCategory category) noexcept
{
    return kickDb + relativeToKickDb (category);
}

std::optional<float> LevelTargets::trimDb (std::optional<DrumCategory> category, std::optional<float> measuredDb) noexcept
{
    // A missing category, a missing measure or a non-finite one gives no trim at all rather than a
    // clamped NaN.
    if (! category.has_value() || ! measuredDb.has_value() || ! std::isfinite (*measuredDb))
        return {};

    // A snare measuring 4 dB below its target is raised by 4 dB, unless maximumTrimDb is smaller.
    return juce::jlimit (-maximumTrimDb, maximumTrimDb, targetDb (*category) - *measuredDb);
}

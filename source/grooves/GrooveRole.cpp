/*
 * Maps each groove role to the facts GroovePadChoice uses to find its pad: the category of file
 * that plays it, which of the kit's tom pads a tom takes, and its pad in the General MIDI layout.
 */
#include "grooves/GrooveRole.h"

DrumCategory GrooveRoles::categoryOf (GrooveRole role) noexcept
{
    switch (role)
    {
        case GrooveRole::kick:      return DrumCategory::kick;
        case GrooveRole::snare:     return DrumCategory::snare;
        case GrooveRole::clap:      return DrumCategory::clap;
        case GrooveRole::rim:       return DrumCategory::rim;
        case GrooveRole::closedHat: return DrumCategory::hatClosed;
        case GrooveRole::pedalHat:  return DrumCategory::hatPedal;
        case GrooveRole::openHat:   return DrumCategory::hatOpen;
        case GrooveRole::lowTom:
        case GrooveRole::midTom:
        case GrooveRole::highTom:   return DrumCategory::tom;
        case GrooveRole::crash:     return DrumCategory::crash;
        case GrooveRole::ride:      return DrumCategory::ride;
        case GrooveRole::perc:      return DrumCategory::perc;
    }

    // Reached only when role holds a value outside the enumerators, since the switch names all 13
    // of them and has no default.
    return DrumCategory::other;
}

int GrooveRoles::tomRank (GrooveRole role) noexcept
{
    // The three toms share one category, so the rank picks the first, second or third matching
    // pad.
    return role == GrooveRole::midTom ? 1 : role == GrooveRole::highTom ? 2 : 0;
}

int GrooveRoles::fixedPad (GrooveRole role) noexcept
{
    switch (role)
    {
        case GrooveRole::kick:      return 0;
        case GrooveRole::rim:       return 1;
        case GrooveRole::snare:     return 2;
        case GrooveRole::clap:      return 3;
        case GrooveRole::crash:     return 4;
        case GrooveRole::lowTom:    return 5;
        case GrooveRole::closedHat: return 6;
        case GrooveRole::midTom:    return 7;
        case GrooveRole::pedalHat:  return 8;
        case GrooveRole::highTom:   return 9;
        case GrooveRole::openHat:   return 10;
        case GrooveRole::ride:      return 11;
        // Perc has no General MIDI pad, so outside GM kit mode only a pad whose file is of
        // category perc plays it.
        case GrooveRole::perc:      return -1;
    }

    return -1;
}

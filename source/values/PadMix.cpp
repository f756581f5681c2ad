/*
 * Compares, derives and stores one pad's mix. The shape members are tune, cents, length and
 * reverse, the ones that change a pad's audio; shapesSample, shapesLike and withShapeOf look only
 * at them, while operator== covers all eleven settings. writeTo stores only what differs from a
 * default-constructed PadMix. readFrom rebuilds from a default and passes each key through a
 * lenient reader: continuous values are clamped, the choke group must be an exact whole number,
 * and flags must be real bools.
 */
#include "PadMix.h"

#include <cmath>

namespace
{
const juce::Identifier levelId ("level"), levelOffId ("levelOff"), panId ("pan"), tuneId ("tune"),
    centsId ("cents"), lengthId ("length"), reverseId ("reverse"), velocityId ("velocity"),
    chokeId ("choke"), muteId ("mute"), soloId ("solo");

/** A finite number (a bool is no number), else nothing. */
std::optional<double> numberOf (const juce::var& value)
{
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return std::nullopt;

    const auto number = static_cast<double> (value);
    return std::isfinite (number) ? std::optional<double> (number) : std::nullopt;
}

template <typename Number>
Number clampedOr (const juce::var& value, Number lowest, Number highest, Number fallback)
{
    const auto number = numberOf (value);

    if (! number.has_value())
        return fallback;

    // The clamp is done in double before the cast, so a stored tune of 1e12 becomes 24 first; a
    // fraction truncates toward zero, so a tune of -2.7 reads as -2.
    return static_cast<Number> (juce::jlimit (static_cast<double> (lowest), static_cast<double> (highest), *number));
}

/** A whole number in range; anything else (a fraction, out of range) is the fallback, since
    rounding a choke group of 2.5 or 10^9 would guess at what was meant. */
int wholeNumberOr (const juce::var& value, int lowest, int highest, int fallback)
{
    const auto number = numberOf (value);

    if (! number.has_value() || *number != std::floor (*number) || *number < lowest || *number > highest)
        return fallback;

    return static_cast<int> (*number);
}

bool flagOf (const juce::var& value)
{
    // Only a real bool true counts; the number 1 or the text "true" reads as false.
    return value.isBool() && static_cast<bool> (value);
}
} // namespace

bool PadMix::operator== (const PadMix& other) const
{
    return levelDb == other.levelDb && levelOff == other.levelOff && pan == other.pan
           && tuneSemitones == other.tuneSemitones && tuneCents == other.tuneCents && lengthMs == other.lengthMs
           && reverse == other.reverse && velocityAmount == other.velocityAmount && chokeGroup == other.chokeGroup
           && mute == other.mute && solo == other.solo;
}

bool PadMix::shapesSample() const
{
    // Any set lengthMs counts as shaping, even one longer than the sample.
    return tuneSemitones != 0 || tuneCents != 0 || lengthMs.has_value() || reverse;
}

bool PadMix::shapesLike (const PadMix& other) const
{
    return tuneSemitones == other.tuneSemitones && tuneCents == other.tuneCents && lengthMs == other.lengthMs
           && reverse == other.reverse;
}

PadMix PadMix::withShapeOf (const PadMix& other) const
{
    auto mix = *this;
    mix.tuneSemitones = other.tuneSemitones;
    mix.tuneCents = other.tuneCents;
    mix.lengthMs = other.lengthMs;
    mix.reverse = other.reverse;
    return mix;
}

double PadMix::pitchRatio() const
{
    // Examples: 12 semitones gives 2.0; 7 semitones gives about 1.498; -100 cents alone gives
    // 2^(-1/12), about 0.944.
    return std::pow (2.0, (tuneSemitones + tuneCents / 100.0) / 12.0);
}

void PadMix::writeTo (juce::NamedValueSet& properties) const
{
    // Comparing against a default-constructed PadMix keeps the written keys in step with the
    // member initialisers.
    const PadMix defaults;

    if (levelDb != defaults.levelDb) properties.set (levelId, levelDb);
    // levelOff, reverse, mute and solo are written only when true, and readFrom treats their
    // absence as false.
    if (levelOff) properties.set (levelOffId, true);
    if (pan != defaults.pan) properties.set (panId, pan);
    if (tuneSemitones != 0) properties.set (tuneId, tuneSemitones);
    if (tuneCents != 0) properties.set (centsId, tuneCents);
    // Any set length is written, even 0 ms, since nullopt and 0 mean different things.
    if (lengthMs.has_value()) properties.set (lengthId, *lengthMs);
    if (reverse) properties.set (reverseId, true);
    if (velocityAmount != defaults.velocityAmount) properties.set (velocityId, velocityAmount);
    if (chokeGroup != 0) properties.set (chokeId, chokeGroup);
    if (mute) properties.set (muteId, true);
    if (solo) properties.set (soloId, true);
}

PadMix PadMix::readFrom (const juce::NamedValueSet& properties)
{
    PadMix mix;
    // Each reader falls back to the member's default, so a missing key, which operator[] returns
    // as a void var, leaves the default in place.
    mix.levelDb = clampedOr (properties[levelId], minLevelDb, maxLevelDb, mix.levelDb);
    mix.levelOff = flagOf (properties[levelOffId]);
    mix.pan = clampedOr (properties[panId], -1.0f, 1.0f, mix.pan);
    mix.tuneSemitones = clampedOr (properties[tuneId], -maxTuneSemitones, maxTuneSemitones, 0);
    mix.tuneCents = clampedOr (properties[centsId], -maxTuneCents, maxTuneCents, 0);

    // A negative length is dropped rather than clamped to 0, which keeps the whole sample; a
    // length above maxLengthMs is capped.
    if (const auto length = numberOf (properties[lengthId]); length.has_value() && *length >= 0.0)
        mix.lengthMs = std::min (*length, maxLengthMs);

    mix.reverse = flagOf (properties[reverseId]);
    mix.velocityAmount = clampedOr (properties[velocityId], 0.0f, 1.0f, mix.velocityAmount);
    // A choke group of 2.5 or 7 is rejected and gives 0, no group.
    mix.chokeGroup = wholeNumberOr (properties[chokeId], 0, numChokeGroups, 0);
    mix.mute = flagOf (properties[muteId]);
    mix.solo = flagOf (properties[soloId]);
    return mix;
}

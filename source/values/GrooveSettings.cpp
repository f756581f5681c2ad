/*
 * Turns groove settings to and from a property set. writeTo sets only the keys whose value differs
 * from the default. readFrom starts from default settings and takes each stored key only if it has
 * the right type and a value the struct offers. A key that is absent, mistyped, fractional or out
 * of range keeps its default, so settings within range come back equal from readFrom of writeTo's
 * output.
 */
#include "values/GrooveSettings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

bool GrooveSettings::operator== (const GrooveSettings& other) const
{
    return grooveName == other.grooveName && bpm == other.bpm && rollEveryBars == other.rollEveryBars;
}

void GrooveSettings::writeTo (juce::NamedValueSet& properties) const
{
    if (grooveName.isNotEmpty())
        properties.set (grooveKey, grooveName);

    if (bpm != 0)
        properties.set (bpmKey, bpm);

    if (rollEveryBars != 0)
        properties.set (rollKey, rollEveryBars);
}

namespace
{
/** A whole number stored as a number, else nothing. */
std::optional<int> wholeNumber (const juce::var& stored)
{
    if (! (stored.isInt() || stored.isInt64() || stored.isDouble()))
        return std::nullopt;

    const auto value = static_cast<double> (stored);

    // The 1.0e6 bound keeps the cast to int defined; a fraction such as 120.5 gives nothing rather
    // than a rounded guess.
    if (! std::isfinite (value) || value != std::floor (value) || std::abs (value) > 1.0e6)
        return std::nullopt;

    return static_cast<int> (value);
}
} // namespace

GrooveSettings GrooveSettings::readFrom (const juce::NamedValueSet& properties)
{
    GrooveSettings settings;

    if (const auto* name = properties.getVarPointer (grooveKey); name != nullptr && name->isString())
        settings.grooveName = name->toString();

    // A stored 0, the groove's own tempo, is below minBpm, so it fails this test and bpm stays at
    // its default of 0 anyway.
    if (const auto* stored = properties.getVarPointer (bpmKey))
        if (const auto bpm = wholeNumber (*stored); bpm.has_value() && *bpm >= minBpm && *bpm <= maxBpm)
            settings.bpm = *bpm;

    // A stored 3 is whole but not among rollChoices, so rollEveryBars stays 0.
    if (const auto* stored = properties.getVarPointer (rollKey))
        if (const auto bars = wholeNumber (*stored);
            bars.has_value() && std::find (std::begin (rollChoices), std::end (rollChoices), *bars) != std::end (rollChoices))
            settings.rollEveryBars = *bars;

    return settings;
}

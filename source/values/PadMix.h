#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** One pad's mix settings: level, pan, tune, length, reverse, velocity amount, choke group,
    mute and solo. The defaults play the pad exactly as a pad without settings; only settings
    away from their defaults are written, so kits and states without any stay byte for byte as
    they were. Any thread; a plain value. */
struct PadMix
{
    static constexpr float minLevelDb = -60.0f, maxLevelDb = 12.0f;
    static constexpr int maxTuneSemitones = 24, maxTuneCents = 100;
    /** Longer than any sample a pad accepts; a length beyond the sample keeps all of it. */
    static constexpr double maxLengthMs = 3'600'000.0;
    static constexpr int numChokeGroups = 4;

    /** Gain in dB, from minLevelDb to maxLevelDb; levelOff silences the pad whatever it is. */
    float levelDb = 0.0f;
    bool levelOff = false;
    /** -1 full left, 0 centre, +1 full right (PanLaw). */
    float pan = 0.0f;
    int tuneSemitones = 0;
    int tuneCents = 0;
    /** Milliseconds of the sample kept, at its own pitch; none keeps the whole sample. */
    std::optional<double> lengthMs;
    bool reverse = false;
    /** a in gain = 1 - a + a * velocity / 127, from 0 (velocity ignored) to 1. */
    float velocityAmount = 1.0f;
    /** 0 for none, else 1 to numChokeGroups: a start of the pad cuts every other sounding pad
        of its group. */
    int chokeGroup = 0;
    bool mute = false;
    bool solo = false;

    bool operator== (const PadMix& other) const;
    bool operator!= (const PadMix& other) const { return ! (*this == other); }

    bool isDefault() const { return *this == PadMix(); }
    /** Whether tune, length or reverse make the pad's audio differ from its converted sample. */
    bool shapesSample() const;
    /** Whether the two give a pad the same audio: equal tune, length and reverse. */
    bool shapesLike (const PadMix& other) const;
    /** These settings with other's tune, length and reverse. */
    PadMix withShapeOf (const PadMix& other) const;
    /** The pitch factor of the tune: 2 to the power of (semitones + cents / 100) / 12. */
    double pitchRatio() const;

    /** Writes the settings away from their defaults as properties; nothing for a default mix. */
    void writeTo (juce::NamedValueSet& properties) const;
    /** Reads what writeTo wrote. A missing value is its default; a value out of range is
        clamped; one of the wrong type, not finite or absurd is its default. */
    static PadMix readFrom (const juce::NamedValueSet& properties);
};

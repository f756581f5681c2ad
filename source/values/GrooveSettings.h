#pragma once

#include <juce_core/juce_core.h>

/** What the built-in groove plays when the user presses Play: which groove, at what tempo, and
    how often Randomize rolls the kit at a bar line while it plays. The play state itself is
    never kept. Saved with the host's state and kits, each setting only when away from its
    default, so a state or kit that never touched them stays byte for byte as it was. Any
    thread; a plain value. */
struct GrooveSettings
{
    static constexpr int minBpm = 40, maxBpm = 240;
    /** The choices of Roll every; 0 is off. */
    static constexpr int rollChoices[] { 0, 1, 2, 4 };

    /** The groove's name; empty for the first groove, the default. */
    juce::String grooveName;
    /** Beats per minute; 0 for the groove's own tempo. */
    int bpm = 0;
    /** Bars between rolls while the groove plays, one of rollChoices; 0 rolls never. */
    int rollEveryBars = 0;

    bool operator== (const GrooveSettings& other) const;
    bool operator!= (const GrooveSettings& other) const { return ! (*this == other); }
    bool isDefault() const { return *this == GrooveSettings(); }

    /** Adds the settings away from their defaults to properties, under the names states and
        kits store them by. */
    void writeTo (juce::NamedValueSet& properties) const;
    /** The settings properties hold: a bpm outside minBpm..maxBpm or a roll choice not offered
        reads as the default, as does a value of the wrong type. */
    static GrooveSettings readFrom (const juce::NamedValueSet& properties);

    static constexpr const char* grooveKey = "groove";
    static constexpr const char* bpmKey = "grooveBpm";
    static constexpr const char* rollKey = "rollEveryBars";
};

#pragma once

#include "grooves/GrooveRole.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One drum hit of a groove: when within the groove, in ticks of GrooveLibrary::ticksPerQuarter,
    which drum, and how hard (1 to 127, as a MIDI velocity). */
struct GrooveHit
{
    int tick;
    GrooveRole role;
    std::uint8_t velocity;
};

/** A loop of one to four bars of 4/4, its hits in time order (hits at the same tick in the
    order they are written), and the tempo it is meant for. */
struct Groove
{
    juce::String name;
    int bars;
    int defaultBpm;
    std::vector<GrooveHit> hits;

    int lengthInTicks() const noexcept;
};

/** The grooves Norvik plays a kit with, written here as drum-machine rows. Every default tempo
    is one a MIDI file's tempo holds exactly (a whole number of microseconds a beat), so a groove
    renders the same as the MIDI file of its notes. */
class GrooveLibrary
{
public:
    static constexpr int ticksPerQuarter = 960;

    /** Every groove, the default first. Built at the first call, which the processor makes on
        the message thread before any block; later calls only read. */
    static const std::vector<Groove>& all();
    /** The groove of that name, or -1. */
    static int indexOf (const juce::String& name);
};

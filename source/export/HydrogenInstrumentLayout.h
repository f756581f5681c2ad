#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Where a Hydrogen kit's instruments stand. Hydrogen plays MIDI note n on the instrument at
    place n - 36, and its General MIDI songs name instruments by place in the layout of its own
    GM kits (kick, stick, snare, clap, rimshot, toms and hats at 36 to 46, then cowbell, ride,
    crash, ride 2, splash, semi-open hat and bell). In GM kit mode the kit takes that layout, each
    place played by the pad that plays its note, and then the other notes the pads play; a place
    no pad plays is an instrument without a sample, so the places after it stay where songs
    expect them. Otherwise pad n is the instrument at place n (note 36 + n). Any thread. */
class HydrogenInstrumentLayout
{
public:
    struct Place
    {
        /** The note the instrument sends and that its place answers in General MIDI. */
        int note = 0;
        /** The pad that plays it, or -1 for a place left silent. */
        int pad = -1;
        /** The General MIDI drum's name in GM kit mode; empty otherwise. */
        juce::String drumName;
    };

    /** The places up to the last one a pad of soundingPads (one bit each) plays. */
    static std::vector<Place> places (bool gmKitMode, std::uint32_t soundingPads);
};

#include "export/HydrogenInstrumentLayout.h"

#include "export/PadNoteMap.h"
#include "playing/GmDrumMap.h"

#include <algorithm>

namespace
{
struct NamedNote
{
    int note;
    const char* name;
};

// The order of Hydrogen's own General MIDI kits, which its GM songs are written for.
constexpr NamedNote hydrogenGmOrder[] {
    { 36, "Kick" }, { 37, "Stick" }, { 38, "Snare" }, { 39, "Hand Clap" }, { 40, "Snare Rimshot" },
    { 41, "Floor Tom" }, { 42, "Hat Closed" }, { 43, "Tom 2" }, { 44, "Hat Pedal" }, { 45, "Tom 1" },
    { 46, "Hat Open" }, { 56, "Cowbell" }, { 51, "Ride" }, { 49, "Crash" }, { 59, "Ride 2" },
    { 55, "Splash" }, { 82, "Hat Semi-Open" }, { 53, "Bell" },
};

// The General MIDI names of the other notes the pads play in GM kit mode.
constexpr NamedNote otherGmNotes[] {
    { 35, "Acoustic Kick" }, { 47, "Low-Mid Tom" }, { 48, "Hi-Mid Tom" }, { 50, "High Tom" },
    { 52, "China" }, { 57, "Crash 2" },
};

int gmPadOf (int note)
{
    return note >= 0 && note < 128 ? GmDrumMap::padsByNote()[static_cast<size_t> (note)] : -1;
}
} // namespace

std::vector<HydrogenInstrumentLayout::Place> HydrogenInstrumentLayout::places (bool gmKitMode, std::uint32_t soundingPads)
{
    std::vector<Place> layout;
    const auto sounds = [soundingPads] (int pad) { return pad >= 0 && (soundingPads & (1u << pad)) != 0; };

    if (gmKitMode)
    {
        for (const auto& named : hydrogenGmOrder)
            layout.push_back ({ named.note, gmPadOf (named.note), named.name });

        // Then every other note a sounding pad plays, in order: their places are Norvik's own.
        for (int note = 0; note < 128; ++note)
        {
            const auto placed = std::any_of (layout.begin(), layout.end(), [note] (const Place& place) { return place.note == note; });

            if (placed || ! sounds (gmPadOf (note)))
                continue;

            const auto* named = std::find_if (std::begin (otherGmNotes), std::end (otherGmNotes), [note] (const NamedNote& n) { return n.note == note; });
            layout.push_back ({ note, gmPadOf (note), named != std::end (otherGmNotes) ? juce::String (named->name) : "Note " + juce::String (note) });
        }
    }
    else
    {
        for (int pad = 0; pad < GmDrumMap::numPads; ++pad)
            layout.push_back ({ PadNoteMap::mainNoteOf (pad, false), pad, {} });
    }

    for (auto& place : layout)
        if (! sounds (place.pad))
            place.pad = -1;

    // Silent places at the end hold no other place where it belongs.
    while (! layout.empty() && layout.back().pad < 0)
        layout.pop_back();

    return layout;
}

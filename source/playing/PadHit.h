#pragma once

#include <cstdint>

/** A start of a pad at a frame of the block, with a MIDI note-on's velocity (1 to 127): what a
    note source other than MIDI hands the PadEngine, which starts it exactly as a note-on. */
struct PadHit
{
    int frame;
    std::int8_t pad;
    std::uint8_t velocity;
};

#pragma once

#include "grooves/GrooveLibrary.h"
#include "grooves/GroovePadChoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A groove's notes as a MIDI file, for the kit whose pads play its drums: each hit a note-on
    of the note that plays its pad (in GM kit mode the General MIDI drum map's, else the pad's
    note from C2 up), at its tick of GrooveLibrary::ticksPerQuarter, with the tempo at tick 0. */
class GrooveMidiFile
{
public:
    static juce::MidiFile write (const Groove& groove, int bars, int bpm,
                                 const GroovePadChoice::PadsByRole& pads, bool gmKitMode);

    /** The note that plays the pad in the mode, or -1 when none does. */
    static int noteOf (int pad, bool gmKitMode);
};

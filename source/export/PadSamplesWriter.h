#pragma once

#include "export/ExportablePads.h"

/** Writes each pad's hit as Norvik plays it (a note of velocity 127, its tune, length, reverse,
    level and pan, through the output's soft clip) as a 24-bit WAV file, named to sort in pad
    order and to say note, role and sample, plus notes.txt mapping MIDI notes to the files. Any
    thread but the audio thread. */
class PadSamplesWriter
{
public:
    static constexpr const char* mapFileName = "notes.txt";

    /** Writes folder/kitName/ with the pads' files at rate. */
    static juce::Result write (const std::vector<ExportablePad>& pads, bool gmKitMode, const juce::File& folder,
                               const juce::String& kitName, double rate);
};

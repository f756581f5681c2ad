#pragma once

#include <juce_core/juce_core.h>

/** norvik render --folder DIR --midi FILE.mid --out FILE.wav [--rate 48000] [--block 512]
    [--seed N] [--kit NAME|FILE.json] [--gm-kit] [--together 0-100]: plays a MIDI file through a kit with the
    plug-in's own processor into a 32-bit float WAV file, and prints the kit, one line per pad:
    "pad<TAB>note<TAB>category<TAB>path" ("-" and an empty path for a pad without a sample), the
    category being the library's. --gm-kit plays in GM kit mode: each pad picks among the files
    of its General MIDI role once the folder is analysed, and notes follow the drum map.
    --together keeps that share of the pads within one pack (KitRollPlanner); above 0 the folder
    is analysed before the roll, and a --kit's unlocked pads are rolled around its locked ones. */
class RenderCommand
{
public:
    /** arguments are those after the command's name. Returns the process's exit status. */
    static int run (const juce::StringArray& arguments);
};

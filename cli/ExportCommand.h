#pragma once

#include <juce_core/juce_core.h>

/** norvik export --folder DIR --format hydrogen|sfz|samples --out DIR [--name NAME] [--rate 48000]
    [--seed N] [--kit NAME|FILE.json] [--gm-kit] [--match-levels]: builds the kit as render
    does and exports it into the --out folder under a name no entry there has yet; prints
    "wrote PATH" for what it wrote, "left out pad N: REASON" for each pad it left out and
    "note: …" for each setting the format holds otherwise. */
class ExportCommand
{
public:
    /** arguments are those after the command's name. Returns the process's exit status. */
    static int run (const juce::StringArray& arguments);
};

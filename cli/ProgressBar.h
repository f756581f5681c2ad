#pragma once

#include <juce_core/juce_core.h>

/** A single updating line on standard error showing how much of a long task is done. Draws only
    when standard error is a terminal, so redirected error output holds messages alone. */
class ProgressBar
{
public:
    ProgressBar (juce::String label, int total);
    ~ProgressBar();

    void show (int done);
    /** Clears the line, so whatever is written next starts on a clean one. */
    void finish();

private:
    juce::String label;
    int total;
    bool visible;
    int lastDrawnPermille = -1;
};

#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Runs one job per pad at once, each on a thread of its own at background priority: an
    export's time goes mostly to decoding and to waiting for the disk to take each file, and
    twelve pads wait together rather than in turn. Any thread but the audio thread. */
class PadTasks
{
public:
    /** Calls job (i) for every i below count and waits for all of them; the first failure in
        the order of i, or ok. */
    static juce::Result runEach (int count, const std::function<juce::Result (int)>& job);
};

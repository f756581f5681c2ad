#pragma once

#include <juce_core/juce_core.h>

/** Picks a pad's sample file at random, preferring files that no other pad holds. */
class SamplePicker
{
public:
    /** A file of files, uniformly among those not in heldElsewhere, or among all of them when
        every file is held. files must not be empty. Draws and retries, so a large folder costs
        a few draws rather than a pass over every path. */
    static juce::String pick (const juce::StringArray& files, const juce::StringArray& heldElsewhere, juce::Random& random);
};

#pragma once

#include <juce_core/juce_core.h>

/** Turns a user's seed into the generator's: juce::Random's first draw barely moves for small
    seeds, so seeds 1 to 10 would all begin a kit with the same file. Any thread; no state. */
class SeedMixer
{
public:
    /** The seed with every bit spread over the whole value (splitmix64's finaliser): nearby
        seeds give unrelated results, and a seed always gives the same one. */
    static juce::int64 mix (juce::int64 seed);
};

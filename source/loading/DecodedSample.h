#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A sample file's audio as decoded, at the file's own rate: a pad keeps it so that a change of
    the host's rate converts again from the original rather than from a converted copy. */
struct DecodedSample
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
};

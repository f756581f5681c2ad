#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Converts a whole decoded sample from one rate to another with libsoxr's high-quality
    setting, so a sample keeps its pitch and length at any host rate. */
class SampleRateConverter
{
public:
    /** Returns source resampled from sourceRate to targetRate, with the same channel count.
        The result has round(length * targetRate / sourceRate) frames, filtered to the last:
        the filter rings out past the sample's end as into silence. */
    static juce::AudioBuffer<float> convert (const juce::AudioBuffer<float>& source,
                                             double sourceRate,
                                             double targetRate);
};

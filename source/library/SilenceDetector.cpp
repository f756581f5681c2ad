/*
 * Counts the frames in which any channel rises above the audible level, block by block as add is
 * called, against a frame total fixed by the sample rate.
 */
#include "SilenceDetector.h"

#include <algorithm>
#include <cmath>

// At 44.1 kHz, 5 ms needs ceil(220.5) = 221 frames.
SilenceDetector::SilenceDetector (double sampleRate)
    : framesNeeded (std::max<juce::int64> (1, static_cast<juce::int64> (std::ceil (sampleRate * minimumMilliseconds / 1000.0))))
{
}

void SilenceDetector::add (const float* const* channels, int numChannels, int numFrames)
{
    for (int frame = 0; frame < numFrames; ++frame)
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            if (std::abs (channels[channel][frame]) > audibleLevel)
            {
                ++audibleFrames;
                break;
            }
        }
    }
}

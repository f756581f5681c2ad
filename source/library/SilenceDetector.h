#pragma once

#include <juce_core/juce_core.h>

/** Tells a silent file from one a pad could sound: silent means fewer than minimumMilliseconds
    of frames louder than audibleLevel on some channel, counted at the file's own rate, so a
    file that never rises above -60 dBFS, digital silence and a click of a few samples are all
    silent. Fed a file's audio block by block as it is decoded; once it has heard enough the
    rest need not be read. */
class SilenceDetector
{
public:
    static constexpr float audibleLevel = 0.001f; // -60 dBFS
    static constexpr int minimumMilliseconds = 5;

    explicit SilenceDetector (double sampleRate);

    /** Counts the frames of numFrames in channels (numChannels of them) in which any channel
        is louder than audibleLevel. */
    void add (const float* const* channels, int numChannels, int numFrames);

    bool heardEnough() const noexcept { return audibleFrames >= framesNeeded; }
    bool isSilent() const noexcept { return ! heardEnough(); }

private:
    juce::int64 framesNeeded;
    juce::int64 audibleFrames = 0;
};

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <mutex>
#include <vector>

class ValtorineAudioProcessor;

/** Takes a processor's pads to a new host rate: every pad's audio is worked out again from its
    original at once, on the shared loader, without holding the pads' lock, so that a click in
    the window meanwhile does not wait for the conversion; then what no load, silencing or new
    shape replaced meanwhile is installed. Audio a pad lets go of while the conversion may read
    it is kept until it ends. Reaches into the processor as its friend, under padStateLock, as
    BackgroundPadLoads does. */
class PadRateChange
{
public:
    explicit PadRateChange (ValtorineAudioProcessor& processor);

    /** prepareToPlay's work: done when it returns. One change at a time; takes its own lock
        before padStateLock, so it must not be called under padStateLock. */
    void prepare (double sampleRate);
    /** True while the pads are being converted, without the pads' lock. */
    bool isConverting() const noexcept { return converting; }
    /** Frees audio a pad let go of, or keeps it until the conversion running ends. Under
        padStateLock. */
    void retire (juce::AudioBuffer<float>&& audio);

private:
    ValtorineAudioProcessor& processor;
    std::mutex oneChangeAtATime;
    /** Set under padStateLock while a conversion runs; what retire keeps meanwhile. */
    std::atomic<bool> converting { false };
    std::vector<juce::AudioBuffer<float>> retired;
};

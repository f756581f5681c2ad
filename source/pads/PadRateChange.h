#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <mutex>

class PadEngine;
class PadSlots;

/** Takes the pads to a new host rate: every pad's audio is worked out again from its original
    at once, on the shared loader, without holding the pads' lock, so that a click in the window
    meanwhile does not wait for the conversion; then what no load, silencing or new shape
    replaced meanwhile is installed. Audio a pad lets go of while the conversion may read it is
    kept (PadSlots::keepRetiredAudio) until it ends. */
class PadRateChange
{
public:
    PadRateChange (juce::CriticalSection& padStateLock, PadSlots& pads, PadEngine& engine);

    /** prepareToPlay's work: done when it returns. One change at a time; takes its own lock
        before padStateLock, so it must not be called under padStateLock. */
    void prepare (double sampleRate);
    /** True while the pads are being converted, without the pads' lock. */
    bool isConverting() const noexcept { return converting; }

private:
    juce::CriticalSection& padStateLock;
    PadSlots& pads;
    PadEngine& engine;
    std::mutex oneChangeAtATime;
    std::atomic<bool> converting { false };
};

#pragma once

#include <atomic>
#include <cstdint>

/** Cuts a ringing open hi-hat when a closed or pedal hi-hat is struck, as the drummer's foot
    does, and every other sounding pad of a pad's choke group when it starts: the cut pad
    fades out linearly over a few milliseconds, short enough to sound like a cut and long
    enough not to click.

    Which pads cut and which are cut, whether the hi-hat rule is on, the groups and the host's
    rate are set from any thread (atomics); the fades belong to the audio thread. Nothing here
    allocates or locks. */
class HatChoke
{
public:
    static constexpr int maximumPads = 16;
    static constexpr double fadeSeconds = 0.005;

    HatChoke();

    /** One bit per pad: the pads whose notes cut (closed and pedal hats) and the pads they cut
        (open hats). */
    void setPads (std::uint32_t cuttingPads, std::uint32_t cutPads) noexcept;
    /** Turns the hi-hat rule on or off; the choke groups cut either way. */
    void setEnabled (bool shouldCut) noexcept;
    /** groups[pad] is the pad's choke group, 0 for none. */
    void setChokeGroups (const int* groups, int numPads) noexcept;
    void setSampleRate (double sampleRate) noexcept;

    /** The fade's length in frames at the current rate. */
    int fadeFrames() const noexcept;

    /** The pads a note on pad cuts: its group's other pads, and the open hats while the
        hi-hat rule is on and pad is a closed or pedal hat. */
    std::uint32_t padsCutBy (int pad) const noexcept;

    /** Starts fading pad from the next frame it renders. triggerCount is the pad's count of
        starts now: a later start of the pad ends the fade. */
    void startFade (int pad, int triggerCount) noexcept;
    void cancelFade (int pad) noexcept;

    /** Frames left in the pad's fade, 0 when it is not fading or was restarted since. */
    int framesLeft (int pad, int triggerCount) const noexcept;

    /** The gain step of the pad's fade: the frame with n frames left, counting itself, plays at
        (n - 1) * step, so the gain falls in equal steps from just below 1 to 0 on the last. */
    float fadeStep (int pad) const noexcept;

    void advance (int pad, int frames) noexcept;

private:
    std::atomic<std::uint32_t> cutting { 0 };
    std::atomic<std::uint32_t> cut { 0 };
    std::atomic<bool> enabled { false };
    std::atomic<int> lengthFrames;
    std::atomic<std::uint32_t> groupCuts[maximumPads];

    std::atomic<int> fadeLeft[maximumPads];
    std::atomic<int> fadeLength[maximumPads];
    std::atomic<int> fadeTrigger[maximumPads];
};

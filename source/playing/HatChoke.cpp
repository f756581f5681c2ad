/*
 * Keeps a linear fade per pad for pads another pad's note cuts. The setters store the hi-hat
 * masks, the on flag, each pad's group-mates and the fade length, from any thread. Per note, the
 * audio thread asks padsCutBy which pads to cut and calls startFade for each, tagged with that
 * pad's trigger count. Each block it reads framesLeft and fadeStep, then calls advance. A later
 * start of the pad changes its trigger count, so framesLeft reads 0 and the old fade no longer
 * applies.
 */
#include "HatChoke.h"

#include <algorithm>
#include <cmath>

namespace
{
// Used until setSampleRate is called: 48000 * 0.005 gives a 240-frame fade.
constexpr double defaultSampleRate = 48000.0;

int framesFor (double sampleRate)
{
    // At least one frame, so fadeStep never divides by zero. At 44100 Hz, 220.5 rounds to 221
    // frames.
    return std::max (1, static_cast<int> (std::lround (sampleRate * HatChoke::fadeSeconds)));
}
} // namespace

HatChoke::HatChoke()
    : lengthFrames (framesFor (defaultSampleRate))
{
    for (int pad = 0; pad < maximumPads; ++pad)
    {
        fadeLeft[pad] = 0;
        // One rather than zero, so fadeStep on a pad that never faded returns 1, not a division by
        // zero.
        fadeLength[pad] = 1;
        fadeTrigger[pad] = 0;
        groupCuts[pad] = 0;
    }
}

void HatChoke::setChokeGroups (const int* groups, int numPads) noexcept
{
    for (int pad = 0; pad < std::min (numPads, maximumPads); ++pad)
    {
        std::uint32_t members = 0;

        // Group 0 means no group, so the pad cuts nobody by group. With groups {1, 0, 1}, pad 0
        // cuts pad 2 (mask 0b100) and pad 1 cuts none.
        if (groups[pad] != 0)
            for (int other = 0; other < std::min (numPads, maximumPads); ++other)
                if (other != pad && groups[other] == groups[pad])
                    members |= 1u << other;

        groupCuts[pad].store (members, std::memory_order_relaxed);
    }
}

void HatChoke::setPads (std::uint32_t cuttingPads, std::uint32_t cutPads) noexcept
{
    cutting = cuttingPads;
    cut = cutPads;
}

void HatChoke::setEnabled (bool shouldCut) noexcept
{
    enabled = shouldCut;
}

void HatChoke::setSampleRate (double sampleRate) noexcept
{
    // A rate of zero or below is ignored, and the previous length stays.
    if (sampleRate > 0.0)
        lengthFrames = framesFor (sampleRate);
}

int HatChoke::fadeFrames() const noexcept
{
    return lengthFrames.load (std::memory_order_relaxed);
}

std::uint32_t HatChoke::padsCutBy (int pad) const noexcept
{
    const auto byGroup = groupCuts[pad].load (std::memory_order_relaxed);

    // With the hi-hat rule off, or with a pad that is not a cutting pad, only the group cuts
    // apply.
    if (! enabled.load (std::memory_order_relaxed)
        || (cutting.load (std::memory_order_relaxed) & (1u << pad)) == 0)
        return byGroup;

    // A pad that is both never cuts itself.
    return byGroup | (cut.load (std::memory_order_relaxed) & ~(1u << pad));
}

void HatChoke::startFade (int pad, int triggerCount) noexcept
{
    // A pad already fading keeps its earlier, shorter fade.
    if (fadeLeft[pad].load (std::memory_order_relaxed) > 0 && fadeTrigger[pad].load (std::memory_order_relaxed) == triggerCount)
        return;

    const auto length = fadeFrames();
    fadeTrigger[pad].store (triggerCount, std::memory_order_relaxed);
    fadeLength[pad].store (length, std::memory_order_relaxed);
    fadeLeft[pad].store (length, std::memory_order_relaxed);
}

void HatChoke::cancelFade (int pad) noexcept
{
    fadeLeft[pad].store (0, std::memory_order_relaxed);
}

int HatChoke::framesLeft (int pad, int triggerCount) const noexcept
{
    const auto left = fadeLeft[pad].load (std::memory_order_relaxed);

    // A fade tagged with an earlier trigger count reads as 0, so a restarted pad plays without the
    // fade.
    if (left <= 0 || fadeTrigger[pad].load (std::memory_order_relaxed) != triggerCount)
        return 0;

    return left;
}

float HatChoke::fadeStep (int pad) const noexcept
{
    // For a 240-frame fade the step is 1/240, so the first frame plays at 239/240.
    return 1.0f / static_cast<float> (fadeLength[pad].load (std::memory_order_relaxed));
}

void HatChoke::advance (int pad, int frames) noexcept
{
    // Clamped at 0, so advancing past the end leaves the fade finished, not negative.
    fadeLeft[pad].store (std::max (0, fadeLeft[pad].load (std::memory_order_relaxed) - frames), std::memory_order_relaxed);
}

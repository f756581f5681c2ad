#pragma once

#include "values/PadMix.h"
#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <optional>

/** What the mixer reads and changes of the processor's pads, handed over by the window, so the
    mixer's parts need nothing else of the processor. Message thread. */
struct MixerPads
{
    static constexpr int numPads = 12;

    /** What a strip shows of its pad. */
    struct Shown
    {
        PadMix mix;
        juce::String sampleName;
        PadRole role;
        /** What the pad's file is, when the library knows: names a strip whose pad has no role. */
        std::optional<DrumCategory> fileCategory;
    };

    /** Every pad as the processor holds it now, read at one moment. */
    std::function<std::array<Shown, numPads>()> shown;
    std::function<PadMix (int pad)> mixOf;
    /** False, with the mix as it was, when the pad's rebuilt audio would not fit. */
    std::function<bool (int pad, const PadMix&)> setMix;
    std::function<bool()> levelsMatched;
    std::function<void (bool)> setLevelsMatched;
    /** The pad's, and the mix's, highest level since the last call, as a gain. */
    std::function<float (int pad)> padPeak;
    std::function<float()> outputPeak;
};

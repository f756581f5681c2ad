#pragma once

#include "PackMap.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** Chooses the pack a roll keeps to: the one most of the pads left alone come from (so a
    locked kick keeps the kit around it), the earliest such pad deciding a tie; when none of
    them comes from a pack, one at random. */
class KitPackChoice
{
public:
    /** -1 when there are no packs. paths: each pad's file; padsToRoll: one bit each. */
    static int choose (const PackMap& packs, const juce::String* paths, int numPads, std::uint32_t padsToRoll,
                       juce::Random& random);
};

#pragma once

#include "PackMap.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

/** Chooses the pack a roll keeps to: the one most of the pads left alone come from (so a
    locked kick keeps the kit around it), the earliest such pad deciding a tie; when none of
    them comes from a pack, one at random. */
class KitPackChoice
{
public:
    /** The packs a choice at random draws from; all of them when it is empty or gives none. */
    using Candidates = std::function<const std::vector<int>& ()>;

    /** -1 when there are no packs. paths: each pad's file; padsToRoll: one bit each. */
    static int choose (const PackMap& packs, const juce::String* paths, int numPads, std::uint32_t padsToRoll,
                       juce::Random& random, const Candidates& drawnFrom = {});
};

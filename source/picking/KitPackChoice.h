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
    /** Each pack's weight in a choice at random (PackRoleFit), one per pack; every pack alike
        when it is empty or all its weights are 0. */
    using Weights = std::function<const std::vector<double>& ()>;

    /** -1 when there are no packs. paths: each pad's file; padsToRoll: one bit each. */
    static int choose (const PackMap& packs, const juce::String* paths, int numPads, std::uint32_t padsToRoll,
                       juce::Random& random, const Weights& weights = {});

private:
    /** A pack drawn in proportion to weights; -1 when they are not one per pack or sum to 0. */
    static int drawWeighted (const std::vector<double>& weights, int numPacks, juce::Random& random);
};

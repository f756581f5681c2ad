#pragma once

#include "kit/KitModel.h"

#include <array>

/** A kit as it plays, for an export: the kit model (samples, roles, mixes, mode, whether levels
    are matched) and the level-match trim each pad's sample was measured with. Any thread; a
    plain value. */
struct PlayingKit
{
    KitModel kit;
    /** dB per pad; they apply only while kit.matchLevels is on, as in the processor. */
    std::array<float, KitModel::numPads> levelTrimsDb {};

    /** The trim the pad plays with now: its measured trim while levels are matched, else 0. */
    float trimDbOf (size_t pad) const { return kit.matchLevels ? levelTrimsDb[pad] : 0.0f; }
};

#pragma once

#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The small text at a pad's top left, which tells pads of one pack apart: the pad's role, or
    else what its file is. A role whose roll found no file of its own is marked "?"; a locked pad
    holding a file known to be of another kind than its role says so ("not kick"): no roll will
    put it right. */
struct PadCategoryTag
{
    juce::String text;
    /** Drawn with the "?" of a role that fell back to the whole folder. */
    bool fellBack = false;

    static PadCategoryTag of (const PadRole& role, bool roleFellBack, std::optional<DrumCategory> fileCategory, bool locked);
};

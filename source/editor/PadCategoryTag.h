#pragma once

#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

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

    /** Where pads would read alike (the first shownNameLength characters of their names and their
        tags) but hold different files, adds to each tag what tells its file apart: the end of
        its name where the names part, else its folder. tags, names and paths: one per pad. */
    static void setApart (std::vector<PadCategoryTag>& tags, const juce::StringArray& names, const juce::StringArray& paths,
                          int shownNameLength);
};

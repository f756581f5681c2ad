#pragma once

#include <juce_core/juce_core.h>

/** The word a pack's files often begin their names with ("808_Kick", "VP Snare 2",
    "PowR_Hat"): the file name's first word before a space, underscore, hyphen or dot, when
    that word names no drum ("Kick_01" begins with its instrument, not its pack), no playing or
    take ("Hard_", "01 "), and is no plain number below a hundred. Lower-cased, so "VP" and
    "vp" agree; empty when the name has none. Whether the files sharing one are a pack is for
    the caller to judge. Any thread. */
class PackPrefix
{
public:
    static juce::String of (const juce::String& path);

    /** Whether the file name begins with a word of three letters or more that names no drum
        and no playing, a maker's or a kit's ("PearlKick-Soft", "SabianHat 2"), where the
        first word ends at a separator, a capital after a small letter or a digit: a naming
        pattern some packs follow throughout and others never. */
    static bool leadsWithOwnWord (const juce::String& path);
};

#pragma once

#include "PackMap.h"
#include "RecordingTraits.h"
#include "SoundCharacter.h"

#include <functional>

/** Finds packs by sound where the folders tell none: groups the analysed files by the
    character of their recording (SoundCharacter: their sound standardised within their
    category, so a kick and a hat of one room are near) and by their RecordingTraits (format
    and noise floor), splitting the files in two again and again while a split clearly
    separates them. Empty when too little is analysed, or when the files sound like one
    recording. */
class SoundPacks
{
public:
    /** files in the order packs list them; character built with their traits where known. */
    static PackMap group (const juce::StringArray& files, const SoundCharacter& character);

    /** A pack has at least this many files: fewer are a few odd files, not a recording. */
    static constexpr int smallestPack = 8;
};

#pragma once

#include "PackMap.h"
#include "RecordingTraits.h"
#include "SoundCharacter.h"

#include <functional>

/** Finds packs by sound where the folders tell none: groups the analysed files by the
    character of their recording (SoundCharacter: their sound standardised within their
    category, so a kick and a hat of one room are near), by their format (container, rate,
    depth and noise floor) and by their names. Files of one format whose names share a pack
    prefix ("808_", "VP ") and hold a kit are one pack whatever their sound; names that begin
    with a maker's or kit's own word ("PearlKick") set their files apart from those that begin
    with the instrument. What is left is split in two again and again while a split clearly
    separates it, unless it splits one format's kit into sides holding no kit. Empty when too
    little is analysed, or when the files sound like one recording. */
class SoundPacks
{
public:
    /** files in the order packs list them; character built with their traits where known,
        traitsOf (which may be empty) the same traits. */
    static PackMap group (const juce::StringArray& files, const SoundCharacter& character,
                          const RecordingTraits::Lookup& traitsOf = {});

    /** A pack has at least this many files: fewer are a few odd files, not a recording. */
    static constexpr int smallestPack = 8;
};

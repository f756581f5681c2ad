#pragma once

#include "picking/PadRoles.h"

#include <juce_core/juce_core.h>

#include <array>

/** Everything the user can change about the pads, as one value: per pad the sample's path and
    name, the lock, the role and whether the file was missing, plus the sample folder and the GM
    kit mode. Undo and redo go from one of these to another. */
struct PadsSnapshot
{
    static constexpr size_t numPads = 12;

    struct Pad
    {
        juce::String samplePath;
        juce::String sampleName;
        bool locked = false;
        bool sampleMissing = false;
        PadRole role;
        bool roleFellBack = false;

        bool operator== (const Pad& other) const;
        bool operator!= (const Pad& other) const { return ! (*this == other); }
    };

    std::array<Pad, numPads> pads;
    juce::File sampleFolder;
    bool gmKitMode = false;

    bool operator== (const PadsSnapshot& other) const;
    bool operator!= (const PadsSnapshot& other) const { return ! (*this == other); }
};

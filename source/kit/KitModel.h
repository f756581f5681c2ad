#pragma once

#include "values/GrooveSettings.h"
#include "values/PadMix.h"
#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

#include <array>

/** Everything a kit is, as one value: per pad the sample's path and name, the lock, the role,
    whether the file was missing and the mix settings, plus the sample folder, the GM kit mode
    and whether levels are matched. The host's
    state, kit files, undo and the command's --kit all become one of these, and the processor
    applies it with the rules of its source (KitApplyPolicy). Any thread; a plain value. */
struct KitModel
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
        /** The file's size in bytes where the source knew it (a host state saved while
            relinking was on), else -1: a relink then tells namesakes apart. */
        juce::int64 sampleSize = -1;
        PadMix mix;

        /** Equal when a user would see no difference (the size is only a hint). */
        bool operator== (const Pad& other) const;
        bool operator!= (const Pad& other) const { return ! (*this == other); }
    };

    std::array<Pad, numPads> pads;
    /** How many pads the source sets, from pad 0 on: a host state or kit file may list fewer,
        and the pads after them are left as they are. */
    size_t numListedPads = numPads;
    /** As stored: may be empty, relative or gone. */
    juce::String folderPath;
    /** Whether a folder had been chosen (the window then shows the pads, not the welcome). */
    bool folderLoaded = false;
    bool gmKitMode = false;
    /** Each pad gets the trim that brings its sample to its role's level. */
    bool matchLevels = false;
    /** How much a roll keeps to one pack (TogetherAmount). */
    int together = 0;

    /** The groove kept with the kit. Not part of a kit's equality: a new tempo is no undo
        step, and undo leaves the groove alone (KitApplyPolicy::takesGroove). */
    GrooveSettings groove;

    /** Equal pads, folder, mode, level matching and together: an action that leaves these alone is no undo step. */
    bool operator== (const KitModel& other) const;
    bool operator!= (const KitModel& other) const { return ! (*this == other); }
};

#pragma once

#include "KitModel.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** The host's state of the pads as a value tree: a "VALTORINE" tree with the folder and the
    folder flag, then exactly twelve "PAD" children (lock, path, name). Roles and the mode are
    written only when a pad has a role or the mode is on, sizes only while relinking is on, mix
    settings only where they differ from their defaults (as properties of the pad's child, and
    "matchLevels" on the tree while it is on, "together" while not 0), so that a state without them is byte for byte
    what earlier versions wrote. Any thread. */
class HostStateFormat
{
public:
    /** withSampleSizes adds each present file's size, which a later relink uses. */
    static juce::ValueTree write (const KitModel& kit, bool withSampleSizes);

    /** Reads any well-formed tree: missing properties read as their defaults (no role, mode
        off, no size), and only the pads it has children for are listed. */
    static KitModel read (const juce::ValueTree& state);

    /** Reads a state as the host hands it back: nothing unless the bytes are exactly one
        well-formed tree's encoding, so a cut-off or forged blob changes no pad. */
    static std::optional<KitModel> readBlob (const void* data, size_t sizeInBytes);
};

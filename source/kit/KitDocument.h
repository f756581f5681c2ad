#pragma once

#include "values/GrooveSettings.h"
#include "values/PadMix.h"
#include "values/PadRoles.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** One saved kit: the sample folder, per pad the sample path, lock flag and role, and whether
    the kit plays in GM kit mode. A kit file's name is the kit's name, so the document itself
    holds no name. */
struct KitDocument
{
    struct Pad
    {
        // A constructor rather than aggregate initialisation, so kits written as
        // { path, locked } need not spell out the role.
        Pad (juce::String path = {}, bool isLocked = false, PadRole padRole = {})
            : samplePath (std::move (path)), locked (isLocked), role (padRole) {}

        juce::String samplePath; // empty for a pad without a sample
        bool locked = false;
        PadRole role; // any unless set
        PadMix mix;
    };

    /** The pads the kit sets, from pad 0 on. A written kit always has twelve; a read one may
        have fewer, and none when its file lacks either array. */
    std::vector<Pad> pads;
    juce::String folderPath;
    bool gmKit = false;
    bool matchLevels = false;
    /** How much a roll keeps to one pack (TogetherAmount). */
    int together = 0;
    /** The groove the kit was saved with. */
    GrooveSettings groove;

    /** The kit file's text: CR LF line breaks, two-space indent, raw UTF-8, no final line break.
        Written by hand because the JUCE 7 formatter escapes every non-ASCII character and
        writes BEL as the invalid escape \a. A kit with a role or in GM kit mode adds "roles"
        and "gmKit" after the other members, which older readers ignore; any other kit is
        written exactly as before roles existed. Likewise a kit with mix settings adds "mix", one
        object per pad holding the settings away from their defaults, and a kit matching levels
        adds "matchLevels", one keeping rolls together "together", and one saved with a groove
        away from its defaults that groove's settings (GrooveSettings). */
    juce::String toJson() const;

    /** Interprets a kit file's text. Returns nothing unless the top level is a JSON object
        (or when the text nests more than 64 levels deep); members missing or of the wrong
        type leave their part of the kit empty. Roles missing or unknown read as any; mix
        settings missing, out of range or of the wrong type read as PadMix::readFrom does, and
        together as TogetherAmount::fromStored does. */
    static std::optional<KitDocument> fromJson (const juce::String& text);

};

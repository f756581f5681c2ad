#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** One saved kit: the sample folder and, per pad, the sample path and lock flag. A kit file's
    name is the kit's name, so the document itself holds no name. */
struct KitDocument
{
    struct Pad
    {
        juce::String samplePath; // empty for a pad without a sample
        bool locked = false;
    };

    /** The pads the kit sets, from pad 0 on. A written kit always has twelve; a read one may
        have fewer, and none when its file lacks either array. */
    std::vector<Pad> pads;
    juce::String folderPath;

    /** The kit file's text: CR LF line breaks, two-space indent, raw UTF-8, no final line break.
        Written by hand because the JUCE 7 formatter escapes every non-ASCII character and
        writes BEL as the invalid escape \a. */
    juce::String toJson() const;

    /** Interprets a kit file's text. Returns nothing unless the top level is a JSON object
        (or when the text nests more than 64 levels deep); members missing or of the wrong
        type leave their part of the kit empty. */
    static std::optional<KitDocument> fromJson (const juce::String& text);

};

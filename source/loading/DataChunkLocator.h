#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Finds where an uncompressed file's sample data starts, by walking its chunk table: the last
    "data" chunk of a RIFF, RF64 or BWF file, the last "SSND" chunk of an AIFF or AIFC file (as the
    framework's readers take the last one too). A reader's header says how many frames it will
    read but not from where; this tells whether those bytes lie inside the file at all.
    Reads only chunk headers, a bounded number of them. Any thread. */
class DataChunkLocator
{
public:
    /** The first byte of sample data, counted from the start of the file; nothing when the file
        is neither RIFF, RF64 nor FORM, or holds no data chunk. */
    static std::optional<juce::int64> findDataStart (juce::InputStream& file);
};

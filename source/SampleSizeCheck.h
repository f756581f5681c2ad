#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Decides whether a reader's claimed length is believable before anything is allocated for it.
    File headers can claim any length: a damaged or hostile file must not make the plug-in
    reserve gigabytes, or take the host down with it. */
class SampleSizeCheck
{
public:
    /** True when the reader's frames fit a pad (a 32-bit frame count), the decoded stereo
        float audio fits in a quarter of the machine's memory, and the file is big enough to
        hold what it claims: byte for byte for uncompressed audio, within a compression ratio
        of 1024 for compressed formats (far beyond what real audio reaches). */
    static bool isPlausible (const juce::AudioFormatReader& reader, juce::int64 fileSizeInBytes);
};

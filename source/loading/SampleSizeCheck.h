#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Decides whether a reader's claimed length is believable before anything is allocated for it.
    File headers can claim any length or rate: a damaged or hostile file must not make the
    plug-in reserve gigabytes, or take the host down with it. */
class SampleSizeCheck
{
public:
    /** Below this a header's rate is not a recording's: a 50,000-frame file claiming 7 Hz would
        last two hours once converted to a host's rate. */
    static constexpr double minimumSampleRate = 1000.0;

    /** True when the reader's frames fit a pad (a 32-bit frame count), the decoded stereo
        float audio fits in a quarter of the machine's memory, and the file is big enough to
        hold what it claims: byte for byte for uncompressed audio, within a compression ratio
        of 1024 for compressed formats (far beyond what real audio reaches).

        With a playbackRate other than the file's own (0 means played as decoded), the file's
        rate must be at least minimumSampleRate and the length converted to playbackRate must
        pass the same frame and memory rules. */
    static bool isPlausible (const juce::AudioFormatReader& reader, juce::int64 fileSizeInBytes,
                             double playbackRate = 0.0);

    /** Whether a pad can hold this many stereo frames: a 32-bit frame count, and float audio in
        a quarter of the machine's memory. Asked too of audio made from a sample, such as a
        tuned copy, before it is allocated. */
    static bool fitsAPad (double frames);
};

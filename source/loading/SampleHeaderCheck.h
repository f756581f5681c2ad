#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Decides whether a freshly made reader's header describes audio its format's reader can
    actually read, before a single sample is read from it. The framework's readers trust their
    headers: an AIFF whose COMM chunk says 0 bits per sample makes a frame of 0 bytes that its
    reader divides by, and an AIFF without an SSND chunk reads from an unset position.
    Any thread; opens the file again only to read chunk headers (and an Ogg file's links). */
class SampleHeaderCheck
{
public:
    /** More channels than any drum sample has; a header claiming more is damaged. */
    static constexpr unsigned int maxChannels = 64;

    /** For every format: 1 to maxChannels channels and a finite rate above 0.
        WAV and AIFF: 8, 16, 24 or 32 bits (32 for floats), a frame size above 0, and a data
        chunk lying inside the file with every frame the reader will read.
        FLAC: 4 to 32 bits, the range the reader's conversion shifts by.
        Ogg Vorbis: every chained link has the first link's channel count, since the reader
        copies that many channels out of each decoded link. */
    static bool isSane (const juce::AudioFormatReader& reader, const juce::File& file);
};

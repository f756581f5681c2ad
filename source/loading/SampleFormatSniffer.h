#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Decides which format reads a sample file: the one its first bytes name, since sample packs
    ship files whose extension lies (an AIFF named .wav), else the one its extension names (MP3
    has no magic to go by). Every place that reads or walks a sample's container asks here,
    so the reader and the header checks agree on what a file is. Any thread; no state. */
class SampleFormatSniffer
{
public:
    /** The containers a file's first four bytes identify. */
    enum class Container { unknown, wav, aiff, flac, ogg };

    /** RIFF or RF64 is WAV, FORM is AIFF, fLaC is FLAC, OggS is Ogg; fewer than four bytes is unknown. */
    static Container containerOf (const void* firstBytes, size_t numBytes);

    /** The registered format that should read file, or nullptr when neither its bytes nor its
        extension name one. The file is opened only to read its first bytes. */
    static juce::AudioFormat* formatFor (juce::AudioFormatManager& formats, const juce::File& file);
};

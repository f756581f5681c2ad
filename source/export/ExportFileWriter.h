#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** Writes an export's files, checking every write: a full disk or a refused name is an error
    with the system's reason, never a short file that looks whole. Any thread but the audio
    thread. */
class ExportFileWriter
{
public:
    /** A 24-bit PCM WAV file at rate: one channel when audio's two channels are the same, else
        two. Samples beyond full scale are clipped, as any 24-bit file would. */
    static juce::Result writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate);

    /** The text as UTF-8, without a byte-order mark. */
    static juce::Result writeText (const juce::File& file, const juce::String& text);

    /** The bytes as they are. */
    static juce::Result writeBytes (const juce::File& file, const void* data, size_t size);
};

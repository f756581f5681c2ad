#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <optional>

/** What a file tells of the chain it was recorded through, beside its sound: its format, and the
    level its end fades into (the noise floor of the room and the converter, or digital
    silence). Files of one recording session share them. Read from the header and the last few
    thousand frames only. Any thread with its own format manager. */
struct RecordingTraits
{
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    int numChannels = 0;
    /** The quietest short stretch of the file's end, in dB below full scale; -120 for silence. */
    float noiseFloorDb = -120.0f;

    /** A file's traits, or nullptr when unknown. */
    using Lookup = std::function<const RecordingTraits* (const juce::String& path)>;

    /** Nullopt when the file cannot be opened as audio. */
    static std::optional<RecordingTraits> read (const juce::File& file, juce::AudioFormatManager& formats);
};

#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

/** A folder below the system's temporary folder, deleted with everything in it. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    juce::File getChild (const juce::String& relativePath) const;
    const juce::File& getFolder() const { return folder; }

private:
    juce::File folder;
};

/** Writes small audio fixtures with the framework's own writers. */
namespace TestAudioFiles
{
    using SampleFunction = std::function<float (int channel, int frame)>;

    /** Writes file in the format its extension names (.wav, .aiff/.aif, .flac, .ogg), creating
        its parent folders. Returns false if the writer could not be made. */
    bool write (const juce::File& file, int numChannels, int numFrames, double sampleRate,
                const SampleFunction& sample, int bitsPerSample = 16);

    /** A constant value on every channel and frame. */
    SampleFunction constant (float value);

    /** The frame index scaled into -1..1 (frame / 32768), distinct per channel by sign. */
    SampleFunction ramp();

    /** Writes a short mono click of the given length to file. */
    bool writeClick (const juce::File& file, int numFrames = 441, double sampleRate = 44100.0);
}

/*
 * Test fixtures: TemporaryFolder makes a uniquely named folder under the system temporary folder
 * and deletes it with its contents when destroyed. TestAudioFiles writes audio files through the
 * framework's writers, picking the format from the file extension and filling every channel and
 * frame from a sample function.
 */
#include "TestAudioFiles.h"

#include <stdlib.h>

TemporaryFolder::TemporaryFolder()
{
    // Test programs run in parallel, so the folder is made atomically with a unique name.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("norvik-test-XXXXXX").getFullPathName().toStdString();

    // mkdtemp replaces the XXXXXX in place, so on success pattern holds the folder it made.
    if (::mkdtemp (pattern.data()) != nullptr)
        folder = juce::File (pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    folder.deleteRecursively();
}

juce::File TemporaryFolder::getChild (const juce::String& relativePath) const
{
    return folder.getChildFile (relativePath);
}

namespace TestAudioFiles
{
namespace
{
std::unique_ptr<juce::AudioFormat> formatFor (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();

    if (extension == ".wav")
        return std::make_unique<juce::WavAudioFormat>();
    if (extension == ".aiff" || extension == ".aif")
        return std::make_unique<juce::AiffAudioFormat>();
    if (extension == ".flac")
        return std::make_unique<juce::FlacAudioFormat>();
    if (extension == ".ogg")
        return std::make_unique<juce::OggVorbisAudioFormat>();

    // Unknown extensions give no format, which makes write return false.
    return {};
}
} // namespace

bool write (const juce::File& file, int numChannels, int numFrames, double sampleRate,
            const SampleFunction& sample, int bitsPerSample)
{
    auto format = formatFor (file);

    if (format == nullptr)
        return false;

    file.getParentDirectory().createDirectory();
    // The framework's file stream writes after any existing contents, so an old file is removed
    // first.
    file.deleteFile();

    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());

    if (stream == nullptr)
        return false;

    const auto quality = file.hasFileExtension ("ogg") ? 5 : 0;
    // Ogg is always written at 32 bits with quality index 5; the other formats use bitsPerSample
    // and quality index 0.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (numChannels),
                                 file.hasFileExtension ("ogg") ? 32 : bitsPerSample, {}, quality));

    if (writer == nullptr)
        return false;

    // Released only once the writer exists; if it is not made, the unique_ptr still frees the
    // stream.
    stream.release(); // the writer owns it now

    juce::AudioBuffer<float> audio (numChannels, numFrames);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int frame = 0; frame < numFrames; ++frame)
            audio.setSample (channel, frame, sample (channel, frame));

    return writer->writeFromAudioSampleBuffer (audio, 0, numFrames);
}

SampleFunction constant (float value)
{
    return [value] (int, int) { return value; };
}

SampleFunction ramp()
{
    return [] (int channel, int frame)
    {
        // Frames wrap every 32768, so 16384 gives 0.5 and odd channels give -0.5.
        const auto value = static_cast<float> (frame % 32768) / 32768.0f;
        return channel % 2 == 0 ? value : -value;
    };
}

bool writeClick (const juce::File& file, int numFrames, double sampleRate)
{
    // A single 0.9 frame followed by a 0.1 floor, on one channel.
    return write (file, 1, numFrames, sampleRate, [] (int, int frame) { return frame == 0 ? 0.9f : 0.1f; });
}
} // namespace TestAudioFiles

#include "export/ExportFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstring>

namespace
{
bool channelsMatch (const juce::AudioBuffer<float>& audio)
{
    if (audio.getNumChannels() < 2)
        return true;

    const auto* left = audio.getReadPointer (0);
    const auto* right = audio.getReadPointer (1);
    return std::equal (left, left + audio.getNumSamples(), right);
}
} // namespace

juce::Result ExportFileWriter::writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto numChannels = channelsMatch (audio) ? 1 : 2;

    // Encoded in memory first: the framework's writer cannot report a failed write to a file.
    juce::MemoryBlock encoded;
    {
        auto* stream = new juce::MemoryOutputStream (encoded, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream, rate, static_cast<unsigned int> (numChannels), 24, {}, 0));

        if (writer == nullptr)
        {
            delete stream;
            return juce::Result::fail ("cannot encode " + file.getFileName() + " at " + juce::String (rate) + " Hz");
        }

        if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
            return juce::Result::fail ("cannot encode " + file.getFileName());
    }

    return writeBytes (file, encoded.getData(), encoded.getSize());
}

juce::Result ExportFileWriter::writeText (const juce::File& file, const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    return writeBytes (file, utf8, std::strlen (utf8));
}

juce::Result ExportFileWriter::writeBytes (const juce::File& file, const void* data, size_t size)
{
    juce::FileOutputStream stream (file);

    if (stream.failedToOpen())
        return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage());

    if (! stream.setPosition (0) || stream.truncate().failed() || ! stream.write (data, size))
        return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage());

    stream.flush();

    if (stream.getStatus().failed())
        return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + stream.getStatus().getErrorMessage());

    return juce::Result::ok();
}

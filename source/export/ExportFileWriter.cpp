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
    // 24 bits hold anything within full scale; beyond it (a level above what the format's field
    // holds, written into the sample) only floating point keeps the peaks unclipped.
    const auto bits = audio.getMagnitude (0, audio.getNumSamples()) > 1.0f ? 32 : 24;

    // Encoded in memory first: the framework's writer cannot report a failed write to a file.
    juce::MemoryBlock encoded;
    {
        auto* stream = new juce::MemoryOutputStream (encoded, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream, rate, static_cast<unsigned int> (numChannels), bits, {}, 0));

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

    // The stream reports some failures without a reason (a write the system cut short on a full
    // disk): the reason is then worked out from the disk.
    const auto failure = [&file, size] (const juce::Result& status)
    {
        auto reason = status.getErrorMessage();

        if (reason.isEmpty())
            reason = file.getParentDirectory().getBytesFreeOnVolume() < static_cast<juce::int64> (size)
                         ? juce::String ("the disk is full")
                         : juce::String ("the system wrote only part of it");

        return juce::Result::fail ("cannot write " + file.getFullPathName() + ": " + reason);
    };

    if (stream.failedToOpen())
        return failure (stream.getStatus());

    if (! stream.setPosition (0) || stream.truncate().failed() || ! stream.write (data, size))
        return failure (stream.getStatus());

    stream.flush();

    if (stream.getStatus().failed())
        return failure (stream.getStatus());

    return juce::Result::ok();
}

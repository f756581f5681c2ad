/*
 * Checks a new reader's header fields against what its format's reader can handle, choosing the
 * checks by the reader's format name. Every format needs a finite positive rate and 1 to
 * maxChannels channels. WAV and AIFF reopen the file to locate the data chunk and confirm that the
 * announced frames end inside the file. FLAC bounds its bit depth. Ogg Vorbis reopens the file
 * through vorbisfile callbacks to compare each chained link's channel count with the reader's. A
 * format with any other name passes on the common checks alone.
 */
#include "SampleHeaderCheck.h"

#include "DataChunkLocator.h"

#include <vorbis/vorbisfile.h>

#include <cmath>

namespace
{
bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto& format = reader.getFormatName();
    return format == "WAV file" || format == "AIFF file";
}

bool hasReadableSampleSize (const juce::AudioFormatReader& reader)
{
    // Float data is accepted only as 32-bit samples.
    if (reader.usesFloatingPointData)
        return reader.bitsPerSample == 32;

    switch (reader.bitsPerSample)
    {
        case 8: case 16: case 24: case 32: return true;
        default: return false;
    }
}

/** Whether every frame the reader will read lies between the data chunk's start and the file's end. */
bool dataLiesInsideFile (const juce::AudioFormatReader& reader, const juce::File& file)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    const auto dataStart = DataChunkLocator::findDataStart (in);

    // No data chunk was found, or its offset was negative.
    if (! dataStart.has_value() || *dataStart < 0)
        return false;

    // Computed in doubles so that large claimed lengths cannot overflow. For example, stereo
    // 24-bit is 6 bytes per frame, so 1,000,000 frames from offset 44 end at byte 6,000,044, and
    // the file must be at least that long.
    const auto frameBytes = static_cast<double> (reader.numChannels) * (reader.bitsPerSample / 8);
    const auto dataEnd = static_cast<double> (*dataStart) + static_cast<double> (reader.lengthInSamples) * frameBytes;
    return reader.lengthInSamples >= 0 && dataEnd <= static_cast<double> (in.getTotalLength());
}

bool isUncompressedReadable (const juce::AudioFormatReader& reader, const juce::File& file)
{
    return hasReadableSampleSize (reader)
        && reader.numChannels * (reader.bitsPerSample / 8) > 0
        && dataLiesInsideFile (reader, file);
}

size_t readFromStream (void* destination, size_t size, size_t count, void* stream)
{
    // Follows the fread convention: the bytes read are returned as whole items of the given size,
    // with the request capped at 1 << 30 bytes.
    const auto wanted = static_cast<int> (std::min<size_t> (size * count, 1 << 30));
    return static_cast<size_t> (static_cast<juce::InputStream*> (stream)->read (destination, wanted)) / size;
}

int seekInStream (void* stream, ogg_int64_t offset, int whence)
{
    auto* in = static_cast<juce::InputStream*> (stream);

    if (whence == SEEK_CUR)
        offset += in->getPosition();
    else if (whence == SEEK_END)
        offset += in->getTotalLength();

    // Returns 0 on success and -1 on failure, like fseek.
    return offset >= 0 && in->setPosition (offset) ? 0 : -1;
}

long tellInStream (void* stream) { return static_cast<long> (static_cast<juce::InputStream*> (stream)->getPosition()); }

/** Whether every link of a chained Ogg Vorbis file has the channel count the reader took from the first. */
bool oggLinksShareChannels (const juce::AudioFormatReader& reader, const juce::File& file)
{
    juce::FileInputStream in (file);
    OggVorbis_File vorbis;
    // There is no close callback, because the FileInputStream above closes itself when this
    // function returns.
    const ov_callbacks callbacks { readFromStream, seekInStream, nullptr, tellInStream };

    if (! in.openedOk() || ov_open_callbacks (&in, &vorbis, nullptr, 0, callbacks) != 0)
        return false;

    bool same = true;

    // Stops at the first link that differs, and a link without info counts as differing.
    for (long link = 0; link < ov_streams (&vorbis) && same; ++link)
    {
        const auto* info = ov_info (&vorbis, static_cast<int> (link));
        same = info != nullptr && info->channels == static_cast<int> (reader.numChannels);
    }

    ov_clear (&vorbis);
    return same;
}
} // namespace

bool SampleHeaderCheck::isSane (const juce::AudioFormatReader& reader, const juce::File& file)
{
    // Written as negated comparisons so that a NaN rate is refused too.
    if (! (std::isfinite (reader.sampleRate) && reader.sampleRate > 0.0))
        return false;

    // numChannels is unsigned, so a count of 0 fails the first test.
    if (reader.numChannels < 1 || reader.numChannels > maxChannels)
        return false;

    if (isUncompressed (reader))
        return isUncompressedReadable (reader, file);

    const auto& format = reader.getFormatName();

    if (format == "FLAC file")
        return reader.bitsPerSample >= 4 && reader.bitsPerSample <= 32;

    if (format == "Ogg-Vorbis file")
        return oggLinksShareChannels (reader, file);

    // Any other format, such as MP3 from Mpg123AudioFormat, passes on the rate and channel checks
    // alone.
    return true;
}

/*
 * Checks a reader's claims before anything is allocated. fitsAPad bounds a frame count by the int
 * range and a quarter of memory; isPlausible applies it to the file's length, to that length
 * converted to playbackRate, and to the bytes the file would need.
 */
#include "SampleSizeCheck.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double maxCompressionRatio = 1024.0;

bool isUncompressed (const juce::AudioFormatReader& reader)
{
    const auto& format = reader.getFormatName();
    return format == "WAV file" || format == "AIFF file";
}
} // namespace

bool SampleSizeCheck::fitsAPad (double frames)
{
    // Written as a negated comparison so that a NaN count is refused too.
    if (! (frames >= 0.0 && frames <= static_cast<double> (std::numeric_limits<int>::max())))
        return false;

    // Two channels of four-byte floats: 10,000,000 frames come to 80,000,000 bytes.
    const auto decodedBytes = frames * 2.0 * sizeof (float);
    const auto memoryBytes = static_cast<double> (juce::SystemStats::getMemorySizeInMegabytes()) * 1024.0 * 1024.0;

    // When no memory size is reported (0 or less), only the frame-count bound applies.
    return memoryBytes <= 0.0 || decodedBytes <= memoryBytes / 4.0;
}

bool SampleSizeCheck::isPlausible (const juce::AudioFormatReader& reader, juce::int64 fileSizeInBytes, double playbackRate)
{
    const auto frames = reader.lengthInSamples;

    if (reader.numChannels == 0 || ! fitsAPad (static_cast<double> (frames)))
        return false;

    if (playbackRate > 0.0 && reader.sampleRate != playbackRate)
    {
        // Written as a negated comparison so that a NaN rate is refused too.
        if (! (reader.sampleRate >= minimumSampleRate))
            return false;

        if (! fitsAPad (std::ceil (static_cast<double> (frames) * playbackRate / reader.sampleRate)))
            return false;
    }

    // Formats under 8 bits still count one byte per sample: 4 / 8 gives 0, raised to 1.
    const auto bytesPerSample = juce::jmax (1u, reader.bitsPerSample / 8);
    const auto claimedBytes = static_cast<double> (frames) * reader.numChannels * bytesPerSample;
    const auto ratio = isUncompressed (reader) ? 1.0 : maxCompressionRatio;

    return claimedBytes <= static_cast<double> (fileSizeInBytes) * ratio;
}

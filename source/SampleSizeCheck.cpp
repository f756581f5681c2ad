/*
 * Rejects a reader whose header claims an impossible length: a frame count that is negative or
 * beyond int, no channels, decoded audio larger than a quarter of memory, or more raw sample bytes
 * than the file could hold.
 */
#include "SampleSizeCheck.h"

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

bool SampleSizeCheck::isPlausible (const juce::AudioFormatReader& reader, juce::int64 fileSizeInBytes)
{
    const auto frames = reader.lengthInSamples;

    if (frames < 0 || frames > std::numeric_limits<int>::max() || reader.numChannels == 0)
        return false;

    // Counts two float channels per frame whatever the file holds: 1,000,000 frames gives
    // 8,000,000 bytes.
    const auto decodedBytes = static_cast<double> (frames) * 2.0 * sizeof (float);
    const auto memoryBytes = static_cast<double> (juce::SystemStats::getMemorySizeInMegabytes()) * 1024.0 * 1024.0;

    if (memoryBytes > 0.0 && decodedBytes > memoryBytes / 4.0)
        return false;

    const auto bytesPerSample = juce::jmax (1u, reader.bitsPerSample / 8);
    const auto claimedBytes = static_cast<double> (frames) * reader.numChannels * bytesPerSample;
    const auto ratio = isUncompressed (reader) ? 1.0 : maxCompressionRatio;

    return claimedBytes <= static_cast<double> (fileSizeInBytes) * ratio;
}

/*
 * Opens the file through the format manager and takes its sample rate, bit depth and channel count
 * from the reader. It then reads up to the last 4096 frames of the first channel and keeps the RMS
 * level of the quietest 256-frame stretch, in dB no lower than -120, as the noise floor.
 */
#include "RecordingTraits.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int endFrames = 4096;
constexpr int stretchFrames = 256;
constexpr float silenceDb = -120.0f;
} // namespace

std::optional<RecordingTraits> RecordingTraits::read (const juce::File& file, juce::AudioFormatManager& formats)
{
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels == 0)
        return std::nullopt;

    RecordingTraits traits { reader->sampleRate, static_cast<int> (reader->bitsPerSample), static_cast<int> (reader->numChannels) };
    const auto frames = static_cast<int> (std::min<juce::int64> (endFrames, reader->lengthInSamples));

    // The file is too short for one stretch, so the traits keep the default floor of -120 dB.
    if (frames < stretchFrames)
        return traits;

    juce::AudioBuffer<float> end (1, frames);

    if (! reader->read (&end, 0, frames, reader->lengthInSamples - frames, true, false))
        return traits;

    auto quietest = std::numeric_limits<float>::max();

    // Only whole stretches count: with 1000 frames, stretches start at 0, 256 and 512, and the
    // last 232 frames are not measured.
    for (int start = 0; start + stretchFrames <= frames; start += stretchFrames)
        quietest = std::min (quietest, end.getRMSLevel (0, start, stretchFrames));

    // A silent stretch has gain 0, which gainToDecibels maps to -120.
    traits.noiseFloorDb = std::max (silenceDb, juce::Decibels::gainToDecibels (quietest, silenceDb));
    return traits;
}

/*
 * Decodes a sample file through SampleReaderGuard into a cleared two-channel buffer at the file's
 * own rate and silences any non-finite samples. prepare then measures the decoded audio's matching
 * level and passes it to SampleShaper. The shaper either shapes it by the pad's mix or only makes
 * it playable at the host rate. The decoded audio is then kept as the prepared sample's original.
 */
#include "SampleLoader.h"

#include "HitLoudness.h"
#include "SampleShaper.h"
#include "SampleReaderGuard.h"

#include <cmath>

namespace
{
/** Float files can hold NaN or infinity, which would poison the whole mix: they become silence. */
void replaceNonFiniteSamples (juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        auto* samples = audio.getWritePointer (channel);

        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}
} // namespace

std::optional<DecodedSample> SampleLoader::decode (juce::AudioFormatManager& formats, const juce::File& file,
                                                   double playbackRate)
{
    if (! file.existsAsFile())
        return std::nullopt;

    const auto reader = SampleReaderGuard::open (formats, file, playbackRate);

    if (reader == nullptr)
        return std::nullopt;

    const auto length = static_cast<int> (reader->lengthInSamples);

    DecodedSample decoded;
    decoded.sampleRate = reader->sampleRate;
    decoded.audio.setSize (2, length);
    // Cleared first, so any frames the read leaves untouched stay silent.
    decoded.audio.clear();

    // With both channel flags set, the reader fills both channels and copies a mono file to each.
    // A zero-length file skips the read.
    if (length > 0)
        reader->read (&decoded.audio, 0, length, 0, true, true);

    replaceNonFiniteSamples (decoded.audio);
    return decoded;
}

std::optional<PreparedSample> SampleLoader::prepare (juce::AudioFormatManager& formats, const juce::File& file,
                                                     double hostRate, const PadMix& mix)
{
    auto decoded = decode (formats, file, hostRate);

    if (! decoded.has_value())
        return std::nullopt;

    PreparedSample prepared;
    // Measured from the file's own audio, before any shaping or conversion.
    prepared.loudnessDb = HitLoudness::matchingLevelDb (decoded->audio, decoded->sampleRate);

    if (mix.shapesSample())
    {
        auto shaped = SampleShaper::shape (*decoded, hostRate, mix);

        // If shaping fails, the whole load yields nothing rather than unshaped audio.
        if (! shaped.has_value())
            return std::nullopt;

        prepared.playable = std::move (*shaped);
    }
    else
    {
        prepared.playable = SampleShaper::makePlayable (*decoded, hostRate);
    }

    // Moved only now, because shape and makePlayable both read the decoded audio first.
    prepared.original = std::move (*decoded);
    return prepared;
}

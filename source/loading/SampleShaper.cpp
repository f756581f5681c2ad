#include "SampleShaper.h"

#include "SampleRateConverter.h"
#include "SampleSizeCheck.h"

#include <cmath>

namespace
{
/** A NaN rate fails both comparisons, so it is refused too. */
bool isConvertibleRate (double rate)
{
    return rate >= SampleSizeCheck::minimumSampleRate && rate <= SampleShaper::maximumSampleRate;
}

/** The pitch factors the mix's tune range can reach; anything else is a mix built wrongly. */
bool isReachablePitch (double ratio)
{
    const auto widestOctaves = (PadMix::maxTuneSemitones + PadMix::maxTuneCents / 100.0) / 12.0;
    return ratio >= std::exp2 (-widestOctaves) && ratio <= std::exp2 (widestOctaves);
}

/** Frames of the sample the mix keeps: all of it without a length, none for a negative one. */
std::optional<int> keptFrames (const PadMix& mix, const DecodedSample& original)
{
    const auto wholeSample = original.audio.getNumSamples();

    if (! mix.lengthMs.has_value())
        return wholeSample;

    if (std::isnan (*mix.lengthMs))
        return std::nullopt;

    const auto frames = std::round (*mix.lengthMs / 1000.0 * original.sampleRate);
    return static_cast<int> (juce::jlimit (0.0, static_cast<double> (wholeSample), frames));
}

/** A linear fade to silence over the last frames: the last one is exactly zero, so the cut
    itself cannot click. */
void fadeOutEnd (juce::AudioBuffer<float>& audio, int fadeFrames)
{
    const auto start = audio.getNumSamples() - fadeFrames;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        auto* samples = audio.getWritePointer (channel, start);

        for (int i = 0; i < fadeFrames; ++i)
            samples[i] *= static_cast<float> (fadeFrames - 1 - i) / static_cast<float> (fadeFrames);
    }
}
} // namespace

std::optional<juce::AudioBuffer<float>> SampleShaper::shape (const DecodedSample& original, double hostRate,
                                                             const PadMix& mix)
{
    const auto sampleRate = original.sampleRate;

    if (! (std::isfinite (sampleRate) && sampleRate > 0.0) || ! (hostRate == 0.0 || isConvertibleRate (hostRate)))
        return std::nullopt;

    const auto pitchRatio = mix.pitchRatio();

    if (! isReachablePitch (pitchRatio))
        return std::nullopt;

    // Tuning plays the sample as if recorded at a rate pitchRatio times its own, so one
    // conversion from there to the target both tunes and changes the rate.
    const auto sourceRate = sampleRate * pitchRatio;
    const auto targetRate = hostRate > 0.0 ? hostRate : sampleRate;
    const auto converts = sourceRate != targetRate;

    if (converts && ! (isConvertibleRate (sampleRate) && isConvertibleRate (targetRate)))
        return std::nullopt;

    const auto kept = keptFrames (mix, original);

    if (! kept.has_value()
        || ! SampleSizeCheck::fitsAPad (std::ceil (static_cast<double> (*kept) * targetRate / sourceRate)))
        return std::nullopt;

    if (! mix.shapesSample())
    {
        auto copy = original;
        return makePlayable (copy, hostRate);
    }

    juce::AudioBuffer<float> audio (original.audio.getNumChannels(), *kept);

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        audio.copyFrom (channel, 0, original.audio, channel, 0, *kept);

    if (*kept < original.audio.getNumSamples())
    {
        const auto fadeFrames = static_cast<int> (std::round (fadeOutMs / 1000.0 * sampleRate));
        fadeOutEnd (audio, juce::jlimit (0, *kept, fadeFrames));
    }

    // Reversed after the fade: the kept part is what the user hears backwards, so its cut end,
    // faded, now opens the sound as a fade-in while the sample's own attack closes it.
    if (mix.reverse)
        audio.reverse (0, audio.getNumSamples());

    if (converts)
        return SampleRateConverter::convert (audio, sourceRate, targetRate);

    return audio;
}

juce::AudioBuffer<float> SampleShaper::makePlayable (DecodedSample& decoded, double hostRate)
{
    const auto needsConversion = hostRate > 0.0 && decoded.sampleRate > 0.0 && decoded.sampleRate != hostRate;

    if (needsConversion)
        return SampleRateConverter::convert (decoded.audio, decoded.sampleRate, hostRate);

    // Played as decoded: the pad's buffer is then the original, and the copy is dropped.
    return std::move (decoded.audio);
}

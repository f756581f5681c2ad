#include "loading/SampleRateConverter.h"

#include <gtest/gtest.h>

#include <soxr.h>

#include <cmath>
#include <random>

namespace
{
/** A decaying noise burst, different on every channel: every frame matters to the filter. */
juce::AudioBuffer<float> hit (int channels, int frames)
{
    std::mt19937 random (static_cast<unsigned> (channels * 7919 + frames));
    std::normal_distribution<float> noise (0.0f, 0.3f);
    juce::AudioBuffer<float> audio (channels, frames);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < frames; ++i)
            audio.setSample (channel, i, noise (random) * std::exp (-static_cast<float> (i) / 3000.0f));

    return audio;
}

/** The sample followed by a tenth of a second of silence, through libsoxr in one call at the
    same quality, cut to the converted sample's length: what the converter must give, bit for
    bit, however it feeds the resampler. The silence lets the filter ring out past the sample's
    end, as a sample that plays to its last frame must. */
juce::AudioBuffer<float> convertedWithSilenceAfter (const juce::AudioBuffer<float>& source, double sourceRate, double targetRate)
{
    const auto channels = source.getNumChannels();
    const auto paddedFrames = source.getNumSamples() + juce::roundToInt (sourceRate * 0.1);
    juce::AudioBuffer<float> padded (channels, paddedFrames);
    padded.clear();

    for (int channel = 0; channel < channels; ++channel)
        padded.copyFrom (channel, 0, source, channel, 0, source.getNumSamples());

    const auto paddedOutput = static_cast<size_t> (std::llround (paddedFrames * targetRate / sourceRate));
    juce::AudioBuffer<float> converted (channels, static_cast<int> (paddedOutput));
    converted.clear();

    const auto ioSpec = soxr_io_spec (SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const auto qualitySpec = soxr_quality_spec (SOXR_HQ, 0);
    size_t read = 0, written = 0;
    const auto error = soxr_oneshot (sourceRate, targetRate, static_cast<unsigned> (channels),
                                     static_cast<soxr_in_t> (padded.getArrayOfReadPointers()), static_cast<size_t> (paddedFrames), &read,
                                     const_cast<float**> (converted.getArrayOfWritePointers()), paddedOutput, &written,
                                     &ioSpec, &qualitySpec, nullptr);
    EXPECT_EQ (error, nullptr);

    converted.setSize (channels, static_cast<int> (std::llround (source.getNumSamples() * targetRate / sourceRate)), true);
    return converted;
}
} // namespace

TEST (SampleRateConverter, GivesTheSampleFilteredToItsLastFrame)
{
    struct Case
    {
        int channels, frames;
        double from, to;
    };

    // Lengths below, at and around the converter's step, and pad-sized hits, up and down. A
    // resampler asked for a whole sample's output in one call stops short of its end when
    // converting down (all of it, for the short 96 kHz hit): those cases would end in silence.
    const Case cases[] = {
        { 2, 22050, 44100.0, 48000.0 },  { 2, 22050, 48000.0, 44100.0 }, { 1, 1024, 44100.0, 48000.0 },
        { 2, 1025, 44100.0, 96000.0 },   { 2, 700, 96000.0, 44100.0 },   { 1, 50001, 22050.0, 48000.0 },
        { 2, 44100, 44100.0, 88200.0 },  { 2, 9, 44100.0, 48000.0 },     { 3, 5000, 192000.0, 44100.0 },
        { 2, 50001, 192000.0, 48000.0 }, { 2, 1024, 96000.0, 32000.0 },
    };

    for (const auto& c : cases)
    {
        const auto source = hit (c.channels, c.frames);
        const auto expected = convertedWithSilenceAfter (source, c.from, c.to);
        const auto converted = SampleRateConverter::convert (source, c.from, c.to);
        const auto label = juce::String (c.channels) + " channels, " + juce::String (c.frames) + " frames, "
                         + juce::String (c.from) + " to " + juce::String (c.to);

        ASSERT_EQ (converted.getNumChannels(), c.channels) << label;
        ASSERT_EQ (converted.getNumSamples(), expected.getNumSamples()) << label;

        for (int channel = 0; channel < c.channels; ++channel)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ (converted.getSample (channel, i), expected.getSample (channel, i))
                    << label << ", channel " << channel << ", frame " << i;
    }
}

TEST (SampleRateConverter, AnEmptySampleStaysEmpty)
{
    EXPECT_EQ (SampleRateConverter::convert (juce::AudioBuffer<float> (2, 0), 44100.0, 48000.0).getNumSamples(), 0);
    EXPECT_EQ (SampleRateConverter::convert (juce::AudioBuffer<float> (0, 100), 44100.0, 48000.0).getNumChannels(), 0);
}

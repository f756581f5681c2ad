#include "loading/HitLoudness.h"
#include "loading/KWeightingFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
constexpr auto pi = juce::MathConstants<double>::pi;

juce::AudioBuffer<float> silence (int channels, int frames)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    buffer.clear();
    return buffer;
}

/** A sine on every channel, faded in and out over 50 ms so that the high-pass's answer to a
    sudden start does not count toward a low tone's level. */
juce::AudioBuffer<float> sine (double hz, float amplitude, double seconds, double rate, int channels = 2)
{
    const auto frames = juce::roundToInt (seconds * rate);
    const auto fadeFrames = juce::roundToInt (0.05 * rate);
    juce::AudioBuffer<float> buffer (channels, frames);

    for (int i = 0; i < frames; ++i)
    {
        const auto edge = juce::jmin (i, frames - 1 - i);
        const auto fade = edge < fadeFrames ? 0.5 - 0.5 * std::cos (pi * edge / fadeFrames) : 1.0;
        const auto value = static_cast<float> (amplitude * fade * std::sin (2.0 * pi * hz * i / rate));

        for (int channel = 0; channel < channels; ++channel)
            buffer.setSample (channel, i, value);
    }

    return buffer;
}

/** A 1 kHz burst of burstSeconds, at startSeconds in a silent buffer of totalSeconds. */
juce::AudioBuffer<float> burst (double burstSeconds, double startSeconds, double totalSeconds, double rate)
{
    auto buffer = silence (2, juce::roundToInt (totalSeconds * rate));
    const auto start = juce::roundToInt (startSeconds * rate);

    for (int i = 0; i < juce::roundToInt (burstSeconds * rate); ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, start + i, static_cast<float> (0.5 * std::sin (2.0 * pi * 1000.0 * i / rate)));

    return buffer;
}

float measured (const juce::AudioBuffer<float>& buffer, double rate)
{
    const auto db = HitLoudness::peakShortTermDb (buffer, rate);
    EXPECT_TRUE (db.has_value());
    return db.value_or (std::numeric_limits<float>::quiet_NaN());
}
} // namespace

TEST (HitLoudnessKWeighting, MatchesTheRecommendationsCoefficientsAt48kHz)
{
    const auto shelf = KWeightingFilter::preFilter (48000.0);
    const auto highPass = KWeightingFilter::highPass (48000.0);

    EXPECT_NEAR (shelf.b0, 1.53512485958697, 1e-12);
    EXPECT_NEAR (shelf.b1, -2.69169618940638, 1e-12);
    EXPECT_NEAR (shelf.b2, 1.19839281085285, 1e-12);
    EXPECT_NEAR (shelf.a1, -1.69065929318241, 1e-12);
    EXPECT_NEAR (shelf.a2, 0.73248077421585, 1e-12);

    EXPECT_EQ (highPass.b0, 1.0);
    EXPECT_EQ (highPass.b1, -2.0);
    EXPECT_EQ (highPass.b2, 1.0);
    EXPECT_NEAR (highPass.a1, -1.99004745483398, 1e-12);
    EXPECT_NEAR (highPass.a2, 0.99007225036621, 1e-12);
}

TEST (HitLoudness, ReadsOnTheRecommendationsScale)
{
    // A full-scale 997 Hz sine on both channels is 0 dB; on one of two channels -3.01 dB.
    EXPECT_NEAR (measured (sine (997.0, 1.0f, 1.0, 48000.0), 48000.0), 0.0f, 0.01f);

    auto oneSide = sine (997.0, 1.0f, 1.0, 48000.0);
    oneSide.clear (1, 0, oneSide.getNumSamples());
    EXPECT_NEAR (measured (oneSide, 48000.0), -3.01f, 0.01f);

    // The momentary window reads a steady tone the same.
    const auto momentary = HitLoudness::peakMomentaryDb (sine (997.0, 1.0f, 1.0, 48000.0), 48000.0);
    ASSERT_TRUE (momentary.has_value());
    EXPECT_NEAR (*momentary, 0.0f, 0.01f);
}

TEST (HitLoudness, CountsChannelsAsAPadPlaysThem)
{
    const auto stereo = measured (sine (997.0, 0.5f, 1.0, 48000.0, 2), 48000.0);

    // A mono file plays on both sides at full level.
    EXPECT_NEAR (measured (sine (997.0, 0.5f, 1.0, 48000.0, 1), 48000.0), stereo, 0.001f);

    // Only the first two of more channels are heard.
    auto surround = sine (997.0, 0.5f, 1.0, 48000.0, 4);
    surround.applyGain (2, 0, surround.getNumSamples(), 2.0f);
    surround.applyGain (3, 0, surround.getNumSamples(), 0.0f);
    EXPECT_NEAR (measured (surround, 48000.0), stereo, 0.001f);
}

TEST (HitLoudness, ScalesExactlyWithAmplitude)
{
    const auto full = measured (sine (1000.0, 1.0f, 0.5, 48000.0), 48000.0);

    EXPECT_NEAR (full - measured (sine (1000.0, 0.1f, 0.5, 48000.0), 48000.0), 20.0f, 0.001f);
    EXPECT_NEAR (full - measured (sine (1000.0, 0.001f, 0.5, 48000.0), 48000.0), 60.0f, 0.001f);
}

TEST (HitLoudness, WeighsFrequenciesAsTheKCurve)
{
    // The curve's published shape relative to 997 Hz: the RLB high-pass takes about 14 dB off
    // 20 Hz, the pre-filter's shelf adds about 3.3 dB from 4 kHz up. Both rates agree.
    struct Case
    {
        double hz;
        float relativeDb;
    };

    for (const auto rate : { 44100.0, 48000.0 })
    {
        const auto reference = measured (sine (997.0, 0.5f, 2.0, rate), rate);

        for (const auto& c : { Case { 20.0, -13.97f }, Case { 100.0, -1.82f }, Case { 4000.0, 3.28f }, Case { 10000.0, 3.35f } })
            EXPECT_NEAR (measured (sine (c.hz, 0.5f, 2.0, rate), rate) - reference, c.relativeDb, 0.1f) << c.hz << " Hz at " << rate;
    }
}

TEST (HitLoudness, AgreesAcrossSampleRates)
{
    for (const auto hz : { 60.0, 1000.0, 8000.0 })
    {
        const auto at48k = measured (sine (hz, 0.5f, 1.0, 48000.0), 48000.0);

        for (const auto rate : { 44100.0, 96000.0, 192000.0 })
            EXPECT_NEAR (measured (sine (hz, 0.5f, 1.0, rate), rate), at48k, 0.1f) << hz << " Hz at " << rate;
    }
}

TEST (HitLoudness, MeasuresAShortHitAsIfSilenceFollowed)
{
    // A 50 ms burst reads the same alone, at the start of a second, or in its middle, and its
    // energy is spread over the whole window: 3 dB under a steady tone in 100 ms, 9 dB in 400.
    const auto rate = 48000.0;
    const auto alone = measured (burst (0.05, 0.0, 0.05, rate), rate);

    EXPECT_NEAR (measured (burst (0.05, 0.0, 1.0, rate), rate), alone, 0.001f);
    EXPECT_NEAR (measured (burst (0.05, 0.5, 1.0, rate), rate), alone, 0.001f);

    const auto steady = measured (burst (1.0, 0.0, 1.0, rate), rate);
    EXPECT_NEAR (alone - steady, -3.01f, 0.05f);

    const auto momentary = HitLoudness::peakMomentaryDb (burst (0.05, 0.0, 0.05, rate), rate);
    const auto steadyMomentary = HitLoudness::peakMomentaryDb (burst (1.0, 0.0, 1.0, rate), rate);
    ASSERT_TRUE (momentary.has_value() && steadyMomentary.has_value());
    EXPECT_NEAR (*momentary - *steadyMomentary, -9.03f, 0.05f);
}

TEST (HitLoudness, FindsTheLoudestStretch)
{
    // A loud 100 ms in the middle of a quiet tone: the measure is the loud stretch's, however long
    // the quiet one around it.
    const auto rate = 44100.0;
    auto hit = sine (1000.0, 0.01f, 10.0, rate);
    const auto loud = sine (1000.0, 1.0f, 0.3, rate);

    for (int channel = 0; channel < 2; ++channel)
        hit.copyFrom (channel, juce::roundToInt (4.0 * rate), loud, channel, 0, loud.getNumSamples());

    EXPECT_NEAR (measured (hit, rate), measured (loud, rate), 0.01f);
}

TEST (HitLoudness, GivesNothingForWhatCannotBeMeasured)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    const auto withSample = [] (float value)
    {
        auto buffer = sine (1000.0, 0.5f, 0.5, 48000.0);
        buffer.setSample (1, 1000, value);
        return buffer;
    };

    struct Case
    {
        const char* what;
        juce::AudioBuffer<float> buffer;
        double rate;
    };

    const Case cases[] = {
        { "silence", silence (2, 48000), 48000.0 },
        { "under the gate", sine (1000.0, 1.0e-4f, 0.5, 48000.0), 48000.0 },
        { "9 ms", sine (1000.0, 0.5f, 0.009, 48000.0), 48000.0 },
        { "no frames", silence (2, 0), 48000.0 },
        { "no channels", silence (0, 48000), 48000.0 },
        { "NaN rate", sine (1000.0, 0.5f, 0.5, 48000.0), nan },
        { "infinite rate", sine (1000.0, 0.5f, 0.5, 48000.0), inf },
        { "zero rate", sine (1000.0, 0.5f, 0.5, 48000.0), 0.0 },
        { "negative rate", sine (1000.0, 0.5f, 0.5, 48000.0), -48000.0 },
        { "rate under the shelf's corner", sine (1000.0, 0.5f, 0.5, 3000.0), 3000.0 },
        { "a NaN sample", withSample (std::numeric_limits<float>::quiet_NaN()), 48000.0 },
        { "an infinite sample", withSample (std::numeric_limits<float>::infinity()), 48000.0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (HitLoudness::peakShortTermDb (c.buffer, c.rate).has_value()) << c.what;
        EXPECT_FALSE (HitLoudness::peakMomentaryDb (c.buffer, c.rate).has_value()) << c.what;
        EXPECT_FALSE (HitLoudness::matchingLevelDb (c.buffer, c.rate).has_value()) << c.what;
    }

    // Just long enough, and just over the gate, are measured.
    EXPECT_TRUE (HitLoudness::peakShortTermDb (sine (1000.0, 0.5f, 0.01, 48000.0), 48000.0).has_value());
    EXPECT_TRUE (HitLoudness::peakShortTermDb (sine (1000.0, 1.0e-3f, 0.5, 48000.0), 48000.0).has_value());
}

TEST (HitLoudness, MatchesShortHitsByTheirLoudest100msAndSustainedOnesPartlyByTheir400ms)
{
    // How far the matching level sits above the 100 ms measure: nothing for a hit over within
    // 100 ms (6 dB lower over 400 ms), 3 dB for a steady tone (the same over both).
    struct Case
    {
        const char* what;
        juce::AudioBuffer<float> hit;
        float aboveShortTermDb;
    };

    const auto rate = 48000.0;
    auto nearTheGate = burst (0.01, 0.0, 0.01, rate); // about -66.5 dB over 100 ms, -72.5 over 400
    nearTheGate.applyGain (juce::Decibels::decibelsToGain (-50.5f));
    ASSERT_FALSE (HitLoudness::peakMomentaryDb (nearTheGate, rate).has_value());

    const Case cases[] = {
        { "a 50 ms burst", burst (0.05, 0.0, 1.0, rate), 0.0f },
        { "a 100 ms burst", burst (0.1, 0.2, 1.0, rate), 0.0f },
        { "a 250 ms burst: 2.04 dB lower over 400 ms", burst (0.25, 0.0, 1.0, rate), 0.96f },
        { "a steady second", burst (1.0, 0.0, 1.0, rate), 3.0f },
        // The momentary measure gated away leaves the 100 ms one.
        { "a 10 ms blip near the gate", nearTheGate, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto level = HitLoudness::matchingLevelDb (c.hit, rate);
        ASSERT_TRUE (level.has_value()) << c.what;
        EXPECT_NEAR (*level - measured (c.hit, rate), c.aboveShortTermDb, 0.05f) << c.what;
    }
}

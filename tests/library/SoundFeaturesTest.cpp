// What the analysis measures on signals whose answers are known, what it refuses, and how its
// vectors are stored.
#include "TestAudioFiles.h"
#include "library/SoundFeatures.h"
#include "loading/SampleFormats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

class SoundFeaturesTest : public ::testing::Test
{
protected:
    SoundFeaturesTest()
    {
        // The manager starts with no formats; registering them is what lets analyse open the WAV
        // and FLAC files written below.
        SampleFormats::registerAll (formats);
    }

    // Writes the signal to a 24-bit file in the test's folder and analyses that file, so the path
    // under test includes reading and mixing channels. It returns the optional from analyse
    // unchanged.
    std::optional<SoundFeatures> analyseGenerated (const juce::String& name, double seconds, double sampleRate,
                                                   const std::function<float (float)>& signalAtTime, int channels = 1)
    {
        const auto file = folder.getChild (name);
        // Truncates, so 0.3 s at 44.1 kHz gives 13230 frames; durationSeconds is compared against
        // these whole-frame lengths.
        const auto frames = static_cast<int> (seconds * sampleRate);
        // The channel index is ignored, so every channel carries the same signal. A failed write
        // is only recorded, and analysis is still attempted.
        EXPECT_TRUE (TestAudioFiles::write (file, channels, frames, sampleRate, [&] (int, int frame)
        {
            return signalAtTime (static_cast<float> (frame / sampleRate));
        }, 24));
        return SoundFeatures::analyse (file, formats);
    }

    TemporaryFolder folder;
    juce::AudioFormatManager formats;
};

/** White noise, the same for every test run. */
std::function<float (float)> whiteNoise (float level, float decayPerSecond = 0.0f)
{
    // Fixed seed, held in a shared pointer so the lambda and all its copies draw from one
    // sequence, and each run gets the same noise.
    auto random = std::make_shared<juce::Random> (7);
    return [=] (float t) { return level * std::exp (-decayPerSecond * t) * (random->nextFloat() * 2.0f - 1.0f); };
}
} // namespace

// A 60 Hz sine crosses zero twice per cycle, giving the 120 per second checked below. loudSeconds
// matches the 20 dB decay time.
TEST_F (SoundFeaturesTest, DecayingLowSineIsDarkPitchedAndDecaysAtItsRate)
{
    // exp (-6t) falls 20 dB in ln (10) / 6 = 0.384 s and 40 dB in 0.768 s.
    const auto features = analyseGenerated ("low.wav", 1.5, 44100.0, [] (float t)
    {
        return 0.9f * std::exp (-6.0f * t) * std::sin (twoPi * 60.0f * t);
    });

    ASSERT_TRUE (features.has_value());
    EXPECT_NEAR (features->pitchHz, 60.0f, 1.0f);
    EXPECT_GT (features->pitchConfidence, 0.9f);
    EXPECT_LT (features->centroidHz, 150.0f);
    EXPECT_GT (features->bandEnergies[0] + features->bandEnergies[1], 0.97f); // below 160 Hz
    EXPECT_NEAR (features->lowPeakHz, 60.0f, 11.0f); // within a bin
    EXPECT_LT (features->flatness, 0.05f);
    EXPECT_NEAR (features->zeroCrossingsPerSecond, 120.0f, 6.0f);
    EXPECT_NEAR (features->decay20Seconds, 0.384f, 0.03f);
    EXPECT_NEAR (features->decay40Seconds, 0.768f, 0.03f);
    EXPECT_LT (features->attackSeconds, 0.01f);
    // The file lasts 1.5 s even though only its first second is analysed.
    EXPECT_FLOAT_EQ (features->durationSeconds, 1.5f); // the whole file, not the analysed second
    EXPECT_EQ (features->hitCount, 1.0f);
    EXPECT_NEAR (features->loudSeconds, 0.384f, 0.03f);
}

TEST_F (SoundFeaturesTest, CountsTheHitsOfARecordingAndHowLongItStaysLoud)
{
    // Four strokes 250 ms apart, each dying away within 100 ms; the last is the quietest, at -12 dB.
    const auto strokes = analyseGenerated ("strokes.wav", 1.2, 44100.0, [] (float t)
    {
        // Capped at 3, so after 1.0 s the fourth stroke keeps decaying instead of starting a
        // fifth: at t = 1.1, t / 0.25 = 4.4, which gives 3.
        const auto stroke = std::min (3, static_cast<int> (t / 0.25f));
        const auto since = t - 0.25f * static_cast<float> (stroke);
        // 0.2 against 0.8 is 20 log10 (0.25) = -12 dB, the quietest stroke the hit count must
        // still find.
        const auto level = stroke == 3 ? 0.2f : 0.8f;
        return level * std::exp (-40.0f * since) * std::sin (twoPi * 200.0f * t);
    });

    // An organ-like tone that holds its level past the analysed second.
    const auto held = analyseGenerated ("held.wav", 2.0, 44100.0, [] (float t)
    {
        // Rises linearly over 10 ms, then holds at 0.5 for the full 2 s. A steady tone counts as
        // one hit, and its loud time is capped at the analysed second.
        return 0.5f * std::min (1.0f, t / 0.01f) * std::sin (twoPi * 330.0f * t);
    });

    ASSERT_TRUE (strokes && held);
    EXPECT_EQ (strokes->hitCount, 4.0f);
    EXPECT_EQ (held->hitCount, 1.0f);
    EXPECT_NEAR (held->loudSeconds, 1.0f, 0.01f);
    // exp (-40t) falls 20 dB in ln (10) / 40 = 58 ms. Three full strokes and the shorter -12 dB
    // one stay well under 0.4 s.
    EXPECT_LT (strokes->loudSeconds, 0.4f); // each stroke is loud for about 60 ms
}

TEST_F (SoundFeaturesTest, StrikeCentroidDescribesTheAttackAndTailCentroidTheBody)
{
    // 30 ms of noise (the strike frame's window weighs its middle most) over a 100 Hz body that rings on.
    auto noise = whiteNoise (0.9f);
    const auto features = analyseGenerated ("click.wav", 0.8, 44100.0, [=] (float t)
    {
        // The noise is cut off after 30 ms, so only the strike frame sees it; the tail holds just
        // the 100 Hz body.
        const auto click = t < 0.03f ? noise (t) : 0.0f;
        return click + 0.5f * std::exp (-4.0f * t) * std::sin (twoPi * 100.0f * t);
    });

    ASSERT_TRUE (features.has_value());
    EXPECT_GT (features->strikeCentroidHz, 2000.0f);
    EXPECT_LT (features->tailCentroidHz, 200.0f);

    // The noise leaves the strike's bands about level; the body's power is all in the low ones.
    EXPECT_LT (std::abs (features->strikeCepstrum[0]), 20.0f);
    // A large positive first coefficient means the low bands dominate (see the c1 comment in the
    // next test).
    EXPECT_GT (features->bodyCepstrum[0], 50.0f);
}

TEST_F (SoundFeaturesTest, PitchAndCentroidFollowTheToneAtAnySampleRate)
{
    struct Case { float hz; double sampleRate; };

    // The rates run from 22050 to 96000 Hz, so no feature may assume one rate. Tolerances scale
    // with pitch: 45 Hz allows ±0.45 Hz for pitch and ±26.75 Hz for centroid.
    for (auto c : { Case { 45.0f, 44100.0 }, Case { 150.0f, 48000.0 }, Case { 440.0f, 96000.0 }, Case { 900.0f, 22050.0 } })
    {
        const auto features = analyseGenerated ("tone.wav", 0.5, c.sampleRate, [&] (float t)
        {
            return 0.5f * std::exp (-4.0f * t) * std::sin (twoPi * c.hz * t);
        });

        ASSERT_TRUE (features.has_value()) << c.hz;
        EXPECT_NEAR (features->pitchHz, c.hz, c.hz * 0.01f) << c.hz << " Hz at " << c.sampleRate;
        EXPECT_NEAR (features->centroidHz, c.hz, c.hz * 0.15f + 20.0f) << c.hz << " Hz at " << c.sampleRate;
        EXPECT_FLOAT_EQ (features->durationSeconds, 0.5f);
    }
}

TEST_F (SoundFeaturesTest, WhiteNoiseIsBrightFlatAndUnpitched)
{
    const auto features = analyseGenerated ("noise.wav", 0.4, 44100.0, whiteNoise (0.5f));

    ASSERT_TRUE (features.has_value());
    // Independent samples that are symmetric about zero change sign half the time, which gives
    // about 22050 crossings per second at 44.1 kHz.
    EXPECT_GT (features->zeroCrossingsPerSecond, 18000.0f); // half the sample rate, on average
    EXPECT_GT (features->centroidHz, 9000.0f);
    EXPECT_GT (features->spreadHz, 5000.0f);
    EXPECT_GT (features->flatness, 0.5f);
    EXPECT_LT (features->pitchConfidence, 0.3f);
    EXPECT_GT (features->bandEnergies.back(), 0.4f);

    // The band energies are fractions of the total, so they must add up to 1.
    float total = 0.0f;
    for (auto energy : features->bandEnergies)
        total += energy;
    EXPECT_NEAR (total, 1.0f, 1.0e-4f);
}

TEST_F (SoundFeaturesTest, SpectralShapeOfSignalsWhoseSpectrumIsKnown)
{
    struct Case
    {
        const char* name;
        std::function<float (float)> signal;
        float rolloffHz, rolloffTolerance, crestDb, crestTolerance;
        float minFirstCepstrum, maxFirstCepstrum; // c1: positive when the low bands are louder
        bool flatShape;                           // every cepstral coefficient near 0
    };

    auto random = std::make_shared<juce::Random> (3);
    auto previous = std::make_shared<float> (0.0f);
    // The previous sample lives in a shared pointer, so it carries over from call to call even
    // after the lambda is copied into the case table.
    auto brightNoise = [=] (float)
    {
        // The difference of successive white samples: power rising 6 dB per octave.
        const auto white = random->nextFloat() * 2.0f - 1.0f;
        // The difference of two values in [-1, 1] lies in [-2, 2], and 0.4 scales that to [-0.8,
        // 0.8].
        const auto bright = 0.4f * (white - *previous);
        *previous = white;
        return bright;
    };

    // In dB the crest ratios are 20 log10 (sqrt (3)) = 4.77, 20 log10 (sqrt (2)) = 3.01 and 20
    // log10 (sqrt (6)) = 7.78. The white-noise rolloff is 0.85 × 22050 = 18743 Hz.
    const Case cases[] {
        // Uniform noise: every band alike (the bands hold mean power per bin), 85% of the power
        // below 0.85 of half the sample rate, and a peak sqrt (3) times the RMS.
        { "white noise", whiteNoise (0.5f), 18743.0f, 400.0f, 4.77f, 0.3f, -4.0f, 4.0f, true },
        // A sine: all its power at its frequency, a peak sqrt (2) times its RMS.
        { "1 kHz sine", [] (float t) { return 0.5f * std::sin (twoPi * 1000.0f * t); }, 1000.0f, 30.0f, 3.01f, 0.1f, 20.0f, 1000.0f, false },
        // Power in proportion to sin^2 (pi f / rate), 85% of it below 20.38 kHz; the difference
        // of two uniform values has a triangular distribution, its peak sqrt (6) times its RMS.
        { "bright noise", brightNoise, 20383.0f, 300.0f, 7.78f, 0.4f, -1000.0f, -20.0f, false },
    };

    for (const auto& c : cases)
    {
        const auto features = analyseGenerated (juce::String (c.name) + ".wav", 0.5, 44100.0, c.signal);

        ASSERT_TRUE (features.has_value()) << c.name;
        EXPECT_NEAR (features->rolloffHz, c.rolloffHz, c.rolloffTolerance) << c.name;
        EXPECT_NEAR (features->strikeCrestDb, c.crestDb, c.crestTolerance) << c.name;

        // The strike and body cepstra must both meet the same bounds, because each signal is
        // steady from start to end.
        for (const auto* cepstrum : { &features->strikeCepstrum, &features->bodyCepstrum })
        {
            EXPECT_GE ((*cepstrum)[0], c.minFirstCepstrum) << c.name;
            EXPECT_LE ((*cepstrum)[0], c.maxFirstCepstrum) << c.name;

            if (c.flatShape)
            {
                // For flat noise every coefficient, not just c1, must stay within ±4 of zero.
                for (auto coefficient : *cepstrum)
                    EXPECT_NEAR (coefficient, 0.0f, 4.0f) << c.name;
            }
        }
    }
}

TEST_F (SoundFeaturesTest, AttackIsMeasuredFromTheOnsetNotTheFileStart)
{
    // 100 ms of silence, a 20 ms linear rise, then a decay.
    const auto features = analyseGenerated ("late.wav", 0.6, 44100.0, [] (float t)
    {
        // The level ramps from 0 at 0.1 s to 1 at 0.12 s; before the onset the silence branch
        // below returns 0.
        const auto rise = juce::jlimit (0.0f, 1.0f, (t - 0.1f) / 0.02f);
        // exp (-10t) falls 20 dB in ln (10) / 10 = 0.23 s, the decay20 expected below, counted
        // from the peak at 0.12 s.
        const auto fall = t < 0.12f ? 1.0f : std::exp (-10.0f * (t - 0.12f));
        return t < 0.1f ? 0.0f : 0.8f * rise * fall * std::sin (twoPi * 1000.0f * t);
    });

    ASSERT_TRUE (features.has_value());
    EXPECT_NEAR (features->attackSeconds, 0.02f, 0.005f);
    EXPECT_NEAR (features->decay20Seconds, 0.23f, 0.03f);
}

TEST_F (SoundFeaturesTest, StereoIsMixedToMono)
{
    const auto mono = analyseGenerated ("mono.wav", 0.3, 44100.0, [] (float t) { return 0.5f * std::sin (twoPi * 200.0f * t); });

    const auto file = folder.getChild ("right-only.wav");
    ASSERT_TRUE (TestAudioFiles::write (file, 2, static_cast<int> (0.3 * 44100.0), 44100.0, [] (int channel, int frame)
    {
        // Only channel 1 carries the tone and channel 0 stays silent. Pitch, centroid and the
        // distance must still match the mono file.
        return channel == 1 ? 0.5f * std::sin (twoPi * 200.0f * static_cast<float> (frame / 44100.0)) : 0.0f;
    }, 24));
    const auto stereo = SoundFeatures::analyse (file, formats);

    ASSERT_TRUE (mono.has_value() && stereo.has_value());
    EXPECT_NEAR (stereo->pitchHz, mono->pitchHz, 0.5f);
    EXPECT_NEAR (stereo->centroidHz, mono->centroidHz, 1.0f);
    EXPECT_NEAR (SoundFeatures::distance (*stereo, *mono), 0.0f, 0.05f);
}

TEST_F (SoundFeaturesTest, SilenceGivesFiniteFeaturesWithItsDuration)
{
    const auto features = analyseGenerated ("silence.wav", 0.25, 44100.0, [] (float) { return 0.0f; });

    ASSERT_TRUE (features.has_value());
    EXPECT_FLOAT_EQ (features->durationSeconds, 0.25f);

    // Silence must not yield a NaN or an infinity anywhere in the normalised vector, for example
    // from dividing by zero energy.
    for (auto value : features->toNormalisedVector())
        EXPECT_TRUE (std::isfinite (value));
}

TEST_F (SoundFeaturesTest, SilentMeansUnder5MsLouderThanMinus60DbfsOnSomeChannelAnywhereInTheFile)
{
    // level from frame start for length frames on the given channel (-1: every channel), else 0.
    const auto burst = [] (int start, int length, float level, int onChannel = -1) -> TestAudioFiles::SampleFunction
    {
        // Loud only on frames start to start + length - 1, on one channel or on all channels when
        // onChannel is negative.
        return [=] (int channel, int frame) { return (onChannel < 0 || channel == onChannel) && frame >= start && frame < start + length ? level : 0.0f; };
    };
    const auto tone = [] (float dB) -> TestAudioFiles::SampleFunction
    {
        // Peak gain is the dB level converted: -70 dB gives about 0.00032, which stays under -60
        // dBFS however long it lasts.
        return [gain = juce::Decibels::decibelsToGain (dB)] (int, int frame) { return gain * std::sin (0.05f * static_cast<float> (frame)); };
    };

    struct Case
    {
        const char* name;
        int channels;
        int frames;
        double rate;
        TestAudioFiles::SampleFunction sample;
        bool silent;
    };

    // 5 ms is 240 frames at 48 kHz and 220.5 at 44.1 kHz, so 239 and 220 loud frames are silent,
    // while 240 and 221 are not. Cancelling channels count as sound, so the test is per channel,
    // not on a mono mix. The last case puts its burst after the analysed second.
    const Case cases[] = {
        { "40 ms of digital silence.flac", 1, 1920, 48000.0, TestAudioFiles::constant (0.0f), true },
        { "a tone at -70 dBFS.wav", 1, 24000, 48000.0, tone (-70.0f), true },
        { "a 2 ms click.wav", 1, 24000, 48000.0, burst (0, 96, 0.9f), true },
        { "239 loud frames at 48 kHz.wav", 1, 4800, 48000.0, burst (100, 239, 0.5f), true },
        { "240 loud frames at 48 kHz.wav", 1, 4800, 48000.0, burst (100, 240, 0.5f), false },
        { "220 loud frames at 44.1 kHz.wav", 1, 4410, 44100.0, burst (0, 220, 0.5f), true },
        { "221 loud frames at 44.1 kHz.wav", 1, 4410, 44100.0, burst (0, 221, 0.5f), false },
        { "a tone at -55 dBFS.wav", 1, 24000, 48000.0, tone (-55.0f), false },
        { "sound on the right only.wav", 2, 4800, 48000.0, burst (0, 480, 0.5f, 1), false },
        { "channels that cancel in a mono mix.wav", 2, 4800, 48000.0, [] (int channel, int) { return channel == 0 ? 0.5f : -0.5f; }, false },
        { "a sound after 1.5 s of silence.wav", 1, 96000, 48000.0, burst (72000, 480, 0.5f), false },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChild (c.name);
        ASSERT_TRUE (TestAudioFiles::write (file, c.channels, c.frames, c.rate, c.sample)) << c.name;
        const auto features = SoundFeatures::analyse (file, formats);
        ASSERT_TRUE (features.has_value()) << c.name;
        EXPECT_EQ (features->silent, c.silent) << c.name;
    }
}

TEST_F (SoundFeaturesTest, FilesWithoutAudioGiveNoFeatures)
{
    const auto empty = folder.getChild ("empty.wav");
    // A valid header with zero frames: a readable file that has no audio.
    ASSERT_TRUE (TestAudioFiles::write (empty, 1, 0, 44100.0, TestAudioFiles::constant (0.0f)));

    const auto text = folder.getChild ("text.wav");
    ASSERT_TRUE (text.replaceWithText ("not audio at all"));

    const auto zeroBytes = folder.getChild ("zero.flac");
    ASSERT_TRUE (zeroBytes.create().wasOk());

    // A header claiming 1 GB of audio in a file of a hundred bytes.
    juce::MemoryOutputStream header;
    header.write ("RIFF", 4);
    // The RIFF size is the 36 bytes of header after this field plus the claimed data size.
    header.writeInt (36 + 1000000000);
    header.write ("WAVEfmt ", 8);
    header.writeInt (16);
    header.writeShort (1);
    header.writeShort (2);
    header.writeInt (44100);
    // Byte rate: 44100 frames a second × 2 channels × 2 bytes.
    header.writeInt (44100 * 4);
    header.writeShort (4);
    header.writeShort (16);
    header.write ("data", 4);
    // The data chunk claims 10^9 bytes, but only the 56 bytes below follow.
    header.writeInt (1000000000);
    // 44 header bytes plus 56 gives the hundred-byte file, so analyse must not trust the declared
    // length.
    header.writeRepeatedByte (0x11, 56);
    const auto claims = folder.getChild ("claims.wav");
    ASSERT_TRUE (claims.replaceWithData (header.getData(), header.getDataSize()));

    for (const auto& file : { empty, text, zeroBytes, claims, folder.getChild ("missing.wav") })
        EXPECT_FALSE (SoundFeatures::analyse (file, formats).has_value()) << file.getFileName();

    // A null buffer of zero samples gives no features either.
    EXPECT_FALSE (SoundFeatures::analyse (nullptr, 0, 44100.0, 0).has_value());
}

TEST (SoundFeatures, BlobRoundTripsEveryValue)
{
    // Each slot gets a distinct, non-round value, so a swapped, dropped or rounded slot changes
    // the comparison.
    SoundFeatures::Vector values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.1f + static_cast<float> (i) * 1.37f;

    const auto restored = SoundFeatures::fromBlob (SoundFeatures::fromValues (values).toBlob());

    ASSERT_TRUE (restored.has_value());
    EXPECT_EQ (restored->toValues(), values);
}

TEST (SoundFeatures, BlobsOfAnotherVersionSizeOrWithBrokenValuesAreRefused)
{
    SoundFeatures features;
    features.centroidHz = 1234.0f;
    const auto good = features.toBlob();
    ASSERT_TRUE (SoundFeatures::fromBlob (good).has_value());

    auto otherVersion = good;
    // Byte 3 holds the version, so the next version up must be refused.
    otherVersion[3] = static_cast<char> (SoundFeatures::blobVersion + 1);

    auto otherMagic = good;
    otherMagic[0] = 'X';

    const juce::MemoryBlock shorter (good.getData(), good.getSize() - 1);
    auto longer = good;
    // One extra byte is enough to be refused, so the length must match exactly.
    longer.append ("\0", 1);

    auto notFinite = good;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The blob's final four bytes are overwritten with the bytes of a NaN.
    notFinite.copyFrom (&nan, static_cast<int> (good.getSize() - sizeof (float)), sizeof (float));

    for (const auto& blob : { otherVersion, otherMagic, shorter, longer, notFinite, juce::MemoryBlock() })
        EXPECT_FALSE (SoundFeatures::fromBlob (blob).has_value()) << blob.getSize();
}

TEST (SoundFeatures, BlobKeepsSilenceAndRefusesTheLayoutWithoutIt)
{
    SoundFeatures features;
    features.centroidHz = 1234.0f;

    for (const auto silent : { true, false })
    {
        features.silent = silent;
        const auto restored = SoundFeatures::fromBlob (features.toBlob());
        ASSERT_TRUE (restored.has_value());
        EXPECT_EQ (restored->silent, silent);
    }

    // What the index held before silence was kept: version 3, without its last byte. Refused,
    // the file is analysed again.
    const auto blob = features.toBlob();
    // Drops the silence byte and sets version 3, rebuilding the older layout.
    juce::MemoryBlock previous (blob.getData(), blob.getSize() - 1);
    previous[3] = 3;
    auto neitherSilentNorNot = blob;
    // A silence byte of 2 is refused, while true and false round-trip above.
    neitherSilentNorNot[blob.getSize() - 1] = 2;

    EXPECT_FALSE (SoundFeatures::fromBlob (previous).has_value());
    EXPECT_FALSE (SoundFeatures::fromBlob (neitherSilentNorNot).has_value());
}

TEST_F (SoundFeaturesTest, DistanceIsSmallBetweenSimilarSoundsAndLargeBetweenDifferentOnes)
{
    auto lowTone = [] (float hz) { return [=] (float t) { return 0.8f * std::exp (-8.0f * t) * std::sin (twoPi * hz * t); }; };
    const auto low = analyseGenerated ("low60.wav", 0.6, 44100.0, lowTone (60.0f));
    const auto lowToo = analyseGenerated ("low66.wav", 0.6, 44100.0, lowTone (66.0f));
    const auto noise = analyseGenerated ("burst.wav", 0.6, 44100.0, whiteNoise (0.8f, 8.0f));

    ASSERT_TRUE (low && lowToo && noise);
    // A sound is at distance exactly 0 from itself, and distance is symmetric.
    EXPECT_EQ (SoundFeatures::distance (*low, *low), 0.0f);
    EXPECT_FLOAT_EQ (SoundFeatures::distance (*low, *noise), SoundFeatures::distance (*noise, *low));
    // Tones at 60 and 66 Hz must be at least five times nearer to each other than the 60 Hz tone
    // is to a noise burst.
    EXPECT_LT (SoundFeatures::distance (*low, *lowToo) * 5.0f, SoundFeatures::distance (*low, *noise));
}

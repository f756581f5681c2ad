/*
 * Exercises SampleShaper::shape, which turns a DecodedSample and a PadMix into a two-channel
 * buffer for a host rate, checking result length, pitch, the fade on a cut end and reversal
 * against hand-worked frame counts. rampSample builds frames that are all distinct and nonzero, so
 * frame order and applied gain can be read back. sineSample builds a tone whose pitch frequencyOf
 * measures from zero crossings. A host rate of 0 means the sample plays at its own rate. Later
 * cases check that a mix that does not shape matches makePlayable bit for bit, and that oversized
 * results and unplayable rates, tunes or lengths yield no value.
 */
#include "loading/SampleShaper.h"
#include "loading/SampleSizeCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
/** A rising ramp on the left and a falling one on the right, never zero, so order, channels
    and any gain show in every frame. */
DecodedSample rampSample (int frames, double sampleRate)
{
    DecodedSample sample;
    sample.sampleRate = sampleRate;
    sample.audio.setSize (2, frames);

    for (int i = 0; i < frames; ++i)
    {
        // Values climb from just above 0.1 to exactly 0.9 on the last frame; with 4 frames they
        // are 0.3, 0.5, 0.7 and 0.9. Staying above 0.1 keeps the gain division in the fade test
        // finite.
        const auto value = 0.1f + 0.8f * static_cast<float> (i + 1) / static_cast<float> (frames);
        sample.audio.setSample (0, i, value);
        sample.audio.setSample (1, i, -value);
    }

    return sample;
}

DecodedSample sineSample (double frequency, double seconds, double sampleRate)
{
    DecodedSample sample;
    sample.sampleRate = sampleRate;
    // The frame count rounds seconds times rate to the nearest frame, so 0.5 s at 44100 Hz is
    // 22050 frames.
    sample.audio.setSize (2, static_cast<int> (std::lround (seconds * sampleRate)));

    for (int i = 0; i < sample.audio.getNumSamples(); ++i)
    {
        // At 441 Hz and 44100 Hz one cycle spans exactly 100 frames, with amplitude 0.5 on both
        // channels.
        const auto value = static_cast<float> (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
        sample.audio.setSample (0, i, value);
        sample.audio.setSample (1, i, value);
    }

    return sample;
}

PadMix tunedBy (int semitones, int cents = 0)
{
    PadMix mix;
    mix.tuneSemitones = semitones;
    mix.tuneCents = cents;
    return mix;
}

PadMix keeping (std::optional<double> lengthMs, bool reverse = false)
{
    PadMix mix;
    mix.lengthMs = lengthMs;
    mix.reverse = reverse;
    return mix;
}

/** Upward zero crossings per second of the left channel, away from the ends where the
    converter's filter settles. */
double frequencyOf (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // A tenth of the frames is skipped at each end; for 44100 frames the scan covers frames 4410
    // to 39689.
    const auto margin = audio.getNumSamples() / 10;
    const auto* samples = audio.getReadPointer (0);
    int first = -1, last = -1, crossings = 0;

    for (int i = margin; i < audio.getNumSamples() - margin; ++i)
    {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            if (first < 0)
                first = i;
            else
                ++crossings;

            last = i;
        }
    }

    // The first crossing only anchors the span, so crossings counts whole cycles between first and
    // last. For a 441 Hz tone at 44100 Hz, crossings fall 100 frames apart and the result is 441
    // Hz. With no crossing after the first, the result is 0.
    return crossings > 0 ? crossings * sampleRate / (last - first) : 0.0;
}

bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
    {
        // memcmp compares bit patterns, so -0.0 and 0.0 count as different here, although == would
        // call them equal.
        const auto bytes = sizeof (float) * static_cast<size_t> (a.getNumSamples());

        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), bytes) != 0)
            return false;
    }

    return true;
}
} // namespace

TEST (SampleShaping, ResultLengthFollowsTuneLengthAndHostRate)
{
    struct Case
    {
        const char* name;
        int frames;
        double sampleRate, hostRate;
        PadMix mix;
        int expectedFrames;
    };

    // Thirty seconds at 44100 Hz is 1,323,000 frames, which checks that large counts scale exactly
    // by 4 in both directions.
    const auto thirtySeconds = 30 * 44100;
    auto halfSecondUpAnOctave = keeping (500.0);
    // Keeps 500 ms (22050 frames), then raises an octave. Counting the length first halves this to
    // 11025; counting it after the tune would keep 22050.
    halfSecondUpAnOctave.tuneSemitones = 12;

    // +50 cents divides 44100 by 2^(50/1200), about 1.0293, giving about 42844.6 frames, expected
    // as 42845. +12 into 48 kHz halves 44100 to 22050, then scales by 48000/44100 to 24000. -1
    // semitone and +100 cents cancel, leaving only the rate change from 44100 to 48000. Zero and
    // negative lengths still yield a value, just an empty one.
    const Case cases[] = {
        { "+12 halves", 44100, 44100.0, 0.0, tunedBy (12), 22050 },
        { "-12 doubles", 44100, 44100.0, 0.0, tunedBy (-12), 88200 },
        { "+12 into a 48 kHz host", 44100, 44100.0, 48000.0, tunedBy (12), 24000 },
        { "+50 cents", 44100, 44100.0, 0.0, tunedBy (0, 50), 42845 },
        { "-1 semitone +100 cents is untuned in length", 44100, 44100.0, 48000.0, tunedBy (-1, 100), 48000 },
        { "-24 of 30 s is four times longer", thirtySeconds, 44100.0, 0.0, tunedBy (-24), 4 * thirtySeconds },
        { "+24 of 30 s is a quarter", thirtySeconds, 44100.0, 0.0, tunedBy (24), thirtySeconds / 4 },
        { "250 ms", 44100, 44100.0, 0.0, keeping (250.0), 11025 },
        { "250 ms into a 48 kHz host", 44100, 44100.0, 48000.0, keeping (250.0), 12000 },
        { "length is counted before the tune", 44100, 44100.0, 0.0, halfSecondUpAnOctave, 11025 },
        { "length beyond the sample keeps it whole", 44100, 44100.0, 0.0, keeping (5000.0), 44100 },
        { "length 0 keeps nothing", 44100, 44100.0, 48000.0, keeping (0.0), 0 },
        { "negative length keeps nothing", 44100, 44100.0, 0.0, keeping (-10.0), 0 },
        { "one frame reversed", 1, 44100.0, 0.0, keeping (std::nullopt, true), 1 },
        { "one frame reversed into a 48 kHz host", 1, 44100.0, 48000.0, keeping (std::nullopt, true), 1 },
        { "empty sample tuned", 0, 44100.0, 48000.0, tunedBy (-24), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto shaped = SampleShaper::shape (rampSample (c.frames, c.sampleRate), c.hostRate, c.mix);

        ASSERT_TRUE (shaped.has_value());
        EXPECT_EQ (shaped->getNumChannels(), 2);
        EXPECT_EQ (shaped->getNumSamples(), c.expectedFrames);
    }
}

TEST (SampleShaping, TuneMovesThePitchByItsRatio)
{
    struct Case
    {
        int semitones;
        double hostRate;
    };

    const Case cases[] = { { 12, 0.0 }, { 7, 48000.0 }, { -12, 96000.0 } };
    const auto original = sineSample (441.0, 1.0, 44100.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.semitones);
        const auto shaped = SampleShaper::shape (original, c.hostRate, tunedBy (c.semitones));
        ASSERT_TRUE (shaped.has_value());

        // Pitch is measured at the rate the result plays at: the host rate, or the sample's own
        // rate when the host rate is 0.
        const auto playedRate = c.hostRate > 0.0 ? c.hostRate : original.sampleRate;
        // For +7 semitones this expects 441 times 2^(7/12), about 660.8 Hz, within 0.2%.
        const auto expected = 441.0 * std::exp2 (c.semitones / 12.0);
        EXPECT_NEAR (frequencyOf (*shaped, playedRate), expected, expected * 0.002);
    }
}

TEST (SampleShaping, LengthKeepsTheStartAndFadesOnlyACutEnd)
{
    struct Case
    {
        double lengthMs;
        int keptFrames, fadeFrames;
    };

    // At 48 kHz the 5 ms fade is 240 frames; a kept part shorter than that fades throughout.
    const Case cases[] = { { 100.0, 4800, 240 }, { 3.0, 144, 144 }, { 1000.0, 48000, 0 }, { 2000.0, 48000, 0 } };
    // At 48 kHz one millisecond is 48 frames, so 100 ms keeps 4800 frames and 3 ms keeps 144.
    const auto original = rampSample (48000, 48000.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.lengthMs);
        const auto shaped = SampleShaper::shape (original, 0.0, keeping (c.lengthMs));
        ASSERT_TRUE (shaped.has_value());
        ASSERT_EQ (shaped->getNumSamples(), c.keptFrames);

        // Frames before fadeStart must equal the input exactly. From there the per-frame gain must
        // fall strictly, and the last kept frame must be 0. For 100 ms, frames 0 to 4559 are
        // untouched and frames 4560 to 4799 fade.
        const auto fadeStart = c.keptFrames - c.fadeFrames;

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* in = original.audio.getReadPointer (channel);
            const auto* out = shaped->getReadPointer (channel);

            for (int i = 0; i < fadeStart; ++i)
                ASSERT_EQ (out[i], in[i]) << "untouched frame " << i;

            // Starting at 1 requires the first fade frame itself to be attenuated, not just the
            // later ones.
            auto previousGain = 1.0f;

            for (int i = fadeStart; i < c.keptFrames; ++i)
            {
                // in[i] is never 0 for a ramp, so this ratio is exactly the gain applied.
                const auto gain = out[i] / in[i];
                ASSERT_LT (gain, previousGain) << "fade frame " << i;
                previousGain = gain;
            }

            // When the whole sample is kept nothing is cut, so there is no fade and no silent last
            // frame to check.
            if (c.fadeFrames > 0)
            {
                EXPECT_EQ (out[c.keptFrames - 1], 0.0f);
            }
        }
    }
}

TEST (SampleShaping, ReversePlaysTheKeptPartBackwards)
{
    const auto original = rampSample (48000, 48000.0);

    const auto whole = SampleShaper::shape (original, 0.0, keeping (std::nullopt, true));
    ASSERT_TRUE (whole.has_value());
    ASSERT_EQ (whole->getNumSamples(), 48000);

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < 48000; ++i)
            ASSERT_EQ (whole->getSample (channel, i), original.audio.getSample (channel, 47999 - i)) << i;
    }

    // The cut end's fade-out, reversed, opens the sound: silent first, then rising to the kept
    // part's own frames backwards.
    const auto cut = SampleShaper::shape (original, 0.0, keeping (100.0, true));
    ASSERT_TRUE (cut.has_value());
    ASSERT_EQ (cut->getNumSamples(), 4800);
    EXPECT_EQ (cut->getSample (0, 0), 0.0f);
    // Frame 120 lies halfway into the reversed 240-frame fade, so it must be quieter than its
    // source frame 4679.
    EXPECT_LT (std::abs (cut->getSample (0, 120)), std::abs (original.audio.getSample (0, 4799 - 120)));

    // From frame 240 on, the fade has passed and each frame equals source frame 4799 - i exactly.
    for (int i = 240; i < 4800; ++i)
        ASSERT_EQ (cut->getSample (0, i), original.audio.getSample (0, 4799 - i)) << i;
}

TEST (SampleShaping, UnshapedMixIsMakePlayableBitForBit)
{
    PadMix mixedButUnshaped;
    mixedButUnshaped.levelDb = -6.0f;
    mixedButUnshaped.pan = 0.5f;
    mixedButUnshaped.chokeGroup = 2;
    // Level, pan and choke group on their own do not count as shaping, so shape must give what
    // makePlayable gives.
    ASSERT_FALSE (mixedButUnshaped.shapesSample());

    const auto original = sineSample (441.0, 0.5, 44100.0);

    for (const auto hostRate : { 0.0, 44100.0, 48000.0, 96000.0, 22050.0 })
    {
        SCOPED_TRACE (hostRate);
        // makePlayable gets its own copy, so original stays as decoded for the shape call that
        // follows.
        auto copy = original;
        const auto expected = SampleShaper::makePlayable (copy, hostRate);
        const auto shaped = SampleShaper::shape (original, hostRate, mixedButUnshaped);

        ASSERT_TRUE (shaped.has_value());
        EXPECT_TRUE (bitIdentical (*shaped, expected));
    }
}

TEST (SampleShaping, RefusesAResultTooBigForAPadBeforeAllocatingIt)
{
    // 1,000 s at the lowest convertible rate, two octaves down into the fastest host: four
    // billion frames, past a pad's 32-bit frame count and any test machine's memory.
    const auto original = rampSample (1'000'000, SampleSizeCheck::minimumSampleRate);

    EXPECT_FALSE (SampleShaper::shape (original, SampleShaper::maximumSampleRate, tunedBy (-24)).has_value());
}

TEST (SampleShaping, RefusesRatesAndTunesNoPadCanPlay)
{
    struct Case
    {
        const char* name;
        double sampleRate, hostRate;
        PadMix mix;
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();

    const Case cases[] = {
        { "NaN host rate", 44100.0, nan, tunedBy (7) },
        { "NaN host rate, unshaped", 44100.0, nan, PadMix() },
        { "infinite host rate", 44100.0, infinity, tunedBy (7) },
        { "negative host rate", 44100.0, -48000.0, PadMix() },
        { "absurd host rate", 44100.0, 1.0e12, tunedBy (7) },
        { "tiny host rate", 44100.0, 10.0, keeping (100.0) },
        { "NaN sample rate", nan, 48000.0, tunedBy (7) },
        { "zero sample rate", 0.0, 0.0, keeping (100.0) },
        { "infinite sample rate", infinity, 0.0, keeping (100.0) },
        { "absurd sample rate, tuned", 1.0e12, 0.0, tunedBy (7) },
        { "tiny sample rate, tuned", 7.0, 0.0, tunedBy (7) },
        { "tune beyond the mix's range", 44100.0, 48000.0, tunedBy (1000) },
        { "NaN length", 44100.0, 48000.0, keeping (nan) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case must yield no value. This includes a mix that does not shape but has a NaN
        // host rate, so the rate checks apply whether or not the mix shapes.
        EXPECT_FALSE (SampleShaper::shape (rampSample (4410, c.sampleRate), c.hostRate, c.mix).has_value());
    }
}

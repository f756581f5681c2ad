// The fitted classifier on synthetic drums whose kind is not in doubt. Its accuracy on real
// kits is measured, kit by kit held out, by scripts/fit-sound-classifier.py.
#include "TestAudioFiles.h"
#include "library/SoundClassifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr double sampleRate = 44100.0;

const std::set<DrumCategory> hats { DrumCategory::hatClosed, DrumCategory::hatOpen, DrumCategory::hatPedal };
const std::set<DrumCategory> cymbals { DrumCategory::crash, DrumCategory::ride, DrumCategory::cymbal };
const std::set<DrumCategory> snares { DrumCategory::snare, DrumCategory::clap, DrumCategory::rim };

/** Decaying noise: white, or bright with its low end removed (the difference of successive
    white samples) like a hat's sizzle. */
std::function<float (float)> decayingNoise (float decayPerSecond, bool bright)
{
    auto random = std::make_shared<juce::Random> (11);
    auto previous = std::make_shared<float> (0.0f);
    return [=] (float t)
    {
        const auto white = random->nextFloat() * 2.0f - 1.0f;
        const auto noise = bright ? 0.5f * (white - *previous) : white;
        *previous = white;
        return 0.9f * std::exp (-decayPerSecond * t) * noise;
    };
}

SoundFeatures featuresOf (double seconds, const std::function<float (float)>& signalAtTime)
{
    const auto numSamples = static_cast<int> (seconds * sampleRate);
    std::vector<float> samples (static_cast<size_t> (numSamples));

    for (int i = 0; i < numSamples; ++i)
        samples[static_cast<size_t> (i)] = signalAtTime (static_cast<float> (i / sampleRate));

    const auto analysed = std::min (numSamples, static_cast<int> (sampleRate));
    return SoundFeatures::analyse (samples.data(), analysed, sampleRate, numSamples).value();
}

/** Drum-machine sounds as scripts/make-electronic-kits.py makes them, each in a line or two:
    sines with a falling pitch, white noise through a filter, a drum machine's square-wave metal. */
namespace Synth
{
float glidingSine (float t, float fromHz, float toHz, float glideSeconds)
{
    return std::sin (twoPi * (toHz * t + (fromHz - toHz) * glideSeconds * (1.0f - std::exp (-t / glideSeconds))));
}

/** Six square waves at a drum machine's metallic ratios, under white noise. */
float metal (float t, juce::Random& random)
{
    float sum = 0.0f;
    for (auto hz : { 205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f })
        sum += std::sin (twoPi * hz * t) >= 0.0f ? 1.0f : -1.0f;
    return sum / 6.0f + 0.5f * (random.nextFloat() * 2.0f - 1.0f);
}

/** signalAtTime's samples through a filter, as featuresOf's signal. */
std::function<float (float)> filtered (juce::IIRCoefficients coefficients, std::function<float (float)> signalAtTime)
{
    auto filter = std::make_shared<juce::IIRFilter>();
    filter->setCoefficients (coefficients);
    return [filter, signalAtTime] (float t)
    {
        auto sample = signalAtTime (t);
        filter->processSamples (&sample, 1);
        return sample;
    };
}

std::function<float (float)> hat (float decaySeconds)
{
    auto random = std::make_shared<juce::Random> (3);
    return filtered (juce::IIRCoefficients::makeHighPass (sampleRate, 7000.0),
                     [=] (float t) { return std::exp (-t / decaySeconds) * metal (t, *random); });
}
} // namespace Synth
} // namespace

TEST (SoundClassifier, NamesSyntheticDrumsOfEachGroup)
{
    // The pitch of an analogue-style kick falls quickly from 150 Hz to 50 Hz.
    const auto kick = featuresOf (0.8, [] (float t)
    {
        const auto phase = twoPi * (50.0f * t + 100.0f * (1.0f - std::exp (-t / 0.03f)) * 0.03f);
        return 0.95f * std::exp (-6.0f * t) * std::sin (phase);
    });
    EXPECT_EQ (SoundClassifier::classify (kick), DrumCategory::kick);

    const auto closedHat = featuresOf (0.15, decayingNoise (60.0f, true));
    EXPECT_TRUE (hats.count (SoundClassifier::classify (closedHat)))
        << DrumCategories::identifier (SoundClassifier::classify (closedHat));

    // A crash's wash spreads over the whole spectrum, not only above 5 kHz like a hat's sizzle.
    const auto crash = featuresOf (3.0, decayingNoise (1.5f, false));
    EXPECT_TRUE (cymbals.count (SoundClassifier::classify (crash)))
        << DrumCategories::identifier (SoundClassifier::classify (crash));

    // A snare: a 180 Hz body under a burst of white noise from the wires.
    auto random = std::make_shared<juce::Random> (5);
    const auto snare = featuresOf (0.4, [=] (float t)
    {
        const auto wires = 0.35f * std::exp (-15.0f * t) * (random->nextFloat() * 2.0f - 1.0f);
        return 0.7f * std::exp (-20.0f * t) * std::sin (twoPi * 180.0f * t) + wires;
    });
    EXPECT_TRUE (snares.count (SoundClassifier::classify (snare)))
        << DrumCategories::identifier (SoundClassifier::classify (snare));
}

TEST (SoundClassifier, SeveralHitsInTheFirstSecondAreARecordingNotADrum)
{
    // The kick of NamesSyntheticDrumsOfEachGroup, played four times a second.
    const auto kicks = featuresOf (2.0, [] (float t)
    {
        const auto since = std::fmod (t, 0.25f);
        const auto phase = twoPi * (50.0f * since + 100.0f * (1.0f - std::exp (-since / 0.03f)) * 0.03f);
        return 0.95f * std::exp (-25.0f * since) * std::sin (phase);
    });

    const auto result = SoundClassifier::classifyWithProbability (kicks);
    EXPECT_EQ (result.category, DrumCategory::other) << DrumCategories::identifier (result.category);
    EXPECT_EQ (result.probability, 1.0f);
}

TEST (SoundClassifier, ChoosesOnlyAmongTheAllowedCategories)
{
    const auto closedHat = featuresOf (0.15, decayingNoise (60.0f, true));
    const auto crash = featuresOf (3.0, decayingNoise (1.5f, false));

    // The names allow a choice the sound alone would not make: the nearest allowed one wins.
    EXPECT_TRUE (hats.count (SoundClassifier::classifyAmong (crash, { DrumCategory::hatClosed, DrumCategory::hatOpen, DrumCategory::hatPedal })));
    EXPECT_TRUE (cymbals.count (SoundClassifier::classifyAmong (closedHat, { DrumCategory::crash, DrumCategory::ride })));
    EXPECT_EQ (SoundClassifier::classifyAmong (closedHat, { DrumCategory::kick }), DrumCategory::kick);

    // A long wash between an open and a closed hat is the open one.
    EXPECT_EQ (SoundClassifier::classifyAmong (crash, { DrumCategory::hatClosed, DrumCategory::hatOpen }), DrumCategory::hatOpen);

    // A category the model never names (other) is still the answer when it is the only one allowed.
    EXPECT_EQ (SoundClassifier::classifyAmong (crash, { DrumCategory::other }), DrumCategory::other);
}

TEST (SoundClassifier, NamesDrumMachineSoundsOfEachKind)
{
    auto noise = std::make_shared<juce::Random> (7);
    auto white = [noise] { return noise->nextFloat() * 2.0f - 1.0f; };

    struct Case
    {
        const char* name;
        double seconds;
        std::function<float (float)> signalAtTime;
        DrumCategory expected;
    };

    const std::vector<Case> cases {
        // A long sine tail whose pitch falls from 130 Hz to 50 Hz, saturated.
        { "808 kick", 3.0, [] (float t) { return std::tanh (2.0f * std::exp (-t / 0.8f) * Synth::glidingSine (t, 130.0f, 50.0f, 0.04f)); },
          DrumCategory::kick },
        // A short sine falling from 250 Hz to 55 Hz under a click of noise.
        { "909 kick", 0.6, [=] (float t) { return std::exp (-t / 0.12f) * Synth::glidingSine (t, 250.0f, 55.0f, 0.015f) + (t < 0.003f ? 0.3f * white() : 0.0f); },
          DrumCategory::kick },
        // Two sines of the drum's body under noise high-passed at 1.5 kHz.
        { "noise snare", 0.6, [wires = Synth::filtered (juce::IIRCoefficients::makeHighPass (sampleRate, 1500.0),
                                                         [=] (float t) { return std::exp (-t / 0.15f) * white(); })] (float t)
          {
              const auto body = std::sin (twoPi * 200.0f * t) + 0.6f * std::sin (twoPi * 320.0f * t);
              return 0.5f * std::exp (-t / 0.05f) * body + wires (t);
          }, DrumCategory::snare },
        // Three bursts of noise 10 ms apart and a tail, band-passed around 1.5 kHz.
        { "clap", 0.5, Synth::filtered (juce::IIRCoefficients::makeBandPass (sampleRate, 1400.0, 1.0), [=] (float t)
          {
              auto envelope = t >= 0.03f ? std::exp (-(t - 0.03f) / 0.12f) : 0.0f;
              for (auto start : { 0.0f, 0.01f, 0.02f })
                  envelope += t >= start ? std::exp (-(t - start) / 0.006f) : 0.0f;
              return envelope * white();
          }), DrumCategory::clap },
        { "closed hat", 0.25, Synth::hat (0.04f), DrumCategory::hatClosed },
        { "open hat", 2.0, Synth::hat (0.4f), DrumCategory::hatOpen },
        // A sine falling a little to 130 Hz, longer than a kick's body and higher.
        { "tom", 1.5, [] (float t) { return std::exp (-t / 0.3f) * Synth::glidingSine (t, 210.0f, 130.0f, 0.03f); },
          DrumCategory::tom },
        // A sine sweeping down from 3 kHz to 100 Hz: an effect, not a drum.
        { "zap", 0.4, [] (float t)
          {
              const auto phase = twoPi * (100.0f * t + 2900.0f * 0.05f * (1.0f - std::exp (-t / 0.05f)));
              return std::exp (-t / 0.15f) * std::sin (phase);
          }, DrumCategory::other },
    };

    for (const auto& drum : cases)
    {
        const auto category = SoundClassifier::classify (featuresOf (drum.seconds, drum.signalAtTime));
        EXPECT_EQ (category, drum.expected) << drum.name << " taken for " << DrumCategories::identifier (category);
    }
}

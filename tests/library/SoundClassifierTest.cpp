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

#include "loading/HitLoudness.h"
#include "loading/LevelTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

TEST (LevelMatch, KeepsTheMixEngineersOrder)
{
    // The kick leads, the snare's backbeat is next, and nothing outranks the snare except the
    // kick; every target stays within 20 dB of the kick's, so no role is trimmed out of hearing.
    const auto kick = LevelTargets::targetDb (DrumCategory::kick);
    const auto snare = LevelTargets::targetDb (DrumCategory::snare);

    EXPECT_EQ (kick, LevelTargets::kickDb);

    for (const auto category : DrumCategories::all)
    {
        const auto target = LevelTargets::targetDb (category);
        EXPECT_TRUE (std::isfinite (target)) << DrumCategories::identifier (category);
        EXPECT_LE (target, kick) << DrumCategories::identifier (category);
        EXPECT_GE (target, kick - 20.0f) << DrumCategories::identifier (category);

        if (category != DrumCategory::kick && category != DrumCategory::snare)
        {
            EXPECT_LT (target, snare) << DrumCategories::identifier (category);
        }
    }

    EXPECT_LT (LevelTargets::targetDb (DrumCategory::hatClosed), LevelTargets::targetDb (DrumCategory::tom));
}

TEST (LevelMatch, TrimsTowardTheTargetWithinBounds)
{
    struct Case
    {
        float measuredDb;
        float trimDb;
    };

    const auto kick = LevelTargets::kickDb;
    const Case cases[] = {
        { kick, 0.0f },
        { kick - 8.0f, 8.0f },    // a quiet kick is raised
        { kick + 5.0f, -5.0f },   // a loud one lowered
        { kick - 30.0f, 30.0f },
        { kick + 30.0f, -30.0f },
        { kick - 36.0f, 36.0f },
        { kick - 90.0f, 36.0f },  // clamped
        { kick + 50.0f, -36.0f },
    };

    for (const auto& c : cases)
    {
        const auto trim = LevelTargets::trimDb (DrumCategory::kick, c.measuredDb);
        ASSERT_TRUE (trim.has_value()) << c.measuredDb;
        EXPECT_FLOAT_EQ (*trim, c.trimDb) << c.measuredDb;
    }

    const auto hat = LevelTargets::trimDb (DrumCategory::hatClosed, -20.0f);
    ASSERT_TRUE (hat.has_value());
    EXPECT_FLOAT_EQ (*hat, LevelTargets::targetDb (DrumCategory::hatClosed) + 20.0f);
}

TEST (LevelMatch, GivesNoTrimForAnUnknownRoleOrLevel)
{
    EXPECT_FALSE (LevelTargets::trimDb (std::nullopt, -20.0f).has_value());
    EXPECT_FALSE (LevelTargets::trimDb (DrumCategory::snare, std::nullopt).has_value());
    EXPECT_FALSE (LevelTargets::trimDb (std::nullopt, std::nullopt).has_value());
    EXPECT_FALSE (LevelTargets::trimDb (DrumCategory::snare, std::numeric_limits<float>::quiet_NaN()).has_value());
    EXPECT_FALSE (LevelTargets::trimDb (DrumCategory::snare, std::numeric_limits<float>::infinity()).has_value());
}

TEST (LevelMatch, TrimmedHitsMeasureAtTheirTargets)
{
    // A quiet kick-like thump and a loud hat-like hiss, as they come off disk: once each is
    // trimmed, the measure finds it at its role's target.
    const auto rate = 44100.0;
    const auto frames = juce::roundToInt (0.4 * rate);
    juce::AudioBuffer<float> kick (1, frames), hat (2, frames);
    juce::Random noise (7);

    for (int i = 0; i < frames; ++i)
    {
        const auto t = i / rate;
        kick.setSample (0, i, static_cast<float> (0.05 * std::exp (-10.0 * t) * std::sin (juce::MathConstants<double>::twoPi * 60.0 * t)));

        for (int channel = 0; channel < 2; ++channel)
            hat.setSample (channel, i, static_cast<float> (0.9 * std::exp (-30.0 * t) * (noise.nextDouble() * 2.0 - 1.0)));
    }

    for (auto [buffer, category] : { std::pair { &kick, DrumCategory::kick }, std::pair { &hat, DrumCategory::hatClosed } })
    {
        const auto trim = LevelTargets::trimDb (category, HitLoudness::peakShortTermDb (*buffer, rate));
        ASSERT_TRUE (trim.has_value()) << DrumCategories::identifier (category);
        EXPECT_NE (*trim, 0.0f);

        buffer->applyGain (juce::Decibels::decibelsToGain (*trim));
        const auto trimmed = HitLoudness::peakShortTermDb (*buffer, rate);
        ASSERT_TRUE (trimmed.has_value());
        EXPECT_NEAR (*trimmed, LevelTargets::targetDb (category), 0.01f) << DrumCategories::identifier (category);
    }
}

TEST (LevelMatch, ALongElectronicKickSitsWithAShortAcousticOneByBothMeasures)
{
    // The 808-style kick: a sine gliding from 150 Hz down to 48 Hz (time constant 30 ms) after
    // a 2 ms rise, dying away with a time constant of 1.2 s over three seconds: its energy
    // hardly falls within the first 400 ms. The acoustic-like kick: a 60 Hz body gliding from
    // 110 Hz, gone within about 100 ms (time constant 40 ms), under a 5 ms noise click. Each as
    // it might come off disk, at its own level.
    const auto rate = 44100.0;
    juce::Random noise (11);

    const auto render = [rate] (double seconds, const std::function<double (double)>& sample)
    {
        juce::AudioBuffer<float> buffer (1, juce::roundToInt (seconds * rate));

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, static_cast<float> (sample (i / rate)));

        return buffer;
    };

    const auto gliding = [] (double t, double fromHz, double toHz, double glideSeconds)
    {
        // The phase of a frequency toHz + (fromHz - toHz) e^(-t / glide), integrated.
        return juce::MathConstants<double>::twoPi * (toHz * t + (fromHz - toHz) * glideSeconds * (1.0 - std::exp (-t / glideSeconds)));
    };

    auto electronic = render (3.0, [&] (double t)
    { return 0.3 * juce::jmin (1.0, t / 0.002) * std::exp (-t / 1.2) * std::sin (gliding (t, 150.0, 48.0, 0.03)); });
    auto acoustic = render (0.5, [&] (double t)
    {
        const auto click = t < 0.005 ? 0.3 * (noise.nextDouble() * 2.0 - 1.0) : 0.0;
        return 0.8 * std::exp (-t / 0.04) * std::sin (gliding (t, 110.0, 60.0, 0.02)) + click;
    });

    for (auto* kick : { &electronic, &acoustic })
    {
        const auto trim = LevelTargets::trimDb (DrumCategory::kick, HitLoudness::matchingLevelDb (*kick, rate));
        ASSERT_TRUE (trim.has_value());
        kick->applyGain (juce::Decibels::decibelsToGain (*trim));
    }

    // Matched by the 100 ms measure alone, the long kick would read more than 4 dB above the
    // short one over 400 ms; the matching level splits that between the two measures.
    const auto electronicShort = HitLoudness::peakShortTermDb (electronic, rate);
    const auto acousticShort = HitLoudness::peakShortTermDb (acoustic, rate);
    const auto electronicMomentary = HitLoudness::peakMomentaryDb (electronic, rate);
    const auto acousticMomentary = HitLoudness::peakMomentaryDb (acoustic, rate);
    ASSERT_TRUE (electronicShort && acousticShort && electronicMomentary && acousticMomentary);

    EXPECT_GT (*electronicShort - *electronicMomentary, 0.0f);
    EXPECT_LT (*electronicShort - *electronicMomentary, 3.0f) << "the long kick holds its level past 100 ms";
    EXPECT_GT (*acousticShort - *acousticMomentary, 5.0f) << "the short kick is over within 100 ms";

    EXPECT_NEAR (*electronicShort, *acousticShort, 3.1f);
    EXPECT_NEAR (*electronicMomentary, *acousticMomentary, 3.1f);
    EXPECT_LE (juce::jmax (*electronicShort, *acousticShort), LevelTargets::targetDb (DrumCategory::kick) + 0.01f);
}

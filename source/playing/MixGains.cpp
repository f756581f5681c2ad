/*
 * Turns each pad's level, trim, pan, mute and solo into a left and right gain pair. Pan is
 * constant-power, scaled so the centre is unity on both sides.
 */
#include "MixGains.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

MixGains::Stereo MixGains::panGains (float pan)
{
    // cos (π / 4) * sqrt 2 rounds to 0.99999994f: the centre is set, not computed.
    if (pan == 0.0f)
        return {};

    // Pan from -1 to 1 maps to an angle from 0 to π/2. At pan -1 the gains are sqrt 2 and 0. At
    // pan 0.5 (angle 3π/8) they are about 0.541 and 1.307.
    const auto angle = (static_cast<double> (juce::jlimit (-1.0f, 1.0f, pan)) + 1.0) * juce::MathConstants<double>::pi / 4.0;
    return { static_cast<float> (juce::MathConstants<double>::sqrt2 * std::cos (angle)),
             static_cast<float> (juce::MathConstants<double>::sqrt2 * std::sin (angle)) };
}

std::array<MixGains::Stereo, MixGains::numPads> MixGains::compute (const std::array<PadMix, numPads>& mixes,
                                                                 const std::array<float, numPads>& trimsDb)
{
    // While any pad is soloed, every pad that is not soloed is silent.
    const auto anySolo = std::any_of (mixes.begin(), mixes.end(), [] (const PadMix& mix) { return mix.solo; });
    std::array<Stereo, numPads> gains;

    for (size_t pad = 0; pad < mixes.size(); ++pad)
    {
        const auto& mix = mixes[pad];

        if (mix.levelOff || mix.mute || (anySolo && ! mix.solo))
        {
            gains[pad] = { 0.0f, 0.0f };
            continue;
        }

        const auto levelDb = mix.levelDb + trimsDb[pad];
        // 0 dB is set to exactly 1. Levels at or below -1000 dB give silence.
        const auto level = levelDb == 0.0f ? 1.0f : juce::Decibels::decibelsToGain (levelDb, -1000.0f);
        const auto pan = panGains (mix.pan);
        gains[pad] = { level * pan.left, level * pan.right };
    }

    return gains;
}

#include "HitLoudness.h"

#include "KWeightingFilter.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double loudnessOffsetDb = -0.691;
} // namespace

std::optional<float> HitLoudness::peakShortTermDb (const juce::AudioBuffer<float>& hit, double sampleRate)
{
    return peakOverWindow (hit, sampleRate, shortTermSeconds);
}

std::optional<float> HitLoudness::peakMomentaryDb (const juce::AudioBuffer<float>& hit, double sampleRate)
{
    return peakOverWindow (hit, sampleRate, momentarySeconds);
}

std::optional<float> HitLoudness::peakOverWindow (const juce::AudioBuffer<float>& hit, double sampleRate,
                                                  double windowSeconds)
{
    // Written as negated comparisons so that a NaN rate is refused too.
    if (! (sampleRate >= KWeightingFilter::minimumSampleRate) || ! std::isfinite (sampleRate))
        return {};

    const auto numChannels = hit.getNumChannels();
    const auto frames = hit.getNumSamples();

    if (numChannels <= 0 || ! (static_cast<double> (frames) >= minimumSeconds * sampleRate))
        return {};

    // A long silent tail would leave the filters' state decaying into denormals, at a hundred
    // times the cost of each sample after it.
    const juce::ScopedNoDenormals noDenormals;

    const auto windowFrames = juce::jmax (1, juce::roundToInt (windowSeconds * sampleRate));
    const auto* left = hit.getReadPointer (0);
    const auto* right = hit.getReadPointer (numChannels > 1 ? 1 : 0);
    const auto leftWeight = numChannels > 1 ? 1.0 : 2.0; // a mono hit plays on both sides
    const auto rightWeight = numChannels > 1 ? 1.0 : 0.0;

    KWeightingFilter leftFilter (sampleRate), rightFilter (sampleRate);
    std::vector<double> energies (static_cast<size_t> (windowFrames), 0.0);
    double windowSum = 0.0;
    double loudest = 0.0;
    int slot = 0;

    // One window of silence after the hit lets the filters ring out, and puts a hit shorter
    // than the window into a whole window.
    const auto totalFrames = static_cast<juce::int64> (frames) + windowFrames;

    for (juce::int64 i = 0; i < totalFrames; ++i)
    {
        const auto inHit = i < frames;
        const auto l = leftFilter.processSample (inHit ? static_cast<double> (left[i]) : 0.0);
        const auto r = rightFilter.processSample (inHit && rightWeight > 0.0 ? static_cast<double> (right[i]) : 0.0);
        const auto energy = leftWeight * l * l + rightWeight * r * r;

        windowSum += energy - energies[static_cast<size_t> (slot)];
        energies[static_cast<size_t> (slot)] = energy;

        if (++slot == windowFrames)
        {
            // Adding and taking away each frame leaves rounding behind, which a loud attack
            // would keep in the sum of the quiet windows after it: once a window the sum
            // starts again from the frames it holds.
            slot = 0;
            windowSum = 0.0;

            for (auto e : energies)
                windowSum += e;
        }

        // Before the first window fills, the sum holds a subset of that window's frames: never more.
        loudest = juce::jmax (loudest, windowSum);
    }

    // A NaN or infinite sample leaves the filters' state NaN to the end, and so the last sum.
    if (! std::isfinite (windowSum) || ! std::isfinite (loudest) || loudest <= 0.0)
        return {};

    const auto db = loudnessOffsetDb + 10.0 * std::log10 (loudest / windowFrames);

    if (! (db >= gateDb))
        return {};

    return static_cast<float> (db);
}

#include "HitLoudness.h"

#include "KWeightingFilter.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double loudnessOffsetDb = -0.691;

/** The highest sum of a window's frame energies, as the frames slide through it. */
class SlidingWindowPeak
{
public:
    explicit SlidingWindowPeak (int frames) : energies (static_cast<size_t> (frames), 0.0) {}

    void add (double energy)
    {
        sum += energy - energies[slot];
        energies[slot] = energy;

        if (++slot == energies.size())
        {
            // Adding and taking away each frame leaves rounding behind, which a loud attack
            // would keep in the sum of the quiet windows after it: once a window the sum
            // starts again from the frames it holds.
            slot = 0;
            sum = 0.0;

            for (auto e : energies)
                sum += e;
        }

        // Before the first window fills, the sum holds a subset of that window's frames: never more.
        loudest = juce::jmax (loudest, sum);
    }

    /** On BS.1770's scale; nothing below the gate, or when a non-finite sample has left the
        filters' state NaN to the end, and so the last sum. */
    std::optional<float> loudestDb() const
    {
        if (! std::isfinite (sum) || ! std::isfinite (loudest) || loudest <= 0.0)
            return {};

        const auto db = loudnessOffsetDb + 10.0 * std::log10 (loudest / static_cast<double> (energies.size()));

        if (! (db >= HitLoudness::gateDb))
            return {};

        return static_cast<float> (db);
    }

private:
    std::vector<double> energies;
    size_t slot = 0;
    double sum = 0.0;
    double loudest = 0.0;
};
} // namespace

std::optional<float> HitLoudness::peakShortTermDb (const juce::AudioBuffer<float>& hit, double sampleRate)
{
    return measure (hit, sampleRate, true, false).shortTermDb;
}

std::optional<float> HitLoudness::peakMomentaryDb (const juce::AudioBuffer<float>& hit, double sampleRate)
{
    return measure (hit, sampleRate, false, true).momentaryDb;
}

std::optional<float> HitLoudness::matchingLevelDb (const juce::AudioBuffer<float>& hit, double sampleRate)
{
    const auto peaks = measure (hit, sampleRate, true, true);

    if (! peaks.shortTermDb.has_value())
        return {};

    if (! peaks.momentaryDb.has_value())
        return peaks.shortTermDb;

    return juce::jmax (*peaks.shortTermDb, *peaks.momentaryDb + momentaryAllowanceDb);
}

HitLoudness::Peaks HitLoudness::measure (const juce::AudioBuffer<float>& hit, double sampleRate, bool withShortTerm,
                                         bool withMomentary)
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

    const auto framesOf = [sampleRate] (double seconds) { return juce::jmax (1, juce::roundToInt (seconds * sampleRate)); };
    const auto* left = hit.getReadPointer (0);
    const auto* right = hit.getReadPointer (numChannels > 1 ? 1 : 0);
    const auto leftWeight = numChannels > 1 ? 1.0 : 2.0; // a mono hit plays on both sides
    const auto rightWeight = numChannels > 1 ? 1.0 : 0.0;

    KWeightingFilter leftFilter (sampleRate), rightFilter (sampleRate);
    std::optional<SlidingWindowPeak> shortTerm, momentary;

    if (withShortTerm)
        shortTerm.emplace (framesOf (shortTermSeconds));

    if (withMomentary)
        momentary.emplace (framesOf (momentarySeconds));

    // One window of silence after the hit lets the filters ring out, and puts a hit shorter
    // than the window into a whole window; more silence never raises a window's peak.
    const auto longestWindow = framesOf (withMomentary ? momentarySeconds : shortTermSeconds);
    const auto totalFrames = static_cast<juce::int64> (frames) + longestWindow;

    for (juce::int64 i = 0; i < totalFrames; ++i)
    {
        const auto inHit = i < frames;
        const auto l = leftFilter.processSample (inHit ? static_cast<double> (left[i]) : 0.0);
        const auto r = rightFilter.processSample (inHit && rightWeight > 0.0 ? static_cast<double> (right[i]) : 0.0);
        const auto energy = leftWeight * l * l + rightWeight * r * r;

        if (shortTerm.has_value())
            shortTerm->add (energy);

        if (momentary.has_value())
            momentary->add (energy);
    }

    Peaks peaks;

    if (shortTerm.has_value())
        peaks.shortTermDb = shortTerm->loudestDb();

    if (momentary.has_value())
        peaks.momentaryDb = momentary->loudestDb();

    return peaks;
}

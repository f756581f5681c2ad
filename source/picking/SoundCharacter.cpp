#include "SoundCharacter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// A category of only a few analysed files has no spread worth dividing by: each value then
// keeps its library-wide scale, as toNormalisedVector gives it.
constexpr int fewestForSpread = 4;
// toNormalisedVector's unit is a typical spread over many drum sounds: a category whose files
// barely differ in a value is not divided by almost nothing, and one odd file's value counts
// at most a few spreads, or a single feature would decide the whole character.
constexpr float smallestSpread = 0.3f;
constexpr float largestDeviation = 3.0f;
} // namespace

SoundCharacter::SoundCharacter (const juce::StringArray& files, const SampleCatalogue& catalogue,
                                const RecordingTraits::Lookup& traitsOf)
{
    const auto withTraits = static_cast<bool> (traitsOf);
    const auto numValues = static_cast<size_t> (SoundFeatures::numValues) + (withTraits ? numTraitValues : 0);
    std::array<std::vector<std::pair<juce::String, std::vector<float>>>, DrumCategories::count> byCategory;

    for (const auto& path : files)
    {
        const auto known = catalogue.find (path);

        if (! (known.has_value() && known->features.has_value()))
            continue;

        const auto sound = known->features->toNormalisedVector();
        std::vector<float> values (sound.begin(), sound.end());

        if (withTraits)
        {
            // Unknown traits read as the commonest format and a quiet floor.
            const auto* traits = traitsOf (path);
            values.push_back (traits != nullptr ? static_cast<float> (std::log2 (traits->sampleRate / 44100.0)) : 0.0f);
            values.push_back (traits != nullptr ? static_cast<float> (traits->bitsPerSample) / 8.0f : 2.0f);
            values.push_back (traits != nullptr ? static_cast<float> (std::min (traits->numChannels, 2)) : 1.0f);
            // Below the floor of 16 bits, silence is silence however deep.
            values.push_back (traits != nullptr ? std::max (-96.0f, traits->noiseFloorDb) / 20.0f : -4.8f);
        }

        byCategory[static_cast<size_t> (known->category)].emplace_back (path, std::move (values));
    }

    for (size_t category = 0; category < byCategory.size(); ++category)
    {
        auto& members = byCategory[category];

        if (members.empty())
            continue;

        std::vector<double> mean (numValues, 0.0), variance (numValues, 0.0);

        for (const auto& [path, values] : members)
            for (size_t v = 0; v < numValues; ++v)
                mean[v] += values[v];

        for (auto& m : mean)
            m /= static_cast<double> (members.size());

        for (const auto& [path, values] : members)
            for (size_t v = 0; v < numValues; ++v)
                variance[v] += (values[v] - mean[v]) * (values[v] - mean[v]);

        const auto spreadKnown = members.size() >= fewestForSpread;

        for (auto& [path, values] : members)
        {
            Vector standardised (numValues);

            for (size_t v = 0; v < numValues; ++v)
            {
                const auto spread = spreadKnown ? std::sqrt (variance[v] / static_cast<double> (members.size())) : 1.0;
                const auto deviation = (values[v] - mean[v]) / std::max (spread, static_cast<double> (smallestSpread));
                standardised[v] = static_cast<float> (juce::jlimit (-static_cast<double> (largestDeviation), static_cast<double> (largestDeviation), deviation));
            }

            categories.emplace (path, static_cast<DrumCategory> (category));
            characters.emplace (std::move (path), std::move (standardised));
        }
    }
}

const SoundCharacter::Vector* SoundCharacter::of (const juce::String& path) const
{
    const auto found = characters.find (path);
    return found == characters.end() ? nullptr : &found->second;
}

std::optional<DrumCategory> SoundCharacter::categoryOf (const juce::String& path) const
{
    const auto found = categories.find (path);
    return found == categories.end() ? std::nullopt : std::optional<DrumCategory> (found->second);
}

SoundCharacter::Vector SoundCharacter::meanOf (const juce::StringArray& files) const
{
    Vector mean;
    int count = 0;

    for (const auto& path : files)
    {
        if (const auto* character = of (path))
        {
            if (mean.empty())
                mean.assign (character->size(), 0.0f);

            for (size_t v = 0; v < mean.size(); ++v)
                mean[v] += (*character)[v];

            ++count;
        }
    }

    for (auto& m : mean)
        m /= static_cast<float> (count);

    return mean;
}

float SoundCharacter::distanceSquared (const Vector& a, const Vector& b)
{
    float sum = 0.0f;

    for (size_t v = 0; v < std::min (a.size(), b.size()); ++v)
        sum += (a[v] - b[v]) * (a[v] - b[v]);

    return sum;
}

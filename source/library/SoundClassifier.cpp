#include "SoundClassifier.h"

#include "SoundClassifierModel.h"

#include <algorithm>
#include <cmath>
#include <optional>

DrumCategory SoundClassifier::classify (const SoundFeatures& features)
{
    return classifyWithProbability (features).category;
}

namespace
{
std::array<float, SoundClassifierModel::numClasses> scoresOf (const SoundFeatures& features)
{
    using namespace SoundClassifierModel;
    static_assert (numFeatures == SoundFeatures::numValues, "the model was fitted on another layout");

    // Held within the range the fit saw, as the fit did: a sound unlike any in the kits must
    // not push the scores without bound.
    auto input = features.toNormalisedVector();
    for (auto& value : input)
        value = juce::jlimit (-inputLimit, inputLimit, value);

    std::array<float, numClasses> scores {};

    for (size_t c = 0; c < scores.size(); ++c)
    {
        auto score = biases[c];

        for (size_t i = 0; i < input.size(); ++i)
            score += weights[c][i] * input[i];

        scores[c] = score;
    }

    return scores;
}

/** The kinds of drum a listener tells apart first; calling a hat's playing wrong is a smaller
    mistake than calling it a cymbal. */
int groupOf (DrumCategory category)
{
    switch (category)
    {
        case DrumCategory::kick:      return 0;
        case DrumCategory::snare:
        case DrumCategory::clap:
        case DrumCategory::rim:       return 1;
        case DrumCategory::hatClosed:
        case DrumCategory::hatOpen:
        case DrumCategory::hatPedal:  return 2;
        case DrumCategory::tom:       return 3;
        case DrumCategory::crash:
        case DrumCategory::ride:
        case DrumCategory::cymbal:    return 4;
        case DrumCategory::perc:      return 5;
        case DrumCategory::other:     break;
    }

    return 6;
}
} // namespace

SoundClassifier::Result SoundClassifier::classifyWithProbability (const SoundFeatures& features)
{
    using SoundClassifierModel::classes;

    if (features.hitCount >= minHitsOfRecording)
        return { DrumCategory::other, 1.0f };

    const auto scores = scoresOf (features);
    const auto highest = *std::max_element (scores.begin(), scores.end());

    // Softmax, shifted by the highest score so the exponentials cannot overflow.
    std::array<float, SoundClassifierModel::numClasses> probabilities {};
    std::array<float, 7> groupTotals {};
    float total = 0.0f;

    for (size_t c = 0; c < scores.size(); ++c)
    {
        probabilities[c] = std::exp (scores[c] - highest);
        groupTotals[static_cast<size_t> (groupOf (classes[c]))] += probabilities[c];
        total += probabilities[c];
    }

    // The group the model believes most in total, then its likeliest category: three kinds of
    // hat sharing the belief must not lose to one kind of cymbal.
    const auto group = static_cast<int> (std::max_element (groupTotals.begin(), groupTotals.end()) - groupTotals.begin());
    std::optional<size_t> best;

    for (size_t c = 0; c < scores.size(); ++c)
        if (groupOf (classes[c]) == group && (! best.has_value() || probabilities[c] > probabilities[*best]))
            best = c;

    return { classes[*best], probabilities[*best] / total };
}

DrumCategory SoundClassifier::classifyAmong (const SoundFeatures& features, const DrumCategorySet& allowed)
{
    jassert (! allowed.isEmpty());
    const auto scores = scoresOf (features);
    std::optional<size_t> best;

    for (size_t c = 0; c < scores.size(); ++c)
        if (allowed.contains (SoundClassifierModel::classes[c]) && (! best.has_value() || scores[c] > scores[*best]))
            best = c;

    if (best.has_value())
        return SoundClassifierModel::classes[*best];

    for (auto category : DrumCategories::all)
        if (allowed.contains (category))
            return category;

    return DrumCategory::other;
}

float SoundClassifier::beliefAmong (const SoundFeatures& features, const DrumCategorySet& allowed, DrumCategory category)
{
    const auto scores = scoresOf (features);
    std::optional<float> highest;

    for (size_t c = 0; c < scores.size(); ++c)
        if (allowed.contains (SoundClassifierModel::classes[c]))
            highest = juce::jmax (highest.value_or (scores[c]), scores[c]);

    if (! highest.has_value())
        return 0.0f;

    // A softmax over the allowed categories alone.
    float total = 0.0f, ofCategory = 0.0f;

    for (size_t c = 0; c < scores.size(); ++c)
    {
        if (! allowed.contains (SoundClassifierModel::classes[c]))
            continue;

        const auto p = std::exp (scores[c] - *highest);
        total += p;
        ofCategory += SoundClassifierModel::classes[c] == category ? p : 0.0f;
    }

    return ofCategory / total;
}

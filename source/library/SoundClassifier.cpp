#include "SoundClassifier.h"

#include "SoundClassifierModel.h"

#include <cmath>

DrumCategory SoundClassifier::classify (const SoundFeatures& features)
{
    return classifyWithProbability (features).category;
}

SoundClassifier::Result SoundClassifier::classifyWithProbability (const SoundFeatures& features)
{
    using namespace SoundClassifierModel;
    static_assert (numFeatures == SoundFeatures::numValues, "the model was fitted on another layout");

    if (features.hitCount >= minHitsOfRecording)
        return { DrumCategory::other, 1.0f };

    const auto input = features.toNormalisedVector();
    std::array<float, numClasses> scores {};

    for (size_t c = 0; c < scores.size(); ++c)
    {
        auto score = biases[c];

        for (size_t i = 0; i < input.size(); ++i)
            score += weights[c][i] * input[i];

        scores[c] = score;
    }

    size_t best = 0;
    for (size_t c = 1; c < scores.size(); ++c)
        if (scores[c] > scores[best])
            best = c;

    // Softmax, shifted by the best score so the exponentials cannot overflow.
    float total = 0.0f;
    for (auto score : scores)
        total += std::exp (score - scores[best]);

    return { classes[best], 1.0f / total };
}

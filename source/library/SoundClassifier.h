#pragma once

#include "DrumCategory.h"
#include "SoundFeatures.h"

/** Names the kind of drum a sound is from its features, for files whose names say nothing.

    A multinomial logistic regression over the normalised features, fitted offline on labelled
    drum kits by scripts/fit-sound-classifier.py (the constants are in SoundClassifierModel.h).
    It names drums only (kick to cymbal), never perc or other: those sounds vary too much for
    these features, and come from names and folders instead. Deterministic and cheap: a few
    hundred multiplications.

        auto features = SoundFeatures::analyse (file, formats);
        if (features) category = SoundClassifier::classify (*features); */
class SoundClassifier
{
public:
    struct Result
    {
        DrumCategory category;
        float probability; // the model's belief in category, 0..1
    };

    static DrumCategory classify (const SoundFeatures&);
    static Result classifyWithProbability (const SoundFeatures&);
};

#pragma once

#include "values/DrumCategory.h"
#include "SoundFeatures.h"

/** Names the kind of drum a sound is from its features, for files whose names say nothing.

    A multinomial logistic regression over the normalised features, fitted offline on labelled
    acoustic and electronic drum kits by scripts/fit-sound-classifier.py (the constants are in
    SoundClassifierModel.h). It names drums, perc and the short effects of drum machines (zaps,
    blips: other): first the group (kick; snare, clap and rim; hats; toms; cymbals; perc;
    other) it believes most in total, then that group's likeliest category. A sound with several
    strong attacks in its first second is a recording of playing (a loop, a fill, a roll of
    separate hits), not a one-shot: other, by rule. Other one-shots (tonal hits, ambiences) vary
    too much for these features, and come from names and folders. Deterministic and cheap: a few
    hundred multiplications.

        auto features = SoundFeatures::analyse (file, formats);
        if (features) category = SoundClassifier::classify (*features); */
class SoundClassifier
{
public:
    struct Result
    {
        DrumCategory category;
        float probability; // the model's belief in category, 0..1; 1 for a recording of playing
    };

    /** Attacks in the first second from which a sound is taken for a recording of playing: a
        one-shot has one, a flam or a double stroke two. */
    static constexpr float minHitsOfRecording = 3.0f;

    static DrumCategory classify (const SoundFeatures&);
    static Result classifyWithProbability (const SoundFeatures&);

    /** The category the model believes most among allowed ones, for a sound whose names leave
        a choice open (a hi-hat without its playing): the first allowed one when the model
        names none of them. allowed must not be empty. */
    static DrumCategory classifyAmong (const SoundFeatures&, const DrumCategorySet& allowed);

    /** The model's belief, 0..1, that the sound is category rather than another of allowed
        (which holds category): how sure classifyAmong's choice is. */
    static float beliefAmong (const SoundFeatures&, const DrumCategorySet& allowed, DrumCategory category);
};

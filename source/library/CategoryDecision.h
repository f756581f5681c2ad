#pragma once

#include "NameCategoriser.h"
#include "SoundFeatures.h"

#include <optional>

/** Joins what a file's names say with what its sound says into the file's one category: the
    names decide where they are sure; where they leave a choice open ("Crash Ride", a hi-hat
    without its playing) the sound chooses among what they allow; where they say nothing the
    sound decides alone, and a file neither places is other. A silent sound is other, whatever
    the names say. A category the sound chose is of source audio. */
class CategoryDecision
{
public:
    struct Result
    {
        DrumCategory category;
        CategorySource source;
    };

    /** Whether decide() would choose by the sound: false when the names are sure. Even then
        a sound found silent overrules them. */
    static bool needsSound (const std::optional<NameCategoriser::Decision>& byName);

    /** sound: the analysed sound, nullopt when the file cannot be decoded. */
    static Result decide (const std::optional<NameCategoriser::Decision>& byName,
                          const std::optional<SoundFeatures>& sound);
};

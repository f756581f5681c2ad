/*
 * Turns a name decision and an optional sound analysis into one category; needsSound tells callers
 * whether analysing the sound could matter.
 */
#include "CategoryDecision.h"

#include "SoundClassifier.h"

bool CategoryDecision::needsSound (const std::optional<NameCategoriser::Decision>& byName)
{
    return ! byName.has_value() || ! byName->leftOpen.isEmpty();
}

CategoryDecision::Result CategoryDecision::decide (const std::optional<NameCategoriser::Decision>& byName,
                                                   const std::optional<SoundFeatures>& sound)
{
    // Whatever the names promise, a silent file holds no drum.
    if (sound.has_value() && sound->silent)
        return { DrumCategory::other, CategorySource::audio };

    // Sure names win; names that leave a choice open still win when the file could not be decoded.
    if (byName.has_value() && (byName->leftOpen.isEmpty() || ! sound.has_value()))
        return { byName->category, byName->source };

    // For example, names leaving crash or ride open let the sound pick only between those two.
    if (byName.has_value())
        return { SoundClassifier::classifyAmong (*sound, byName->leftOpen), CategorySource::audio };

    if (sound.has_value())
        return { SoundClassifier::classify (*sound), CategorySource::audio };

    return { DrumCategory::other, CategorySource::audio };
}

#pragma once

#include "library/SoundFeatures.h"

#include <optional>

/** A sample's sound, analysed for the files the sample index does not know yet. */
class SoundJudgement
{
public:
    /** Safe to call from several threads at once. Nullopt for a file that cannot be decoded. */
    static std::optional<SoundFeatures> analyse (const juce::File& file);
};

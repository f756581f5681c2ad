#pragma once

#include "library/DrumCategory.h"

/** The category a sample's sound gives, for files whose names decide nothing. */
class SoundJudgement
{
public:
    /** Safe to call from several threads at once. A file that cannot be decoded is other. */
    static DrumCategory categorise (const juce::File& file);
};

#pragma once

#include "library/SampleCatalogue.h"

#include <deque>
#include <functional>
#include <vector>

/** Finds, for one pad at a time, the candidate file that sounds nearest to the pad's current
    file (SoundFeatures::distance). Each pad remembers the last files it moved away from, so
    asking again and again walks on through close neighbours instead of bouncing between two. */
class SimilarSoundFinder
{
public:
    /** How many of a pad's earlier files are passed over. */
    static constexpr size_t rememberedFiles = 8;

    explicit SimilarSoundFinder (int numPads);

    /** The nearest analysed candidate to currentPath that is not currentPath, not excluded and
        not among the pad's remembered files; when only remembered files are left, the one left
        longest ago. Empty when the current file's sound is unknown or nothing qualifies. The
        caller loads the result; the pad then remembers currentPath. */
    juce::String findNext (int padIndex, const juce::String& currentPath,
                           const juce::StringArray& candidates, const SampleCatalogue& catalogue,
                           const std::function<bool (const juce::String&)>& isExcluded);

    /** The pad moved for another reason (a new pick): its walk starts afresh. */
    void forget (int padIndex);

private:
    std::vector<std::deque<juce::String>> leftBehind;
};

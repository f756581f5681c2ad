/*
 * Keeps, per pad, a deque of up to eight files it moved away from, oldest at the front. Each
 * request scans every candidate once: unanalysed, excluded and current files are skipped,
 * remembered ones only compete for the earliest-left place, and the rest compete on feature
 * distance to the current file. The nearest fresh file wins, else the longest-left remembered one.
 * Only when a file is returned does the current path move to the back of the history.
 */
#include "SimilarSoundFinder.h"

#include <algorithm>
#include <limits>

// padIndex must be below numPads, since it indexes leftBehind directly.
SimilarSoundFinder::SimilarSoundFinder (int numPads) : leftBehind (static_cast<size_t> (numPads)) {}

juce::String SimilarSoundFinder::findNext (int padIndex, const juce::String& currentPath,
                                           const juce::StringArray& candidates, const SampleCatalogue& catalogue,
                                           const std::function<bool (const juce::String&)>& isExcluded)
{
    const auto current = catalogue.find (currentPath);

    if (! current.has_value() || ! current->features.has_value())
        return {};

    auto& history = leftBehind[static_cast<size_t> (padIndex)];
    juce::String nearestFresh, longestLeft;
    auto freshDistance = std::numeric_limits<float>::max();
    // Starting at history.size(), which no real rank reaches, any remembered candidate replaces
    // it.
    auto longestLeftRank = history.size();

    for (const auto& path : candidates)
    {
        if (path == currentPath || isExcluded (path))
            continue;

        const auto known = catalogue.find (path);

        if (! known.has_value() || ! known->features.has_value())
            continue;

        // A file left recently only comes back once nothing fresh is left, the longest-left
        // first, so a small pool cycles rather than bounces.
        if (const auto left = std::find (history.begin(), history.end(), path); left != history.end())
        {
            const auto rank = static_cast<size_t> (left - history.begin());

            // Rank 0 is the front, the file left longest ago; with history [a, b, c], candidates c
            // then a end with a.
            if (rank < longestLeftRank)
            {
                longestLeftRank = rank;
                longestLeft = path;
            }

            continue;
        }

        const auto distance = SoundFeatures::distance (*current->features, *known->features);

        if (distance < freshDistance)
        {
            freshDistance = distance;
            nearestFresh = path;
        }
    }

    const auto next = nearestFresh.isNotEmpty() ? nearestFresh : longestLeft;

    if (next.isNotEmpty())
    {
        // Removing the path first keeps each file once in the history, at its latest position.
        history.erase (std::remove (history.begin(), history.end(), currentPath), history.end());
        history.push_back (currentPath);

        // With eight files remembered, a ninth push drops the front file, which can then be chosen
        // as fresh again.
        while (history.size() > rememberedFiles)
            history.pop_front();
    }

    return next;
}

void SimilarSoundFinder::forget (int padIndex)
{
    leftBehind[static_cast<size_t> (padIndex)].clear();
}

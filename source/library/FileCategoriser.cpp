/*
 * Runs the name categoriser when enabled, and calls the sound analysis only when CategoryDecision
 * says the names leave the category open.
 */
#include "FileCategoriser.h"

FileCategoriser::FileCategoriser (SoundAnalysis analyse, bool shouldUseNames)
    : analyseSound (std::move (analyse)), useNames (shouldUseNames)
{
}

FileCategoriser::Result FileCategoriser::categorise (const juce::File& file, const juce::File& root) const
{
    const auto byName = useNames ? NameCategoriser::categorise (file, root) : std::nullopt;

    if (! CategoryDecision::needsSound (byName))
        return { byName->category, byName->source };

    return CategoryDecision::decide (byName, analyseSound (file));
}

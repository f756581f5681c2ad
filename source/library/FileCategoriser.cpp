#include "FileCategoriser.h"

#include "NameCategoriser.h"

FileCategoriser::FileCategoriser (SoundJudge judge, bool shouldUseNames)
    : judgeSound (std::move (judge)), useNames (shouldUseNames)
{
}

FileCategoriser::Result FileCategoriser::categorise (const juce::File& file, const juce::File& root) const
{
    if (useNames)
        if (const auto decision = NameCategoriser::categorise (file, root))
            return { decision->category, decision->source };

    return { judgeSound (file), CategorySource::audio };
}

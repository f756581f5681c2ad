#pragma once

#include "DrumCategory.h"

#include <functional>

/** Gives every sample file exactly one category: from its name and folders where those decide,
    otherwise from its sound. */
class FileCategoriser
{
public:
    struct Result
    {
        DrumCategory category;
        CategorySource source;
    };

    /** Judges a file by its sound alone. Called from several threads at once. */
    using SoundJudge = std::function<DrumCategory (const juce::File&)>;

    /** With useNames false every file is judged by its sound, whatever it is called. */
    FileCategoriser (SoundJudge judgeSound, bool useNames);

    /** root is the folder the file was found in by a scan; see NameCategoriser::categorise. */
    Result categorise (const juce::File& file, const juce::File& root) const;

private:
    SoundJudge judgeSound;
    bool useNames;
};

#pragma once

#include "library/CategoryDecision.h"
#include "library/LibrarySurvey.h"

#include <vector>

class SampleIndexDatabase;

/** The part of classify that decodes nothing: every sample file below the folders, in scan
    order, with its category where the sample index already knows the file. The index is read
    and kept by the library's own rules (LibrarySurvey), as the plug-in and render do. */
class ClassifySurvey
{
public:
    struct File
    {
        /** The path always; for a file still to analyse also its stamps and its names' decision,
            made with the names even when they are ignored, since the index keeps the category
            the plug-in would give. */
        LibrarySurvey::FileToAnalyse file;
        /** Set when the index knows the file: nothing needs decoding. */
        std::optional<CategoryDecision::Result> known;
    };

    /** Also drops from the index the entries below each root that its scan no longer lists.
        With useNames false, every category comes from the sound alone: an indexed sound is
        judged again without the names, never taken with the category stored beside it. */
    static std::vector<File> survey (SampleIndexDatabase& index, const std::vector<juce::File>& roots, bool useNames);
};

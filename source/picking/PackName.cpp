#include "PackName.h"

#include <map>
#include <tuple>

juce::String PackName::of (const juce::StringArray& files)
{
    std::map<juce::String, int> filesIn;
    juce::String name;
    auto most = 0;

    for (const auto& file : files)
    {
        const auto folder = file.upToLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("/", false, false);

        // Ties go to the folder met first, so one pack is always called the same.
        if (const auto count = ++filesIn[folder]; count > most)
            std::tie (most, name) = std::tuple (count, folder);
    }

    return name;
}

#include "SampleFolderScanner.h"

#include "SampleFileWalk.h"

bool SampleFolderScanner::hasSampleExtension (const std::string& fileName)
{
    return SampleFileWalk::hasSampleExtension (fileName.data(), fileName.size());
}

juce::StringArray SampleFolderScanner::findSampleFiles (const juce::File& folder)
{
    return *findSampleFiles (folder, {});
}

std::optional<juce::StringArray> SampleFolderScanner::findSampleFiles (const juce::File& folder,
                                                                       const std::function<bool (int, size_t)>& keepGoing)
{
    juce::StringArray found;

    if (! folder.isDirectory())
        return found;

    // The (start, end) form copies the bytes as they are; the null-terminated form decodes
    // every character once only to measure the string.
    SampleFileWalk walk ([&found] (const char* path, size_t length)
                         { found.add (juce::String (juce::CharPointer_UTF8 (path), juce::CharPointer_UTF8 (path + length))); });

    SampleFileWalk::KeepGoing askCaller;

    if (keepGoing)
        askCaller = [&] (size_t entriesSeen) { return keepGoing (found.size(), entriesSeen); };

    if (! walk.run (folder.getFullPathName().toStdString(), askCaller))
        return std::nullopt;

    return found;
}

#include "SampleFolderScanner.h"

#include "FoundPathBatches.h"
#include "SampleFileWalk.h"

#include <thread>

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

    // This thread walks; another makes the strings meanwhile, in the order found.
    FoundPathBatches batches;
    std::thread stringMaker ([&batches, &found]
    {
        std::string batch;

        // The (start, end) form copies the bytes as they are; the null-terminated form decodes
        // every character once only to measure the string.
        while (batches.take (batch))
            FoundPathBatches::forEach (batch, [&found] (const char* path, size_t length)
                                       { found.add (juce::String (juce::CharPointer_UTF8 (path), juce::CharPointer_UTF8 (path + length))); });
    });

    SampleFileWalk walk ([&batches] (const char* path, size_t length) { batches.add (path, length); });
    SampleFileWalk::KeepGoing askCaller;

    if (keepGoing)
        askCaller = [&] (size_t entriesSeen) { return keepGoing (batches.pathsAdded(), entriesSeen); };

    bool walkedAll = false;

    {
        // Also when the walk throws: a thread still joinable when it goes would end the program.
        struct StringsEnd
        {
            FoundPathBatches& batches;
            std::thread& stringMaker;
            ~StringsEnd() { batches.finish(); stringMaker.join(); }
        } stringsEnd { batches, stringMaker };

        walkedAll = walk.run (folder.getFullPathName().toStdString(), askCaller);
    }

    if (! walkedAll)
        return std::nullopt;

    return found;
}

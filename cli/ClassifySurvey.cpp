#include "ClassifySurvey.h"

#include "library/SampleIndexDatabase.h"
#include "picking/SampleFolderScanner.h"

namespace
{
void surveyRoot (SampleIndexDatabase& index, const juce::File& root, bool useNames, std::vector<ClassifySurvey::File>& files)
{
    const auto paths = SampleFolderScanner::findSampleFiles (root);
    const auto indexed = LibrarySurvey::catalogueFromIndex (index, root, static_cast<size_t> (paths.size()));
    auto surveyed = LibrarySurvey::survey (root, paths, indexed, [] { return false; });
    jassert (surveyed.has_value()); // only a stop request ends a survey early

    index.remove (surveyed->vanished);
    auto toAnalyse = surveyed->toAnalyse.begin();

    for (auto& [path, knowledge] : surveyed->catalogued)
    {
        // The survey lists what the index did not know in its own order, as not analysed. A file
        // its names settle is decoded too: a silent one is other, whatever it is called.
        if (! knowledge.analysed)
        {
            jassert (toAnalyse != surveyed->toAnalyse.end() && toAnalyse->path == path);
            files.push_back ({ std::move (*toAnalyse++), std::nullopt });
            continue;
        }

        ClassifySurvey::File file;
        file.file.path = path;
        file.known = useNames ? CategoryDecision::Result { knowledge.category, knowledge.source }
                              : CategoryDecision::decide (std::nullopt, knowledge.features);
        files.push_back (std::move (file));
    }
}
} // namespace

std::vector<ClassifySurvey::File> ClassifySurvey::survey (SampleIndexDatabase& index, const std::vector<juce::File>& roots, bool useNames)
{
    std::vector<File> files;

    for (const auto& root : roots)
        surveyRoot (index, root, useNames, files);

    return files;
}

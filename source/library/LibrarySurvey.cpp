#include "LibrarySurvey.h"

#include "SoundClassifier.h"

#include <sys/stat.h>

#include <unordered_set>

namespace
{
constexpr int filesBetweenStopChecks = 256;

/** Size and modification time in one stat call. */
LibrarySurvey::FileToAnalyse examine (const juce::String& path)
{
    LibrarySurvey::FileToAnalyse file;
    file.path = path;
    struct stat info {};

    if (::stat (path.toRawUTF8(), &info) == 0)
    {
        file.size = static_cast<juce::int64> (info.st_size);
        file.modifiedMs = static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    }

    return file;
}
} // namespace

SampleCatalogue::Knowledge LibrarySurvey::knowledgeFrom (const std::optional<NameCategoriser::Decision>& byName,
                                                         std::optional<SoundFeatures> features)
{
    SampleCatalogue::Knowledge known;
    known.analysed = true;
    known.features = std::move (features);

    if (byName.has_value())
    {
        known.category = byName->category;
        known.source = byName->source;
    }
    else
    {
        known.category = known.features.has_value() ? SoundClassifier::classify (*known.features) : DrumCategory::other;
        known.source = CategorySource::audio;
    }

    return known;
}

std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>>
    LibrarySurvey::catalogueFromIndex (const std::unordered_map<juce::String, SampleIndexDatabase::Entry>& indexed)
{
    std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> catalogued;
    catalogued.reserve (indexed.size());

    for (const auto& [path, entry] : indexed)
    {
        SampleCatalogue::Knowledge known;
        known.category = entry.category;
        known.source = entry.source;
        known.features = SoundFeatures::fromBlob (entry.features);
        known.analysed = known.features.has_value() || entry.features.isEmpty();
        catalogued.emplace_back (path, std::move (known));
    }

    return catalogued;
}

std::optional<LibrarySurvey::Result> LibrarySurvey::survey (const juce::File& root, const juce::StringArray& files,
                                                            const std::unordered_map<juce::String, SampleIndexDatabase::Entry>& indexed,
                                                            const std::function<bool()>& shouldStop)
{
    Result result;
    result.catalogued.reserve (static_cast<size_t> (files.size()));
    std::unordered_set<juce::String> listed;
    listed.reserve (static_cast<size_t> (files.size()));
    // A folder's files share its readings: each folder's names are read once.
    std::unordered_map<juce::String, std::vector<NameCategoriser::Reading>> readingsOfFolder;

    for (int i = 0; i < files.size(); ++i)
    {
        if (i % filesBetweenStopChecks == 0 && shouldStop())
            return std::nullopt;

        auto file = examine (files[i]);
        listed.insert (file.path);
        const juce::File asFile (file.path);
        const auto folder = asFile.getParentDirectory().getFullPathName();
        auto folderReadings = readingsOfFolder.find (folder);

        if (folderReadings == readingsOfFolder.end())
            folderReadings = readingsOfFolder.emplace (folder, NameCategoriser::readFolders (juce::File (folder), root)).first;

        file.byName = NameCategoriser::decide (NameCategoriser::read (asFile.getFileNameWithoutExtension()), folderReadings->second);

        if (const auto stored = indexed.find (file.path);
            stored != indexed.end() && stored->second.size == file.size && stored->second.modifiedMs == file.modifiedMs)
        {
            // Features of another layout version do not read back: such files are analysed again.
            auto features = SoundFeatures::fromBlob (stored->second.features);

            if (features.has_value() || stored->second.features.isEmpty())
            {
                result.catalogued.emplace_back (file.path, knowledgeFrom (file.byName, std::move (features)));
                continue;
            }
        }

        // Until its sound is analysed, a file's category is its name's, or unknown.
        SampleCatalogue::Knowledge unknown;

        if (file.byName.has_value())
        {
            unknown.category = file.byName->category;
            unknown.source = file.byName->source;
        }

        result.catalogued.emplace_back (file.path, std::move (unknown));
        result.toAnalyse.push_back (std::move (file));
    }

    for (const auto& entry : indexed)
        if (listed.count (entry.first) == 0)
            result.vanished.add (entry.first);

    return result;
}

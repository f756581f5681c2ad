/*
 * Does the half of cataloguing that needs no decoding. catalogueFromIndex copies what the sample
 * index holds below a folder. survey then examines each scanned file, reuses the stored sound of
 * files whose size and modification time match, and lists the rest for analysis. knowledgeFrom and
 * indexEntryFor turn a sound into catalogue and index records.
 */
#include "LibrarySurvey.h"

#include "CategoryDecision.h"
#include "PathHash.h"

#include <sys/stat.h>

#include <unordered_map>

namespace
{
// shouldStop is asked before files 0, 256, 512 and so on.
constexpr int filesBetweenStopChecks = 256;

/** Size and modification time in one stat call. */
LibrarySurvey::FileToAnalyse examine (const juce::String& path)
{
    LibrarySurvey::FileToAnalyse file;
    file.path = path;
    struct stat info {};

    // On failure size stays -1 and modifiedMs 0; the analyser stores no index entry for such a
    // file.
    if (::stat (path.toRawUTF8(), &info) == 0)
    {
        file.size = static_cast<juce::int64> (info.st_size);
        // Milliseconds: 5 seconds and 250000000 nanoseconds give 5250.
        file.modifiedMs = static_cast<juce::int64> (info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    }

    return file;
}
} // namespace

SampleCatalogue::Knowledge LibrarySurvey::knowledgeFrom (const std::optional<NameCategoriser::Decision>& byName,
                                                         std::optional<SoundFeatures> features)
{
    SampleCatalogue::Knowledge known;
    // Always marked analysed, even when features is nullopt for an undecodable file, so such a
    // file is not decoded again while it is unchanged.
    known.analysed = true;
    known.features = std::move (features);

    const auto decided = CategoryDecision::decide (byName, known.features);
    known.category = decided.category;
    known.source = decided.source;
    return known;
}

SampleIndexDatabase::Entry LibrarySurvey::indexEntryFor (const FileToAnalyse& file, const SampleCatalogue::Knowledge& knowledge)
{
    // features starts empty and stays so when the sound could not be decoded.
    SampleIndexDatabase::Entry entry { file.size, file.modifiedMs, {}, knowledge.category, knowledge.source };

    if (knowledge.features.has_value())
        entry.features = knowledge.features->toBlob();

    return entry;
}

LibrarySurvey::Indexed LibrarySurvey::catalogueFromIndex (SampleIndexDatabase& index, const juce::File& root,
                                                          size_t expectedEntries)
{
    Indexed indexed;
    indexed.catalogued.reserve (expectedEntries);
    indexed.stamps.reserve (expectedEntries);

    // Features are decoded straight from the database's buffer: a large library's blobs are
    // never copied.
    index.readEntriesBelow (root, [&indexed] (juce::String path, const SampleIndexDatabase::EntryView& entry)
    {
        SampleCatalogue::Knowledge known;
        known.category = entry.category;
        known.source = entry.source;

        if (entry.featureBytes > 0)
            known.features = SoundFeatures::fromBlob (entry.features, entry.featureBytes);

        // No stored feature bytes means an analysed but undecodable file; bytes that fail to read
        // back mean the file must be analysed again.
        known.analysed = known.features.has_value() || entry.featureBytes == 0;
        indexed.catalogued.emplace_back (std::move (path), known);
        indexed.stamps.push_back ({ entry.size, entry.modifiedMs });
    });

    return indexed;
}

std::optional<LibrarySurvey::Result> LibrarySurvey::survey (const juce::File& root, const juce::StringArray& files,
                                                            const Indexed& indexed, const std::function<bool()>& shouldStop)
{
    Result result;
    result.catalogued.reserve (static_cast<size_t> (files.size()));
    // Where each indexed path sits, and whether the scan still lists it.
    std::unordered_map<juce::String, size_t, PathHash> indexedPlaces;
    indexedPlaces.reserve (indexed.catalogued.size());

    for (size_t place = 0; place < indexed.catalogued.size(); ++place)
        indexedPlaces.emplace (indexed.catalogued[place].first, place);

    std::vector<bool> stillListed (indexed.catalogued.size(), false);
    // A folder's files share its readings: each folder's names are read once.
    std::unordered_map<juce::String, std::vector<NameCategoriser::Reading>, PathHash> readingsOfFolder;

    for (int i = 0; i < files.size(); ++i)
    {
        // Returning nullopt drops the whole survey, so nothing partial reaches the caller.
        if (i % filesBetweenStopChecks == 0 && shouldStop())
            return std::nullopt;

        auto file = examine (files[i]);
        const juce::File asFile (file.path);
        const auto folder = asFile.getParentDirectory().getFullPathName();
        // Files of one folder share a parent path, so readFolders runs once per distinct folder
        // rather than per file.
        auto folderReadings = readingsOfFolder.find (folder);

        if (folderReadings == readingsOfFolder.end())
            folderReadings = readingsOfFolder.emplace (folder, NameCategoriser::readFolders (juce::File (folder), root)).first;

        file.byName = NameCategoriser::decide (NameCategoriser::read (asFile.getFileNameWithoutExtension()), folderReadings->second);

        if (const auto place = indexedPlaces.find (file.path); place != indexedPlaces.end())
        {
            // Marked even when the stamps differ: a changed file is still present, so it is
            // analysed again, not reported vanished.
            stillListed[place->second] = true;
            const auto& stamp = indexed.stamps[place->second];
            const auto& stored = indexed.catalogued[place->second].second;

            // Features of another layout version do not read back: such files are analysed again.
            if (stamp.size == file.size && stamp.modifiedMs == file.modifiedMs && stored.analysed)
            {
                // The stored sound is reused, but the category is decided again from the current
                // name decision.
                result.catalogued.emplace_back (file.path, knowledgeFrom (file.byName, stored.features));
                continue;
            }
        }

        // Until its sound is analysed, a file's category is its name's, or unknown while the
        // names leave it open.
        SampleCatalogue::Knowledge unknown;

        // Sure names give the category now; otherwise it keeps the Knowledge defaults until the
        // sound is analysed.
        if (! CategoryDecision::needsSound (file.byName))
        {
            unknown.category = file.byName->category;
            unknown.source = file.byName->source;
        }

        result.catalogued.emplace_back (file.path, std::move (unknown));
        result.toAnalyse.push_back (std::move (file));
    }

    // Index entries that no scanned file matched are the vanished ones, in the index's read order.
    for (size_t place = 0; place < stillListed.size(); ++place)
        if (! stillListed[place])
            result.vanished.add (indexed.catalogued[place].first);

    return result;
}

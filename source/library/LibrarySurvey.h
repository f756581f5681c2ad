#pragma once

#include "NameCategoriser.h"
#include "SampleCatalogue.h"
#include "SampleIndexDatabase.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

/** The part of cataloguing a folder that decodes nothing: every file's category from its name,
    its size and modification time, and what the sample index knows of it if it is unchanged.
    What is left to analyse is listed with the stamps it must be stored under. */
class LibrarySurvey
{
public:
    struct FileToAnalyse
    {
        juce::String path;
        juce::int64 size = -1; // -1: the file could not be examined
        juce::int64 modifiedMs = 0;
        std::optional<NameCategoriser::Decision> byName;
    };

    struct Result
    {
        /** Every listed file, in the scan's order; those still to analyse are not analysed yet. */
        std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> catalogued;
        std::vector<FileToAnalyse> toAnalyse;
        /** Paths the index holds below the folder that the scan no longer lists. */
        juce::StringArray vanished;
    };

    /** files are the scan of root; indexed is what the index holds below root. shouldStop is
        asked every few hundred files: nullopt when it answered true. */
    static std::optional<Result> survey (const juce::File& root, const juce::StringArray& files,
                                         const std::unordered_map<juce::String, SampleIndexDatabase::Entry>& indexed,
                                         const std::function<bool()>& shouldStop);

    /** The catalogue as the index holds it, before anything is checked: every entry with its
        stored category and readable features. */
    static std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>>
        catalogueFromIndex (const std::unordered_map<juce::String, SampleIndexDatabase::Entry>& indexed);

    /** What a file is, given its name's decision and its analysed sound (nullopt when it cannot
        be decoded): the name decides where it can, the sound where it cannot, and a file that
        neither places is "other". */
    static SampleCatalogue::Knowledge knowledgeFrom (const std::optional<NameCategoriser::Decision>& byName,
                                                     std::optional<SoundFeatures> features);
};

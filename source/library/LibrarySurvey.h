#pragma once

#include "NameCategoriser.h"
#include "SampleCatalogue.h"
#include "SampleIndexDatabase.h"

#include <functional>
#include <optional>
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

    /** What the sample index holds below a folder, in the order it reads: the order of the
        paths' UTF-8 bytes. */
    struct Indexed
    {
        struct Stamp
        {
            juce::int64 size = 0;
            juce::int64 modifiedMs = 0;
        };

        /** Every entry with its stored category and readable features, as a catalogue batch.
            An entry whose features no longer read back (another layout version) counts as not
            analysed. */
        std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> catalogued;
        /** The size and modification time each entry was stored with, in the same order. */
        std::vector<Stamp> stamps;
    };

    /** files are the scan of root; indexed is what the index holds below root. shouldStop is
        asked every few hundred files: nullopt when it answered true. */
    static std::optional<Result> survey (const juce::File& root, const juce::StringArray& files, const Indexed& indexed,
                                         const std::function<bool()>& shouldStop);

    /** The catalogue as the index holds it below root, before anything is checked. Empty when
        the index is closed. expectedEntries (such as the scan's count) makes room at once. */
    static Indexed catalogueFromIndex (SampleIndexDatabase& index, const juce::File& root, size_t expectedEntries = 0);

    /** What a file is, given its name's decision and its analysed sound (nullopt when it cannot
        be decoded), as CategoryDecision joins them. */
    static SampleCatalogue::Knowledge knowledgeFrom (const std::optional<NameCategoriser::Decision>& byName,
                                                     std::optional<SoundFeatures> features);

    /** What the index keeps of an analysed file: its stamps, its sound and the category its
        names and sound give together, whoever analysed it. */
    static SampleIndexDatabase::Entry indexEntryFor (const FileToAnalyse& file, const SampleCatalogue::Knowledge& knowledge);
};

#pragma once

#include "values/DrumCategory.h"
#include "PathHash.h"
#include "SoundFeatures.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

/** What the library knows about the files of the current sample folder: each file's category,
    what decided it, and its sound once analysed, silent or not. The analysis thread adds what
    it learns in small batches; the message thread looks files up, and lists a category's files
    through an index kept by category. Every call holds the lock only for a map operation or a
    list's copy, so neither thread waits on the other's work. */
class SampleCatalogue
{
public:
    struct Knowledge
    {
        DrumCategory category = DrumCategory::other;
        CategorySource source = CategorySource::audio;
        /** False while the sound has not been analysed yet: a category from the sound is then
            still unknown. */
        bool analysed = false;
        /** The analysed sound; nullopt before analysis and for files that cannot be decoded. */
        std::optional<SoundFeatures> features;
    };

    /** Forgets everything: a new folder is being catalogued. */
    void clear();

    void add (const std::vector<std::pair<juce::String, Knowledge>>& batch);

    void remove (const juce::StringArray& paths);

    /** What is known of the file at this full path, if anything. */
    std::optional<Knowledge> find (const juce::String& path) const;

    /** Which of a category's files pathsIn lists. */
    enum class Decided
    {
        anyway,
        byNames, // by the file's or a folder's name: surer than by sound
        bySound,
    };

    /** The paths of the files known to be of this category, those the names decided first,
        otherwise in no particular order. A file whose category would come from its sound
        before that sound is analysed is in no list. */
    std::vector<juce::String> pathsIn (DrumCategory category, Decided decided = Decided::anyway) const;

    /** Counts the changes: the same number means the same lists, so a caller may keep what it
        built from them. */
    std::uint64_t getGeneration() const;

    /** Whether the knowledge settles the file's category: named, or its sound analysed. */
    static bool knowsCategory (const Knowledge& known);

    /** Whether the file's sound was analysed and found silent (SoundFeatures::silent). */
    static bool isKnownSilent (const Knowledge& known);

    /** The paths of the files known to be silent, in no particular order: no pick takes them. */
    std::vector<juce::String> silentPaths() const;

    int size() const;

private:
    struct Entry
    {
        Knowledge known;
        /** Where the path sits in its category's list; -1 while the category is unknown. */
        int slot = -1;
    };

    /** Two lists a category: files its names decided, then files their sound decided. */
    using PathsByCategory = std::array<std::vector<juce::String>, 2 * DrumCategories::count>;
    static size_t listOf (const Knowledge&);

    void list (const juce::String& path, Entry& entry);
    void unlist (Entry& entry);

    mutable juce::CriticalSection lock;
    std::unordered_map<juce::String, Entry, PathHash> knowledge;
    PathsByCategory pathsByCategory;
    std::unordered_set<juce::String, PathHash> silent; // few, and asked for on every roll
    std::uint64_t generation = 0;
};

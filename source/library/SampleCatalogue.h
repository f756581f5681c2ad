#pragma once

#include "DrumCategory.h"
#include "SoundFeatures.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

/** What the library knows about the files of the current sample folder: each file's category,
    what decided it, and its sound once analysed. The analysis thread adds what it learns in
    small batches; the message thread looks files up. Every call holds the lock only for a map
    operation, so neither thread waits on the other's work. */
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

    int size() const;

private:
    mutable juce::CriticalSection lock;
    std::unordered_map<juce::String, Knowledge> knowledge;
};

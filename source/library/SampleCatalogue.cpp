#include "SampleCatalogue.h"

void SampleCatalogue::clear()
{
    std::unordered_map<juce::String, Knowledge> forgotten;

    {
        const juce::ScopedLock hold (lock);
        std::swap (forgotten, knowledge);
    }

    // Freed outside the lock: a large folder's map takes a while to free.
}

void SampleCatalogue::add (const std::vector<std::pair<juce::String, Knowledge>>& batch)
{
    const juce::ScopedLock hold (lock);

    for (const auto& [path, known] : batch)
        knowledge.insert_or_assign (path, known);
}

void SampleCatalogue::remove (const juce::StringArray& paths)
{
    const juce::ScopedLock hold (lock);

    for (const auto& path : paths)
        knowledge.erase (path);
}

std::optional<SampleCatalogue::Knowledge> SampleCatalogue::find (const juce::String& path) const
{
    const juce::ScopedLock hold (lock);

    if (const auto found = knowledge.find (path); found != knowledge.end())
        return found->second;

    return std::nullopt;
}

int SampleCatalogue::size() const
{
    const juce::ScopedLock hold (lock);
    return static_cast<int> (knowledge.size());
}

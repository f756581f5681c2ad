#include "SampleCatalogue.h"

#include <algorithm>

namespace
{
/** How many paths add lists under one hold of the lock. */
constexpr size_t slicePaths = 4096;
} // namespace

void SampleCatalogue::clear()
{
    decltype (knowledge) forgotten;
    PathsByCategory forgottenLists;
    decltype (silent) forgottenSilent;

    {
        const juce::ScopedLock hold (lock);
        std::swap (forgotten, knowledge);
        std::swap (forgottenLists, pathsByCategory);
        std::swap (forgottenSilent, silent);
        ++generation;
    }

    // Freed outside the lock: a large folder's map takes a while to free.
}

bool SampleCatalogue::knowsCategory (const Knowledge& known)
{
    return known.analysed || known.source != CategorySource::audio;
}

bool SampleCatalogue::isKnownSilent (const Knowledge& known)
{
    return known.analysed && known.features.has_value() && known.features->silent;
}

size_t SampleCatalogue::listOf (const Knowledge& known)
{
    return 2 * static_cast<size_t> (known.category) + (known.source == CategorySource::audio ? 1 : 0);
}

void SampleCatalogue::list (const juce::String& path, Entry& entry)
{
    if (! knowsCategory (entry.known))
        return;

    auto& paths = pathsByCategory[listOf (entry.known)];
    entry.slot = static_cast<int> (paths.size());
    paths.push_back (path);
}

void SampleCatalogue::unlist (Entry& entry)
{
    if (entry.slot < 0)
        return;

    // The last path takes the leaving one's place, so leaving costs the same in any list.
    auto& paths = pathsByCategory[listOf (entry.known)];
    const auto slot = static_cast<size_t> (entry.slot);

    if (slot + 1 != paths.size())
    {
        paths[slot] = std::move (paths.back());
        knowledge.find (paths[slot])->second.slot = entry.slot;
    }

    paths.pop_back();
    entry.slot = -1;
}

void SampleCatalogue::add (const std::vector<std::pair<juce::String, Knowledge>>& batch)
{
    {
        const juce::ScopedLock hold (lock);
        ++generation;

        // A whole library arrives as one batch: room for it at once spares the rehashes. Small
        // batches leave growth to the map, as reserving each time could shrink its table.
        if (batch.size() > knowledge.size())
            knowledge.reserve (knowledge.size() + batch.size());
    }

    // Listed a slice at a time (readers may see the first slices before the rest): a roll on the
    // message thread that asks meanwhile waits for one slice, not for half a million files.
    // Until its slice is in, a file is simply not known yet.
    for (size_t start = 0; start < batch.size(); start += slicePaths)
    {
        const juce::ScopedLock hold (lock);
        ++generation;

        for (auto i = start; i < std::min (batch.size(), start + slicePaths); ++i)
        {
            const auto& [path, known] = batch[i];
            auto [found, isNew] = knowledge.try_emplace (path);
            auto& entry = found->second;

            if (! isNew)
                unlist (entry);

            entry.known = known;
            list (path, entry);

            if (isKnownSilent (known))
                silent.insert (path);
            else if (! isNew && ! silent.empty())
                silent.erase (path);
        }
    }
}

void SampleCatalogue::remove (const juce::StringArray& paths)
{
    const juce::ScopedLock hold (lock);
    ++generation;

    for (const auto& path : paths)
    {
        if (auto found = knowledge.find (path); found != knowledge.end())
        {
            unlist (found->second);
            knowledge.erase (found);
            silent.erase (path);
        }
    }
}

std::optional<SampleCatalogue::Knowledge> SampleCatalogue::find (const juce::String& path) const
{
    const juce::ScopedLock hold (lock);

    if (const auto found = knowledge.find (path); found != knowledge.end())
        return found->second.known;

    return std::nullopt;
}

std::vector<juce::String> SampleCatalogue::pathsIn (DrumCategory category, Decided decided) const
{
    const juce::ScopedLock hold (lock);
    const auto& byNames = pathsByCategory[2 * static_cast<size_t> (category)];
    const auto& bySound = pathsByCategory[2 * static_cast<size_t> (category) + 1];

    if (decided != Decided::anyway)
        return decided == Decided::byNames ? byNames : bySound;
    std::vector<juce::String> paths;
    paths.reserve (byNames.size() + bySound.size());
    paths.insert (paths.end(), byNames.begin(), byNames.end());
    paths.insert (paths.end(), bySound.begin(), bySound.end());
    return paths;
}

std::vector<juce::String> SampleCatalogue::silentPaths() const
{
    const juce::ScopedLock hold (lock);
    return { silent.begin(), silent.end() };
}

std::uint64_t SampleCatalogue::getGeneration() const
{
    const juce::ScopedLock hold (lock);
    return generation;
}

int SampleCatalogue::size() const
{
    const juce::ScopedLock hold (lock);
    return static_cast<int> (knowledge.size());
}

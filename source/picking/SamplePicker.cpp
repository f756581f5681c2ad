#include "SamplePicker.h"

namespace
{
// With at most eleven files held elsewhere, a folder of any size rarely needs more than a few
// draws; a small, mostly held folder falls back to listing its free files.
constexpr int maximumDraws = 64;
} // namespace

juce::String SamplePicker::pick (const juce::StringArray& files, const juce::StringArray& heldElsewhere, juce::Random& random)
{
    jassert (! files.isEmpty());

    for (int draw = 0; draw < maximumDraws; ++draw)
    {
        const auto& candidate = files[random.nextInt (files.size())];

        if (! heldElsewhere.contains (candidate))
            return candidate;
    }

    juce::StringArray free;

    for (const auto& path : files)
        if (! heldElsewhere.contains (path))
            free.add (path);

    const auto& pool = free.isEmpty() ? files : free;
    return pool[random.nextInt (pool.size())];
}

/*
 * Maps each category and source to its fixed identifier and back; the reverse lookups compare
 * against identifier(), so an identifier read back gives the value that wrote it.
 */
#include "DrumCategory.h"

namespace DrumCategories
{
const char* identifier (DrumCategory category)
{
    switch (category)
    {
        case DrumCategory::kick:      return "kick";
        case DrumCategory::snare:     return "snare";
        case DrumCategory::clap:      return "clap";
        case DrumCategory::rim:       return "rim";
        case DrumCategory::hatClosed: return "hat_closed";
        case DrumCategory::hatOpen:   return "hat_open";
        case DrumCategory::hatPedal:  return "hat_pedal";
        case DrumCategory::tom:       return "tom";
        case DrumCategory::crash:     return "crash";
        case DrumCategory::ride:      return "ride";
        case DrumCategory::cymbal:    return "cymbal";
        case DrumCategory::perc:      return "perc";
        case DrumCategory::other:     return "other";
    }

    // Reached only by a value outside the enumerators, which falls back to other.
    return "other";
}

const char* identifier (CategorySource source)
{
    switch (source)
    {
        case CategorySource::name:   return "name";
        case CategorySource::folder: return "folder";
        case CategorySource::audio:  return "audio";
    }

    // Same fallback, to audio.
    return "audio";
}

std::optional<DrumCategory> fromIdentifier (const juce::String& text)
{
    // A linear search of all 13 identifiers; the comparison is exact, so "Kick" or "hat-closed"
    // give nullopt.
    for (auto category : all)
        if (text == identifier (category))
            return category;

    return std::nullopt;
}

std::optional<CategorySource> sourceFromIdentifier (const juce::String& text)
{
    // Unknown source text gives nullopt, leaving the caller to choose a default.
    for (auto source : { CategorySource::name, CategorySource::folder, CategorySource::audio })
        if (text == identifier (source))
            return source;

    return std::nullopt;
}
} // namespace DrumCategories

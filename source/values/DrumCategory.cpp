/*
 * Converts drum categories and category sources to and from the text identifiers that states and
 * kits store. identifier switches over each enumerator to a fixed string. fromIdentifier and
 * sourceFromIdentifier scan the all and allSources arrays and compare each value's identifier with
 * the text, so a value left out of those arrays can never be parsed back. The juce::String
 * overloads pass their UTF-8 bytes to the char pointer versions.
 */
#include "DrumCategory.h"

#include <cstring>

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

    // Reached only by a value outside the enumerators, such as an out-of-range integer cast to the
    // enum; it then reads as other.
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

    return "audio";
}

namespace
{
template <typename Value, size_t count>
std::optional<Value> valueNamed (const char* text, const std::array<Value, count>& values)
{
    // Null text gives nullopt without reaching strcmp; a match must be exact and case-sensitive.
    if (text != nullptr)
        for (auto value : values)
            if (std::strcmp (text, identifier (value)) == 0)
                return value;

    return std::nullopt;
}
} // namespace

std::optional<DrumCategory> fromIdentifier (const char* text) { return valueNamed (text, all); }
std::optional<DrumCategory> fromIdentifier (const juce::String& text) { return fromIdentifier (text.toRawUTF8()); }
std::optional<CategorySource> sourceFromIdentifier (const char* text) { return valueNamed (text, allSources); }
std::optional<CategorySource> sourceFromIdentifier (const juce::String& text) { return sourceFromIdentifier (text.toRawUTF8()); }
} // namespace DrumCategories

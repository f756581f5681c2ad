/*
 * Converts a PadRole to and from the text kits store, and to a label. A nullopt role, meaning any
 * file, maps to anyIdentifier in both identifier and readableName. A category role defers to
 * DrumCategories for its identifier and for parsing.
 */
#include "PadRoles.h"

namespace PadRoles
{
juce::String identifier (PadRole role)
{
    return role.has_value() ? DrumCategories::identifier (*role) : anyIdentifier;
}

PadRole fromIdentifier (const juce::String& text)
{
    return DrumCategories::fromIdentifier (text);
}
juce::String readableName (PadRole role)
{
    if (! role.has_value())
        return anyIdentifier;

    // The switch lists each category and has no default, so a compiler can warn when a category is
    // left out.
    switch (*role)
    {
        case DrumCategory::kick: return "kick";
        case DrumCategory::snare: return "snare";
        case DrumCategory::clap: return "clap";
        case DrumCategory::rim: return "rim shot";
        case DrumCategory::hatClosed: return "closed hat";
        case DrumCategory::hatOpen: return "open hat";
        case DrumCategory::hatPedal: return "pedal hat";
        case DrumCategory::tom: return "tom";
        case DrumCategory::crash: return "crash";
        case DrumCategory::ride: return "ride";
        case DrumCategory::cymbal: return "cymbal";
        case DrumCategory::perc: return "percussion";
        case DrumCategory::other: return "other";
    }

    // A category added later still gets a name until it has a spoken one.
    return DrumCategories::identifier (*role);
}
} // namespace PadRoles

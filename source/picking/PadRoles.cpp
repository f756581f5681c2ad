/*
 * Converts a pad role to and from text; an empty role is written as anyIdentifier.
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
} // namespace PadRoles

#pragma once

#include "values/DrumCategory.h"

#include <optional>

/** What a pad picks its file from: one drum category, or any file of the folder (nullopt). */
using PadRole = std::optional<DrumCategory>;

namespace PadRoles
{
/** The identifier states and kits store for a pad that takes any file. */
constexpr const char* anyIdentifier = "any";

/** "any" or the category's identifier. */
juce::String identifier (PadRole role);

/** The role an identifier names; anything unknown reads as any, so a newer kit's roles never
    make an older pad unplayable. */
PadRole fromIdentifier (const juce::String& text);

/** The role as a person says it, for labels: "any", "kick", "closed hat", "percussion"; the
    identifiers are made for files and read badly in a window. */
juce::String readableName (PadRole role);
} // namespace PadRoles

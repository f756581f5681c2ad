#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/** The kinds of sound the library tells apart, and where each file's kind came from. The
    identifiers are what the command prints and what states and kits store. */
enum class DrumCategory
{
    kick,
    snare,
    clap,
    rim,
    hatClosed,
    hatOpen,
    hatPedal,
    tom,
    crash,
    ride,
    cymbal,
    perc,
    other
};

enum class CategorySource
{
    name,
    folder,
    audio
};

namespace DrumCategories
{
constexpr int count = 13;

/** Every category, in declaration order. */
constexpr std::array<DrumCategory, count> all {
    DrumCategory::kick, DrumCategory::snare, DrumCategory::clap, DrumCategory::rim,
    DrumCategory::hatClosed, DrumCategory::hatOpen, DrumCategory::hatPedal, DrumCategory::tom,
    DrumCategory::crash, DrumCategory::ride, DrumCategory::cymbal, DrumCategory::perc,
    DrumCategory::other
};

/** "kick", "snare", ... "hat_closed" ... "other". */
const char* identifier (DrumCategory);
const char* identifier (CategorySource);

/** The category an identifier names, exactly as identifier() writes it. */
std::optional<DrumCategory> fromIdentifier (const juce::String&);
std::optional<CategorySource> sourceFromIdentifier (const juce::String&);
} // namespace DrumCategories

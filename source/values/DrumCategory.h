#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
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

constexpr std::array<CategorySource, 3> allSources { CategorySource::name, CategorySource::folder, CategorySource::audio };

/** "kick", "snare", ... "hat_closed" ... "other". */
const char* identifier (DrumCategory);
const char* identifier (CategorySource);

/** The category an identifier names, exactly as identifier() writes it; UTF-8 text, which
    may be null. */
std::optional<DrumCategory> fromIdentifier (const char*);
std::optional<DrumCategory> fromIdentifier (const juce::String&);
std::optional<CategorySource> sourceFromIdentifier (const char*);
std::optional<CategorySource> sourceFromIdentifier (const juce::String&);
} // namespace DrumCategories

/** A few categories, as bits: what a name leaves open between ("Crash Ride", or a hi-hat
    named without its playing). */
class DrumCategorySet
{
public:
    DrumCategorySet() = default;
    DrumCategorySet (std::initializer_list<DrumCategory> categories)
    {
        for (auto category : categories)
            add (category);
    }

    void add (DrumCategory category) noexcept { bits |= bitOf (category); }
    void add (const DrumCategorySet& other) noexcept { bits |= other.bits; }
    bool contains (DrumCategory category) const noexcept { return (bits & bitOf (category)) != 0; }
    bool isEmpty() const noexcept { return bits == 0; }
    int size() const noexcept
    {
        int n = 0;

        for (auto rest = bits; rest != 0; rest &= static_cast<std::uint16_t> (rest - 1))
            ++n;

        return n;
    }
    bool operator== (const DrumCategorySet& other) const noexcept { return bits == other.bits; }
    bool operator!= (const DrumCategorySet& other) const noexcept { return bits != other.bits; }

private:
    static std::uint16_t bitOf (DrumCategory category) noexcept
    {
        return static_cast<std::uint16_t> (1u << static_cast<unsigned> (category));
    }

    std::uint16_t bits = 0;
};

#include "SeedMixer.h"

#include <cstdint>

juce::int64 SeedMixer::mix (juce::int64 seed)
{
    // Unsigned arithmetic, as the multiplications are meant to wrap.
    auto z = static_cast<std::uint64_t> (seed) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<juce::int64> (z ^ (z >> 31));
}

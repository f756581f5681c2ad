#pragma once

#include <juce_core/juce_core.h>

/** How much a roll keeps to one pack, in percent: 0 (each pad picks on its own, the default)
    to 100 (every unlocked pad within one pack). Kits and states store it under storedName
    only when it is not 0. */
namespace TogetherAmount
{
constexpr int none = 0;
constexpr int maximum = 100;
constexpr const char* storedName = "together";

/** A stored value as an amount: a number is rounded and clamped to 0..100; anything else
    (text, a flag, nothing, not finite) reads as 0. */
int fromStored (const juce::var& stored);
} // namespace TogetherAmount

/*
 * Reads a stored together amount, accepting only numeric values.
 */
#include "TogetherAmount.h"

#include <cmath>

int TogetherAmount::fromStored (const juce::var& stored)
{
    if (! (stored.isInt() || stored.isInt64() || stored.isDouble()))
        return none;

    const auto number = static_cast<double> (stored);

    if (! std::isfinite (number))
        return none;

    // Clamping before rounding means 100.4 gives 100 and -5 gives 0; 49.5 rounds to 50.
    return static_cast<int> (std::round (juce::jlimit (static_cast<double> (none), static_cast<double> (maximum), number)));
}

#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's one typeface style: the default sans serif, plain, at a given height. */
class PlainFont
{
public:
    static juce::Font withHeight (float height);
};

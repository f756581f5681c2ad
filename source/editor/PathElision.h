#pragma once

#include <juce_graphics/juce_graphics.h>

/** Fits a path into a width by leaving out its middle: the start says where it is, the end is
    what the user looks for (a kit's folder), so the last part of the path stays whole whenever
    it fits on its own. Message thread (fonts). */
struct PathElision
{
    static juce::String fit (const juce::String& path, const juce::Font& font, float width);

    static float widthOf (const juce::String& text, const juce::Font& font);
};

/*
 * Builds a plain font of a given height, through FontOptions from JUCE 8 onwards.
 */
#include "PlainFont.h"

juce::Font PlainFont::withHeight (float height)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, juce::Font::plain));
   #else
    return juce::Font (height, juce::Font::plain);
   #endif
}

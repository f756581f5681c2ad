#pragma once

#include <juce_graphics/juce_graphics.h>

/** A picture built into the plug-in (a PNG of BinaryData) as an image that knows its size at
    once but decodes its pixels only when they are first drawn, read or copied: the window opens
    on one of two views and shows most pad frames only for a moment, so most of its pictures are
    never needed on the way to the first paint. While a window holds a picture, another window
    gets the same image from juce::ImageCache and decodes nothing. */
class EmbeddedPicture
{
public:
    /** Data that is no PNG is decoded at once, by whichever of the framework's formats reads it. */
    static juce::Image load (const void* pngData, int size);
};

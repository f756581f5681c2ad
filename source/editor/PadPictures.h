#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures every pad is drawn from, decoded once per window and shared by its twelve pads
    (juce::Image copies share their pixels). */
struct PadPictures
{
    juce::Image normal, randomizing, locked, lockedFlash, flash, lockOpen, lockClosed;

    static PadPictures decode();
};

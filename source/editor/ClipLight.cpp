/*
 * Counts ticks down from each peak above full scale and repaints only when the light turns on or
 * off.
 */
#include "ClipLight.h"

void ClipLight::showPeak (float gain)
{
    const auto wasLit = isLit();

    // A peak of exactly 1.0 does not count.
    if (gain > 1.0f)
        ticksLeft = holdTicks;
    else if (ticksLeft > 0)
        --ticksLeft;

    if (wasLit != isLit())
        repaint();
}

void ClipLight::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (isLit() ? juce::Colour (0xffff3030) : juce::Colour (0xff3a1010));
    g.fillEllipse (area);
    g.setColour (juce::Colour (0xff444444));
    g.drawEllipse (area, 1.0f);
}

#include "LevelMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

void LevelMeter::showPeak (float gain)
{
    const auto next = std::max (gain, level * fallPerTick);

    // Below the floor the bar shows nothing; settle at zero rather than repaint forever.
    const auto shown = juce::Decibels::gainToDecibels (next, floorDb - 1.0f) < floorDb ? 0.0f : next;

    if (shown != level)
    {
        level = shown;
        repaint();
    }
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff161616));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff444444));
    g.drawRect (area, 1.0f);

    const auto db = juce::Decibels::gainToDecibels (level, floorDb);
    const auto proportion = juce::jlimit (0.0f, 1.0f, (db - floorDb) / (topDb - floorDb));

    if (proportion <= 0.0f)
        return;

    const auto inner = area.reduced (2.0f);
    const auto zeroDbProportion = (0.0f - floorDb) / (topDb - floorDb);
    const auto horizontal = getWidth() > getHeight();
    const auto length = horizontal ? inner.getWidth() : inner.getHeight();

    // Fills the bar from the floor up to a proportion of its length.
    const auto fillBetween = [&] (float from, float to)
    {
        if (horizontal)
            g.fillRect (inner.withX (inner.getX() + length * from).withWidth (length * (to - from)));
        else
            g.fillRect (inner.withY (inner.getBottom() - length * to).withHeight (length * (to - from)));
    };

    g.setColour (juce::Colour (0xff6bfe4b));
    fillBetween (0.0f, std::min (proportion, zeroDbProportion));

    // Above 0 dB the mix reaches the soft clip: the bar warns in another colour there.
    if (proportion > zeroDbProportion)
    {
        g.setColour (juce::Colour (0xffffb020));
        fillBetween (zeroDbProportion, proportion);
    }
}

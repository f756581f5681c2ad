#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A bar (vertical, or horizontal when wider than tall) showing a level in dB, fed one peak per window tick: it jumps up to a new
    peak and falls back slowly, so short hits stay readable at 30 ticks a second. Message
    thread. */
class LevelMeter : public juce::Component
{
public:
    static constexpr float floorDb = -60.0f, topDb = 6.0f;
    /** The gain kept from one tick to the next while no louder peak comes: about 20 dB a second. */
    static constexpr float fallPerTick = 0.93f;

    /** The peak since the last tick, as a gain. */
    void showPeak (float gain);
    /** The gain the bar shows. */
    float getLevel() const noexcept { return level; }

    void paint (juce::Graphics&) override;

private:
    float level = 0.0f;
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lights when the mix went above full scale, where the soft clip bends it, and stays lit for
    about a second after the last such peak so that a single hit is seen. Fed one peak per
    window tick; message thread. */
class ClipLight : public juce::Component
{
public:
    static constexpr int holdTicks = 30;

    /** The mix's peak since the last tick, as a gain. */
    void showPeak (float gain);
    bool isLit() const noexcept { return ticksLeft > 0; }

    void paint (juce::Graphics&) override;

private:
    int ticksLeft = 0;
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The line under the pads that plays the kit as a beat: Play/Stop, the groove, its tempo and
    Roll every (Randomize at a bar line while it plays). Message thread. */
class GrooveBar : public juce::Component
{
public:
    /** What the bar reads and changes of the processor's groove. */
    struct Groove
    {
        std::function<bool()> isPlaying;
        std::function<void (bool)> setPlaying;
        std::function<int()> groove;
        std::function<void (int)> setGroove;
        std::function<int()> tempo;
        std::function<void (int)> setTempo;
        std::function<int()> rollEveryBars;
        std::function<void (int)> setRollEveryBars;
        /** The groove's settings changed: they are part of the kit. */
        std::function<void()> settingsChanged;
    };

    explicit GrooveBar (Groove groove);

    /** Brings the controls in line with the processor (a kit loaded, a state restored). */
    void showGroove();

    void resized() override;

    juce::TextButton playButton { "Play" };
    juce::ComboBox grooveChoice;
    juce::Slider tempo;
    juce::Label rollCaption;
    juce::ComboBox rollChoice;

private:
    Groove groove;
};

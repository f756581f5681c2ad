#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The Together control beside Randomize: a caption and a 0-100 % bar showing its value.
    Double-click goes back to 0 %. A drag becomes one change when it ends, so undo takes back
    the whole drag; a change from elsewhere (undo, a kit, the host) shows within a tick.
    Message thread. */
class TogetherControl : public juce::Component,
                        private juce::Timer
{
public:
    struct Callbacks
    {
        std::function<int()> read;
        std::function<void (int percent)> changed;
    };

    explicit TogetherControl (Callbacks callbacks);

    void resized() override;
    /** Shows the setting as it is now, unless a drag is under way; the timer calls it. */
    void showCurrent();

    juce::Label caption;
    juce::Slider amount { juce::Slider::LinearBar, juce::Slider::TextBoxLeft };

private:
    void timerCallback() override;
    void commit();

    Callbacks callbacks;
    bool dragging = false;
};

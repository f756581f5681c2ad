#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mixer's look: JUCE's own controls in the window's dark and green, with small type so a
    72-pixel strip holds its value boxes. Message thread. */
class MixerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr float smallTextHeight = 11.0f;

    MixerLookAndFeel();

    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mixer's look: JUCE's own controls in the window's dark and green, with small type so a
    72-pixel strip holds its value boxes. Message thread. */
class MixerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr float smallTextHeight = 13.0f;

    MixerLookAndFeel();

    juce::Label* createSliderTextBox (juce::Slider&) override;
    /** Small type in the sliders' value boxes, whatever font the slider gave them. */
    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    /** A narrow arrow, so "choke 1" fits a strip's selector. */
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};

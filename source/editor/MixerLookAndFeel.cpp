#include "MixerLookAndFeel.h"

#include "PlainFont.h"

namespace
{
const juce::Colour panel { 0xff161616 };
const juce::Colour outline { 0xff444444 };
const juce::Colour green { 0xff6bfe4b };
} // namespace

MixerLookAndFeel::MixerLookAndFeel()
{
    setColour (juce::Slider::thumbColourId, green);
    setColour (juce::Slider::trackColourId, green.withAlpha (0.6f));
    setColour (juce::Slider::backgroundColourId, panel);
    setColour (juce::Slider::rotarySliderFillColourId, green.withAlpha (0.8f));
    setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    setColour (juce::Slider::textBoxBackgroundColourId, panel);
    setColour (juce::Slider::textBoxOutlineColourId, outline);
    setColour (juce::Label::textColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonColourId, panel);
    setColour (juce::TextButton::buttonOnColourId, green.darker (0.6f));
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    setColour (juce::ComboBox::backgroundColourId, panel);
    setColour (juce::ComboBox::outlineColourId, outline);
    setColour (juce::ComboBox::textColourId, juce::Colours::white);
    setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    setColour (juce::ToggleButton::textColourId, juce::Colours::white);
    setColour (juce::ToggleButton::tickColourId, green);
    setColour (juce::ToggleButton::tickDisabledColourId, outline);
}

juce::Label* MixerLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (PlainFont::withHeight (smallTextHeight));
    box->setMinimumHorizontalScale (0.7f);
    return box;
}

juce::Font MixerLookAndFeel::getComboBoxFont (juce::ComboBox&) { return PlainFont::withHeight (smallTextHeight); }
juce::Font MixerLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return PlainFont::withHeight (smallTextHeight); }
juce::Font MixerLookAndFeel::getPopupMenuFont() { return PlainFont::withHeight (14.0f); }

#include "TogetherControl.h"

#include "PlainFont.h"
#include "values/TogetherAmount.h"

namespace
{
constexpr int refreshIntervalMs = 200;
constexpr int captionHeight = 20;
} // namespace

TogetherControl::TogetherControl (Callbacks callbacksToUse) : callbacks (std::move (callbacksToUse))
{
    caption.setText ("Together", juce::dontSendNotification);
    caption.setFont (PlainFont::withHeight (16.0f));
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
    caption.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (caption);

    amount.setRange (TogetherAmount::none, TogetherAmount::maximum, 1.0);
    amount.setNumDecimalPlacesToDisplay (0);
    amount.setTextValueSuffix (" %");
    amount.setDoubleClickReturnValue (true, TogetherAmount::none);
    amount.setTooltip ("Together: how much of a roll comes from one pack. 0 %: every pad from anywhere in the folder; "
                       "100 %: the whole roll from one kit. Drag to set it, double-click for 0 %");
    // A click on the bar sets the value and a double-click resets it: the value is not typed in,
    // or the first click of a double-click would open a text field the second lands in.
    amount.setTextBoxIsEditable (false);
    // The window's green, darkened so the white value stays readable on it.
    amount.setColour (juce::Slider::trackColourId, juce::Colour (0xff2f7a22));
    amount.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff161616));
    amount.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    amount.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff444444));
    amount.setValue (callbacks.read(), juce::dontSendNotification);
    amount.onDragStart = [this] { dragging = true; };
    amount.onDragEnd = [this] { dragging = false; commit(); };
    amount.onValueChange = [this] { if (! dragging) commit(); };
    addAndMakeVisible (amount);

    startTimer (refreshIntervalMs);
}

void TogetherControl::resized()
{
    auto area = getLocalBounds();
    caption.setBounds (area.removeFromTop (captionHeight));
    area.removeFromTop (2);
    amount.setBounds (area);
}

void TogetherControl::commit()
{
    const auto percent = juce::roundToInt (amount.getValue());

    if (percent != callbacks.read())
        callbacks.changed (percent);
}

void TogetherControl::timerCallback()
{
    showCurrent();
}

void TogetherControl::showCurrent()
{
    if (! dragging)
        amount.setValue (callbacks.read(), juce::dontSendNotification);
}

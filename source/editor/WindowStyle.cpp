/*
 * Applies the window's shared look to buttons and labels. All labels use one font height, and the
 * hovered dimming is set in one place. setUpImageButton builds on setButtonPicture, and labels get
 * their font from PlainFont.
 */
#include "editor/WindowStyle.h"

#include "editor/PlainFont.h"

namespace
{
constexpr float labelTextHeight = 16.0f;
constexpr float hoveredButtonOpacity = 0.75f;
} // namespace

void WindowStyle::setButtonPicture (juce::ImageButton& button, const juce::Image& picture)
{
    // The arguments are: no resize to the image, rescale with the button, and keep the picture's
    // proportions. The same picture serves as normal, hovered and pressed, and only the hovered
    // one is drawn at reduced opacity. The empty Colour adds no overlay tint.
    button.setImages (false, true, true,
                      picture, 1.0f, juce::Colour(),
                      picture, hoveredButtonOpacity, juce::Colour(),
                      picture, 1.0f, juce::Colour());
}

void WindowStyle::setUpImageButton (juce::ImageButton& button, const juce::Image& picture)
{
    setButtonPicture (button, picture);
    button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void WindowStyle::setUpTextButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff161616));
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    // The default JUCE look and feel draws a text button's outline in the combo box outline
    // colour, so that id is set on the button.
    button.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff444444));
    button.setWantsKeyboardFocus (false);
}

void WindowStyle::setUpLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (PlainFont::withHeight (labelTextHeight));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (justification);
}

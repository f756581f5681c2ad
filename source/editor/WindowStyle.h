#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How the window's own controls look: its image buttons, dark text buttons and white labels.
    Shared by the window and the parts that add controls to it, so they all look alike. */
namespace WindowStyle
{
/** One picture in all states, dimmed while hovered, scaled into the bounds the window gives
    the button and clickable on its whole rectangle. */
void setButtonPicture (juce::ImageButton& button, const juce::Image& picture);

/** setButtonPicture, with the pointing hand over it. */
void setUpImageButton (juce::ImageButton& button, const juce::Image& picture);

/** The dark text buttons of the pad view; they leave the keyboard focus where it was, so the
    undo shortcuts keep working after a click. */
void setUpTextButton (juce::TextButton& button);

/** White text in the window's plain font. */
void setUpLabel (juce::Label& label, const juce::String& text,
                 juce::Justification justification = juce::Justification::centred);
} // namespace WindowStyle

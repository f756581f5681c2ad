/*
 * Dresses JUCE's own controls in the mixer's dark panel, grey outline and green, and gives
 * sliders' value boxes, combo boxes and buttons a small plain font. The constructor sets colours
 * once for every component that uses this look. The combo box is drawn by hand with a narrow
 * arrow, and positionComboBoxText keeps its text out of the arrow's width, both through
 * comboArrowWidth.
 */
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
    // A component that sets its own colour for one of these ids keeps it, as the strip's mute and
    // solo buttons do for their "on" colour.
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

// Starts from the V4 box and changes only its type: at 0.7 the text squeezes to 70% of its width
// before it is cut short, and the 1-pixel border leaves the most room in a narrow strip.
juce::Label* MixerLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* box = LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (PlainFont::withHeight (smallTextHeight));
    box->setMinimumHorizontalScale (0.7f);
    box->setBorderSize ({ 1, 1, 1, 1 });
    return box;
}

juce::Font MixerLookAndFeel::getLabelFont (juce::Label& label)
{
    // Only labels whose parent is a Slider, that is the value boxes, get the small type; every
    // other label keeps the V4 font.
    if (dynamic_cast<juce::Slider*> (label.getParentComponent()) != nullptr)
        return PlainFont::withHeight (smallTextHeight);

    return LookAndFeel_V4::getLabelFont (label);
}

juce::Font MixerLookAndFeel::getComboBoxFont (juce::ComboBox&) { return PlainFont::withHeight (smallTextHeight); }
juce::Font MixerLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return PlainFont::withHeight (smallTextHeight); }
juce::Font MixerLookAndFeel::getPopupMenuFont() { return PlainFont::withHeight (14.0f); }

namespace
{
// Shared by drawComboBox and positionComboBoxText: the arrow takes the box's last 12 pixels and
// the text ends before them.
constexpr int comboArrowWidth = 12;
} // namespace

void MixerLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    const auto area = juce::Rectangle<int> (width, height).toFloat();
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area.reduced (0.5f), 3.0f, 1.0f);

    // The arrow is 7 pixels wide and 4 tall, starting 12 pixels from the right edge: in a 64-pixel
    // box it runs from x 52 to 59, leaving 5 pixels of margin.
    const auto arrowX = (float) (width - comboArrowWidth), middleY = (float) height * 0.5f;
    juce::Path arrow;
    arrow.startNewSubPath (arrowX, middleY - 2.0f);
    arrow.lineTo (arrowX + 3.5f, middleY + 2.0f);
    arrow.lineTo (arrowX + 7.0f, middleY - 2.0f);
    // A disabled box dims its arrow to 0.2 alpha.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (1.5f));
}

void MixerLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Inside the 1-pixel outline and short of the arrow: a 64-pixel box gives the text 50 pixels.
    label.setBounds (1, 1, box.getWidth() - comboArrowWidth - 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setBorderSize ({ 1, 3, 1, 1 });
}

/*
 * Builds the row of groove controls, which read and change the processor's groove only through the
 * Groove callbacks it is given. The groove, tempo and roll handlers each pass the new value to one
 * setter and then call settingsChanged, so the change is kept with the kit; Play only toggles
 * playing. showGroove copies the current values back into the controls without notifications, so
 * bringing them up to date never runs a handler. The constructor ends with showGroove, so the
 * controls match the processor from the start.
 */
#include "editor/GrooveBar.h"

#include "editor/PlainFont.h"
#include "editor/WindowStyle.h"
#include "grooves/GrooveLibrary.h"
#include "values/GrooveSettings.h"

namespace
{
constexpr float textHeight = 14.0f;
const juce::Colour panel { 0xff161616 }, outline { 0xff444444 }, green { 0xff6bfe4b };

// 0 reads "off", 1 reads "1 bar" and 4 reads "4 bars".
juce::String rollText (int bars)
{
    return bars == 0 ? juce::String ("off") : juce::String (bars) + (bars == 1 ? " bar" : " bars");
}

// The choice boxes take no keyboard focus, so clicking one leaves focus where it was.
void styleChoice (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, panel);
    box.setColour (juce::ComboBox::outlineColourId, outline);
    box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    box.setWantsKeyboardFocus (false);
}
} // namespace

GrooveBar::GrooveBar (Groove g) : groove (std::move (g))
{
    WindowStyle::setUpTextButton (playButton);
    playButton.setColour (juce::TextButton::buttonOnColourId, green.darker (0.6f));
    playButton.setTooltip ("Plays the kit with the groove chosen beside it, at its tempo or, while your host plays, at the host's");
    // Play flips the state and then re-reads it through showGroove, so the button's text and
    // toggle follow what the processor reports, not what was asked.
    playButton.onClick = [this]
    {
        groove.setPlaying (! groove.isPlaying());
        showGroove();
    };

    const auto& grooves = GrooveLibrary::all();

    // Item ids are index + 1 because a ComboBox id of 0 means nothing is selected: groove 0 gets
    // id 1, and onChange subtracts the 1 again.
    for (size_t i = 0; i < grooves.size(); ++i)
        grooveChoice.addItem (grooves[i].name, (int) i + 1);

    styleChoice (grooveChoice);
    grooveChoice.setTooltip ("The groove Play plays; it has a tempo of its own");
    grooveChoice.onChange = [this]
    {
        groove.setGroove (grooveChoice.getSelectedId() - 1);
        groove.settingsChanged();
        showGroove();
    };

    tempo.setSliderStyle (juce::Slider::LinearBar);
    tempo.setRange (GrooveSettings::minBpm, GrooveSettings::maxBpm, 1.0);
    tempo.setTextValueSuffix (" BPM");
    tempo.setColour (juce::Slider::trackColourId, green.withAlpha (0.35f));
    tempo.setColour (juce::Slider::backgroundColourId, panel);
    tempo.setColour (juce::Slider::textBoxOutlineColourId, outline);
    tempo.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    tempo.setWantsKeyboardFocus (false);
    tempo.setTooltip ("Tempo while Norvik plays alone (40 to 240 BPM): drag, or click and type; double-click for the groove's own");
    // Values step by 1, so rounding gives the whole tempo.
    tempo.onValueChange = [this]
    {
        // A value equal to the tempo already held is not passed on, so settingsChanged is not
        // called when nothing changed.
        if (juce::roundToInt (tempo.getValue()) == groove.tempo())
            return;

        groove.setTempo (juce::roundToInt (tempo.getValue()));
        groove.settingsChanged();
    };

    WindowStyle::setUpLabel (rollCaption, "Roll every", juce::Justification::centredRight);
    rollCaption.setFont (PlainFont::withHeight (textHeight));

    // Ids are bars + 1, so "off" (0 bars) gets id 1 and 4 bars gets id 5; onChange turns 5 back
    // into 4.
    for (const auto bars : GrooveSettings::rollChoices)
        rollChoice.addItem (rollText (bars), bars + 1);

    styleChoice (rollChoice);
    rollChoice.setTooltip ("While the groove plays, Randomize at every bar line this many bars apart: locks, Together and roles hold, and Undo takes each roll back");
    rollChoice.onChange = [this]
    {
        groove.setRollEveryBars (rollChoice.getSelectedId() - 1);
        groove.settingsChanged();
    };

    for (auto* part : std::initializer_list<juce::Component*> { &playButton, &grooveChoice, &tempo, &rollCaption, &rollChoice })
        addAndMakeVisible (part);

    showGroove();
}

void GrooveBar::showGroove()
{
    const auto playing = groove.isPlaying();
    playButton.setButtonText (playing ? "Stop" : "Play");
    playButton.setToggleState (playing, juce::dontSendNotification);
    grooveChoice.setSelectedId (groove.groove() + 1, juce::dontSendNotification);

    const auto& grooves = GrooveLibrary::all();
    // Clamping keeps the lookup inside the list: with 5 grooves, a groove number of 7 takes the
    // last groove's default tempo for double-click.
    const auto index = juce::jlimit (0, (int) grooves.size() - 1, groove.groove());
    tempo.setDoubleClickReturnValue (true, grooves[(size_t) index].defaultBpm);
    // Set without notification, so onValueChange does not run and settingsChanged is not called.
    tempo.setValue (groove.tempo(), juce::dontSendNotification);
    rollChoice.setSelectedId (groove.rollEveryBars() + 1, juce::dontSendNotification);
}

// Fixed widths from the left: 64 + 8 + 150 + 8 + 120 + 8 + 90 + 90 = 538 pixels; any wider bar
// stays empty on the right.
void GrooveBar::resized()
{
    auto area = getLocalBounds();
    playButton.setBounds (area.removeFromLeft (64));
    area.removeFromLeft (8);
    grooveChoice.setBounds (area.removeFromLeft (150));
    area.removeFromLeft (8);
    tempo.setBounds (area.removeFromLeft (120));
    area.removeFromLeft (8);
    rollCaption.setBounds (area.removeFromLeft (90));
    rollChoice.setBounds (area.removeFromLeft (90));
}

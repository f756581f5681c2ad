/*
 * Builds one pad's strip of captions, six sliders, three toggle buttons, a choke selector and a
 * meter, and lays them out at fixed pixel positions for a 72 by 596 strip. Each control carries an
 * apply function that writes its value into one field of a PadMix. A slider drag builds that mix
 * up in edited and reports it through the recorder's begin, move and end gesture calls. A click, a
 * choice or a value change outside a drag goes through changeOutsideGesture as one step. showPad
 * pushes the processor's mix back without notifications, so showing a mix never records one.
 */
#include "MixerStrip.h"

#include "MixerLookAndFeel.h"
#include "PadCategoryTag.h"
#include "PlainFont.h"
#include "playing/PadNotes.h"

namespace
{
constexpr int valueBoxHeight = 16;
const juce::Colour roleColour { 0xff6bfe4b };

juce::String signedNumber (double value)
{
    // Rounds, and only a positive number gets a "+": 2.6 reads "+3", -0.4 reads "0".
    const auto rounded = juce::roundToInt (value);
    return rounded > 0 ? "+" + juce::String (rounded) : juce::String (rounded);
}

void setUpCaption (juce::Label& label, const juce::String& text, float textHeight = MixerLookAndFeel::smallTextHeight)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (PlainFont::withHeight (textHeight));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    // Clicks on a caption go to the strip under it rather than stopping at the label.
    label.setInterceptsMouseClicks (false, false);
    // "Length" under a half-width knob: the whole width, and narrower letters rather than an ellipsis.
    label.setBorderSize ({ 1, 0, 1, 0 });
    label.setMinimumHorizontalScale (0.75f);
}
} // namespace

MixerStrip::MixerStrip (int padIndex, MixChangeRecorder& r) : pad (padIndex), recorder (r)
{
    // The note name is larger than the other captions.
    setUpCaption (noteLabel, PadNotes::nameOf (pad), 16.0f);
    setUpCaption (sampleNameLabel, {});
    setUpCaption (roleLabel, {});
    roleLabel.setColour (juce::Label::textColourId, roleColour);

    for (auto [label, text] : { std::pair { &panLabel, "Pan" }, { &tuneLabel, "Tune" }, { &centsLabel, "Cents" },
                                { &lengthLabel, "Length" }, { &velocityLabel, "Vel" } })
        setUpCaption (*label, text);

    for (auto* label : { &noteLabel, &sampleNameLabel, &roleLabel, &panLabel, &tuneLabel, &centsLabel,
                         &lengthLabel, &velocityLabel })
        addAndMakeVisible (*label);

    // The only linear slider; setUpSlider turns every other one rotary.
    level.setSliderStyle (juce::Slider::LinearVertical);
    // The bottom position sits 1 dB below PadMix::minLevelDb, so any value under the minimum sets
    // levelOff and leaves levelDb as it was.
    setUpSlider (level, levelOffValue, PadMix::maxLevelDb, 0.1, 0.0, [] (PadMix& mix, double value)
    {
        mix.levelOff = value < PadMix::minLevelDb;

        if (! mix.levelOff)
            mix.levelDb = (float) value;
    });
    level.textFromValueFunction = [] (double value)
    { return value < PadMix::minLevelDb ? juce::String ("off") : juce::String (value, 1) + " dB"; };
    level.valueFromTextFunction = [] (const juce::String& text)
    {
        const auto typed = text.trim().toLowerCase();
        // "off" or "-inf" typed goes to the bottom position; other text is read as a number, and
        // text without one reads as 0.
        return typed.startsWith ("off") || typed.startsWith ("-inf") ? levelOffValue : typed.getDoubleValue();
    };

    // The knob runs -100 to 100 and the mix holds -1 to 1: -35 stores -0.35.
    setUpSlider (pan, -100.0, 100.0, 1.0, 0.0, [] (PadMix& mix, double value) { mix.pan = (float) (value / 100.0); });
    pan.textFromValueFunction = [] (double value)
    {
        const auto amount = juce::roundToInt (std::abs (value));
        // Left and right show as "L35" or "R35"; anything that rounds to 0 shows "C".
        return amount == 0 ? juce::String ("C") : (value < 0 ? "L" : "R") + juce::String (amount);
    };
    pan.valueFromTextFunction = [] (const juce::String& text)
    {
        const auto typed = text.trim().toUpperCase();
        const auto amount = typed.substring (1).getDoubleValue();
        // "L20" gives -20 and "r15" gives 15 after the upper-casing; "C" has no number, so it
        // reads 0, the centre; a plain "-30" is read as it stands.
        return typed.startsWith ("L") ? -amount : typed.startsWith ("R") ? amount : typed.getDoubleValue();
    };

    setUpSlider (tune, -PadMix::maxTuneSemitones, PadMix::maxTuneSemitones, 1.0, 0.0,
                 [] (PadMix& mix, double value) { mix.tuneSemitones = juce::roundToInt (value); });
    setUpSlider (cents, -PadMix::maxTuneCents, PadMix::maxTuneCents, 1.0, 0.0,
                 [] (PadMix& mix, double value) { mix.tuneCents = juce::roundToInt (value); });

    // Both show a signed whole number and read typed text as a plain number, so "+5" reads as 5.
    for (auto* signedSlider : { &tune, &cents })
    {
        signedSlider->textFromValueFunction = signedNumber;
        signedSlider->valueFromTextFunction = [] (const juce::String& text) { return text.trim().getDoubleValue(); };
    }

    setUpSlider (length, shortestLengthMs, wholeLengthValue, 1.0, wholeLengthValue, [] (PadMix& mix, double value)
    {
        // The top position stores no length at all, meaning the whole sample; every lower one is a
        // cut in ms.
        mix.lengthMs = value >= wholeLengthValue ? std::nullopt : std::optional<double> (value);
    });
    // Half the knob's travel lands at 500 ms, giving short cuts most of the knob.
    length.setSkewFactorFromMidPoint (500.0);
    length.textFromValueFunction = [] (double value)
    { return value >= wholeLengthValue ? juce::String ("whole") : juce::String (juce::roundToInt (value)) + " ms"; };
    length.valueFromTextFunction = [] (const juce::String& text)
    {
        const auto typed = text.trim().toLowerCase();
        return typed.startsWith ("whole") ? wholeLengthValue : typed.getDoubleValue();
    };

    setUpSlider (velocity, 0.0, 100.0, 1.0, 100.0,
                 [] (PadMix& mix, double value) { mix.velocityAmount = (float) (value / 100.0); });
    velocity.textFromValueFunction = [] (double value) { return juce::String (juce::roundToInt (value)) + "%"; };
    velocity.valueFromTextFunction = [] (const juce::String& text) { return text.trim().getDoubleValue(); };

    setUpToggle (reverse, [] (PadMix& mix, bool on) { mix.reverse = on; });
    setUpToggle (mute, [] (PadMix& mix, bool on) { mix.mute = on; });
    setUpToggle (solo, [] (PadMix& mix, bool on) { mix.solo = on; });
    // These buttons' own "on" colours override the look's green.
    mute.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffb05a10));
    solo.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffa09010));

    // Item ids here are the choke group plus one: "no choke" is id 1 for group 0, and "choke 3" is
    // id 4 for group 3.
    choke.addItem ("no choke", 1);

    for (int group = 1; group <= PadMix::numChokeGroups; ++group)
        choke.addItem ("choke " + juce::String (group), group + 1);

    choke.setSelectedId (1, juce::dontSendNotification);
    choke.setWantsKeyboardFocus (false);
    // The group is read when the choice changes and goes in as one step of its own.
    choke.onChange = [this]
    { changeOutsideGesture ([group = choke.getSelectedId() - 1] (PadMix& mix) { mix.chokeGroup = group; }); };
    addAndMakeVisible (choke);

    addAndMakeVisible (meter);

    level.setTooltip ("Level of this pad in dB; double-click for 0 dB");
    pan.setTooltip ("Pan: left to right; double-click for the centre");
    tune.setTooltip ("Tune in semitones; double-click for none");
    cents.setTooltip ("Fine tune in cents; double-click for none");
    length.setTooltip ("Length: cuts the sample short with a fade; double-click for its whole length");
    velocity.setTooltip ("How much a note's velocity changes the level: 0 % plays every hit at full level");
    reverse.setTooltip ("Plays the sample backwards");
    mute.setTooltip ("Mute this pad");
    solo.setTooltip ("Solo: only soloed pads sound");
    choke.setTooltip ("Choke group: a pad cuts the others of its group short, as an open hat is cut by the closed one");

    // Every slider's text comes from its function: refresh them now that they are set.
    for (auto* slider : { &level, &pan, &tune, &cents, &length, &velocity })
        slider->updateText();
}

void MixerStrip::setUpSlider (juce::Slider& slider, double minimum, double maximum, double interval,
                              double defaultValue, std::function<void (PadMix&, double)> apply)
{
    // The level slider keeps the vertical style its caller set.
    if (&slider != &level)
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);

    slider.setRange (minimum, maximum, interval);
    // Set before onValueChange is wired, so the default records nothing.
    slider.setValue (defaultValue, juce::dontSendNotification);
    // Double-click (or Alt-click, JUCE's single-click shortcut) goes back to the default.
    slider.setDoubleClickReturnValue (true, defaultValue);
    // Ctrl-drag (Cmd on a Mac) switches to JUCE's velocity mode, slow movements moving the
    // value by a fraction of a plain drag: the fine adjustment.
    slider.setVelocityModeParameters (0.5, 1, 0.05, true, juce::ModifierKeys::commandModifier);
    // Value-box widths fit each control's column: 56 for level, 40 for pan, 35 for the half-width
    // knobs.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, &slider == &level ? 56 : (&slider == &pan ? 40 : 35),
                           valueBoxHeight);
    slider.setWantsKeyboardFocus (false);

    slider.onDragStart = [this]
    {
        // The drag starts from the mix the processor holds now, so each move changes only this
        // slider's field on top of it.
        edited = recorder.mixOf (pad);
        recorder.beginGesture (pad);
    };
    slider.onValueChange = [this, &slider, apply]
    {
        // A typed value, or any change that comes while no drag of this pad runs, becomes one step
        // of its own.
        if (! recorder.isInGesture (pad))
            return changeOutsideGesture ([&] (PadMix& mix) { apply (mix, slider.getValue()); });

        // During a drag the value builds up in edited, and the recorder plays it live only where
        // the audio need not be rebuilt.
        apply (edited, slider.getValue());
        recorder.moveGesture (pad, edited);
    };
    // The whole drag becomes one step, from the mix at its start to edited.
    slider.onDragEnd = [this] { recorder.endGesture (pad, edited); };
    addAndMakeVisible (slider);
}

void MixerStrip::setUpToggle (juce::TextButton& button, std::function<void (PadMix&, bool)> apply)
{
    // The toggle state flips before onClick runs, so the click reads the new state.
    button.setClickingTogglesState (true);
    button.setWantsKeyboardFocus (false);
    button.onClick = [this, &button, apply]
    { changeOutsideGesture ([&] (PadMix& mix) { apply (mix, button.getToggleState()); }); };
    addAndMakeVisible (button);
}

void MixerStrip::changeOutsideGesture (const std::function<void (PadMix&)>& apply)
{
    // Reads the processor's current mix rather than the last one shown, so a field changed
    // elsewhere is not written back; the recorder records nothing when apply left the mix as it
    // was.
    auto mix = recorder.mixOf (pad);
    apply (mix);
    recorder.change (pad, mix);
}

void MixerStrip::showPad (const MixerPads::Shown& shownPad)
{
    const auto& [mix, sampleName, role, fileCategory] = shownPad;

    // Name, role and tag refresh even while a gesture runs; only the controls below wait for it to
    // end.
    if (sampleNameLabel.getText() != sampleName)
    {
        sampleNameLabel.setText (sampleName, juce::dontSendNotification);
        sampleNameLabel.setTooltip (sampleName);
    }

    // As the pad's own tag reads, but for a lock's "not kick", which the strip's role says enough of.
    const auto tag = PadCategoryTag::of (role, false, fileCategory, false).text;
    // No role but a known file category: the tag shows in white instead of the role's green.
    const auto fileKnown = ! role.has_value() && tag.isNotEmpty();
    // When the tag is empty, the role's readable name stands in.
    roleLabel.setText (tag.isNotEmpty() ? tag : PadRoles::readableName (role), juce::dontSendNotification);
    roleLabel.setColour (juce::Label::textColourId, fileKnown ? juce::Colours::white : roleColour);
    roleLabel.setTooltip (role.has_value() ? "This pad's role: Randomize puts only a " + PadRoles::readableName (role) + " here"
                          : fileKnown      ? "What this pad's file is; the pad has no role"
                                           : "This pad has no role and the library does not know what its file is");

    // A gesture shows where it is going, not where the pad still is.
    if (recorder.isInGesture (pad) || (shownOnce && mix == shown))
        return;

    // Remembered so that later calls with the same mix leave the controls untouched.
    shown = mix;
    shownOnce = true;
    // Each control is set without notification, so none of their callbacks fire and no step is
    // recorded.
    level.setValue (mix.levelOff ? levelOffValue : (double) mix.levelDb, juce::dontSendNotification);
    pan.setValue (mix.pan * 100.0, juce::dontSendNotification);
    tune.setValue (mix.tuneSemitones, juce::dontSendNotification);
    cents.setValue (mix.tuneCents, juce::dontSendNotification);
    // No length maps back to the top position, the inverse of the length slider's apply.
    length.setValue (mix.lengthMs.value_or (wholeLengthValue), juce::dontSendNotification);
    velocity.setValue (mix.velocityAmount * 100.0, juce::dontSendNotification);
    reverse.setToggleState (mix.reverse, juce::dontSendNotification);
    mute.setToggleState (mix.mute, juce::dontSendNotification);
    solo.setToggleState (mix.solo, juce::dontSendNotification);
    // Group plus one, the inverse of the choke selector's id mapping.
    choke.setSelectedId (mix.chokeGroup + 1, juce::dontSendNotification);
}

void MixerStrip::resized()
{
    const auto w = getWidth();
    const auto half = w / 2;

    // The header takes rows 0 to 68: note name, two lines of sample name, then the role.
    noteLabel.setBounds (0, 1, w, 18);
    sampleNameLabel.setBounds (2, 19, w - 4, 34);
    roleLabel.setBounds (0, 53, w, 15);

    // Each knob row is 64 pixels: a 14-pixel caption over a 34-pixel knob and its 16-pixel value
    // box; rows start 66 apart, at 68, 134 and 200.
    const auto knob = [] (juce::Label& caption, juce::Slider& slider, int x, int y, int knobWidth)
    {
        caption.setBounds (x, y, knobWidth, 14);
        slider.setBounds (x, y + 14, knobWidth, 34 + valueBoxHeight);
    };

    // Pan takes the full width; the tune, cents, length and velocity knobs pair up in half-width
    // columns.
    knob (panLabel, pan, 8, 68, w - 16);
    knob (tuneLabel, tune, 1, 134, half - 1);
    knob (centsLabel, cents, half, 134, half - 1);
    knob (lengthLabel, length, 1, 200, half - 1);
    knob (velocityLabel, velocity, half, 200, half - 1);

    reverse.setBounds (4, 270, w - 8, 20);
    choke.setBounds (4, 294, w - 8, 20);
    // Level fills x 2 to 58, and the meter takes the last 10 pixels of the 72-pixel width.
    level.setBounds (2, 320, 56, 242);
    // Taller than wide, so the meter draws its bar vertically.
    meter.setBounds (58, 326, 10, 218);
    // Mute and solo sit in the last row, at 570 to 590, inside the 596-pixel height.
    mute.setBounds (4, 570, half - 6, 20);
    solo.setBounds (half + 2, 570, half - 6, 20);
}

void MixerStrip::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff0c140b));
    // The strip's panel is inset by 1 pixel so its rounded outline is not clipped at the
    // component's edge.
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f);
    g.setColour (juce::Colour (0xff2a2a2a));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 4.0f, 1.0f);
}

/*
 * Builds the mixer panel and keeps it in step with the processor's pads. The constructor sets up
 * the Match levels switch, the output label, the meter and the clip light, but the twelve strips
 * wait for prepareStrips, so every strip call first checks stripsMade. showPads copies names,
 * roles and the switch state from pads; showLevels is called once per window tick and reads every
 * pad's peak and the mix's peak. The switch sends its changes to the recorder, and no changes go
 * back to pads directly.
 */
#include "MixerView.h"

#include "PlainFont.h"

MixerView::MixerView (const MixerPads& p, MixChangeRecorder& r) : pads (p), recorder (r)
{
    // Every child draws with this look and feel until the destructor clears it.
    setLookAndFeel (&lookAndFeel);

    matchLevels.setWantsKeyboardFocus (false);
    matchLevels.onClick = [this] { recorder.setMatchLevels (matchLevels.getToggleState()); };
    matchLevels.setTooltip ("Match levels: trims each pad so kicks, snares and hats sound as loud as one another");
    addAndMakeVisible (matchLevels);

    outputLabel.setText ("Output", juce::dontSendNotification);
    outputLabel.setFont (PlainFont::withHeight (MixerLookAndFeel::smallTextHeight));
    outputLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (outputLabel);
    addAndMakeVisible (outputMeter);
    addAndMakeVisible (clipLight);

    showPads();
}

MixerView::~MixerView()
{
    // This is cleared before the member lookAndFeel is destroyed, so no child keeps a pointer to a
    // dead look and feel.
    setLookAndFeel (nullptr);
}

void MixerView::prepareStrips()
{
    // This guard makes the strips only once, however often the mixer opens.
    if (stripsMade())
        return;

    for (int pad = 0; pad < numPads; ++pad)
    {
        strips[(size_t) pad] = std::make_unique<MixerStrip> (pad, recorder);
        // Below the switch, the meter and the light, as if made with them.
        addAndMakeVisible (*strips[(size_t) pad], pad);
    }

    // The earlier layout ran with no strips, so they get their bounds now and then show the pads'
    // current state.
    resized();
    showPads();
}

// The strips are filled from first to last in one loop, so a non-null last strip means all twelve
// exist.
bool MixerView::stripsMade() const { return strips.back() != nullptr; }

void MixerView::showPads()
{
    if (stripsMade())
    {
        const auto shown = pads.shown();

        for (int pad = 0; pad < numPads; ++pad)
            strips[(size_t) pad]->showPad (shown[(size_t) pad]);
    }

    // With dontSendNotification, onClick does not run, so showing the processor's state is not
    // recorded back as a user change.
    matchLevels.setToggleState (pads.levelsMatched(), juce::dontSendNotification);
}

void MixerView::showLevels()
{
    for (int pad = 0; pad < numPads; ++pad)
    {
        // Taken even with no strip to show it, so that none is shown late.
        const auto peak = pads.padPeak (pad);

        if (stripsMade())
            strips[(size_t) pad]->meter.showPeak (peak);
    }

    // The mix's peak is read once and given to both the meter and the light, so the two always
    // show the same value.
    const auto outputPeak = pads.outputPeak();
    outputMeter.showPeak (outputPeak);
    clipLight.showPeak (outputPeak);
}

void MixerView::resized()
{
    if (stripsMade())
        for (int pad = 0; pad < numPads; ++pad)
            strips[(size_t) pad]->setBounds (pad * MixerStrip::width, 0, MixerStrip::width, MixerStrip::height);

    // These are fixed places along the bottom of the 640-pixel-high view, below the strips.
    matchLevels.setBounds (4, 608, 130, 24);
    outputLabel.setBounds (560, 608, 60, 24);
    outputMeter.setBounds (626, 614, 200, 12);
    clipLight.setBounds (836, 610, 20, 20);
}

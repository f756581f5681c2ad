#pragma once

#include "LevelMeter.h"
#include "MixChangeRecorder.h"
#include "editor/MixerPads.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One pad's strip in the mixer: its note, sample and role, the controls of its mix and its
    level meter. Each control hands its changes to the MixChangeRecorder, a drag or a typed value
    as one gesture; showPad brings the controls back in line with the processor, except while a
    gesture of this pad runs. Message thread. */
class MixerStrip : public juce::Component
{
public:
    static constexpr int width = 72, height = 596;
    /** The level slider's bottom position: the pad is off. */
    static constexpr double levelOffValue = PadMix::minLevelDb - 1.0;
    /** The length slider's top position: the whole sample plays. */
    static constexpr double wholeLengthValue = 10000.0;
    static constexpr double shortestLengthMs = 5.0;

    MixerStrip (int padIndex, MixChangeRecorder&);

    /** Shows the pad as the processor holds it; names are plain text. Under the name: the pad's
        role in green, else what its file is in white, else "any". */
    void showPad (const MixerPads::Shown& shownPad);

    void resized() override;
    void paint (juce::Graphics&) override;

    const int pad;
    juce::Label noteLabel, sampleNameLabel, roleLabel;
    juce::Label panLabel, tuneLabel, centsLabel, lengthLabel, velocityLabel;
    juce::Slider level, pan, tune, cents, length, velocity;
    juce::TextButton reverse { "Reverse" }, mute { "M" }, solo { "S" };
    juce::ComboBox choke;
    LevelMeter meter;

private:
    /** Wires a slider: apply writes its value into a mix, and only that field changes. */
    void setUpSlider (juce::Slider&, double minimum, double maximum, double interval, double defaultValue,
                      std::function<void (PadMix&, double)> apply);
    void setUpToggle (juce::TextButton&, std::function<void (PadMix&, bool)> apply);
    void changeOutsideGesture (const std::function<void (PadMix&)>& apply);

    MixChangeRecorder& recorder;
    /** The mix a running gesture has reached. */
    PadMix edited;
    PadMix shown;
    bool shownOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerStrip)
};

#pragma once

#include "ClipLight.h"
#include "LevelMeter.h"
#include "MixChangeRecorder.h"
#include "MixerLookAndFeel.h"
#include "MixerStrip.h"
#include "editor/MixerPads.h"

#include <array>
#include <memory>

/** The mixer in place of the pad grid: a strip for each of the twelve pads, the Match levels
    switch and the mix's output meter with its clip light. showPads follows the processor's
    mixes, names and roles; showLevels feeds the meters once per window tick. Message thread. */
class MixerView : public juce::Component
{
public:
    static constexpr int numPads = MixerPads::numPads;
    static constexpr int width = numPads * MixerStrip::width, height = 640;

    /** pads must outlive the view. */
    MixerView (const MixerPads& pads, MixChangeRecorder&);
    ~MixerView() override;

    /** Makes the strips, once, showing the pads as they are: most windows are closed without
        ever opening the mixer, so a window is built without them. */
    void prepareStrips();
    bool stripsMade() const;

    /** The strips, names, roles and Match levels as the processor holds them now. */
    void showPads();
    /** Takes the pads' and the mix's peaks since the last tick into the meters. */
    void showLevels();

    void resized() override;

    /** Empty until prepareStrips. */
    std::array<std::unique_ptr<MixerStrip>, numPads> strips;
    juce::ToggleButton matchLevels { "Match levels" };
    juce::Label outputLabel;
    LevelMeter outputMeter;
    ClipLight clipLight;

private:
    const MixerPads& pads;
    MixChangeRecorder& recorder;
    // Declared before the children it is given to: they must go first.
    MixerLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerView)
};

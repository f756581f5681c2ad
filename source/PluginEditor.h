#pragma once

#include "ValtorineAudioProcessor.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** Norvik's window. */
class PluginEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int windowWidth = 1088;
    static constexpr int windowHeight = 800;

    explicit PluginEditor (ValtorineAudioProcessor&);
    ~PluginEditor() override;

    void paint (juce::Graphics&) override;

    ValtorineAudioProcessor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};

#include "PluginEditor.h"

PluginEditor::PluginEditor (ValtorineAudioProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    setSize (windowWidth, windowHeight);
}

PluginEditor::~PluginEditor() = default;

void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff050d04));
}

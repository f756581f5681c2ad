#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

TEST (PluginHost, Placeholder) {}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    return RUN_ALL_TESTS();
}

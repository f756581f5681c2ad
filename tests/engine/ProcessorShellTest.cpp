/*
 * Checks the fixed answers ValtorineAudioProcessor gives a host, its per-pad state straight after
 * construction, and the bus layouts it accepts. The initial-state test pins the defaults the
 * playback code starts from: no folder, empty pads, position -1 and gain 1. The layout cases show
 * that only the output bus decides acceptance.
 */
#include "ValtorineAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorShell, ReportsItsIdentity)
{
    ValtorineAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Valtorine");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // A single program, whose name is empty.
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // No automatable parameters are exposed to the host.
    EXPECT_TRUE (processor.getParameters().isEmpty());
}

TEST (ProcessorShell, StartsWithTwelveEmptyStoppedPads)
{
    ValtorineAudioProcessor processor;

    EXPECT_FALSE (processor.folderLoaded);
    EXPECT_EQ (processor.sampleFolder, juce::File());
    EXPECT_TRUE (processor.sampleFiles.isEmpty());

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        SCOPED_TRACE (pad);
        EXPECT_FALSE (processor.padLocked[pad]);
        EXPECT_TRUE (processor.padSampleNames[pad].isEmpty());
        EXPECT_TRUE (processor.padSamplePaths[pad].isEmpty());
        EXPECT_EQ (processor.padBuffers[pad].getNumChannels(), 0);
        EXPECT_EQ (processor.padLengths[pad], 0);
        // -1 marks a stopped pad, unlike 0, which is a pad started at its first frame.
        EXPECT_EQ (processor.padPositions[pad], -1);
        // Gain 1 is the starting value, before any velocity sets a pad's gain.
        EXPECT_EQ (processor.padGains[pad], 1.0f);
        EXPECT_EQ (processor.padTriggerCounts[pad], 0);
    }
}

TEST (ProcessorShell, AcceptsStereoAndMonoOutputsOnly)
{
    using Set = juce::AudioChannelSet;
    ValtorineAudioProcessor processor;

    struct Case { const char* what; Set input; Set output; bool supported; };
    // The input may be stereo, disabled or even 5.1. Only a mono or stereo output is accepted, so
    // a 5.1 or disabled output is rejected.
    const Case cases[] = {
        { "stereo out, stereo in", Set::stereo(), Set::stereo(), true },
        { "stereo out, no input", Set::disabled(), Set::stereo(), true },
        { "mono out, 5.1 in", Set::create5point1(), Set::mono(), true },
        { "5.1 out", Set::stereo(), Set::create5point1(), false },
        { "disabled out", Set::stereo(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported) << c.what;
    }

    // A layout with only an input bus, and no output bus at all, is also rejected.
    juce::AudioProcessor::BusesLayout noOutputBus;
    noOutputBus.inputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.isBusesLayoutSupported (noOutputBus));
}

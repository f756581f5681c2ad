#include "ValtorineAudioProcessor.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (RateChange, ConvertsWithoutHoldingThePadsAndALoadMeanwhileKeepsItsFile)
{
    constexpr double fileRate = 44100.0, newRate = 96000.0;
    // Long enough that converting twelve of them takes a good while on any machine.
    constexpr int longFrames = 15 * 44100, hitFrames = 1000;

    TemporaryFolder folder;
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (fileRate, 512);

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        const auto file = folder.getChild ("loop " + juce::String (pad) + ".wav");
        ASSERT_TRUE (TestAudioFiles::write (file, 1, longFrames, fileRate, TestAudioFiles::constant (0.25f)));
        ASSERT_TRUE (processor.loadSampleFromFile (pad, file));
    }

    const auto hit = folder.getChild ("hit.wav");
    ASSERT_TRUE (TestAudioFiles::write (hit, 1, hitFrames, fileRate, TestAudioFiles::constant (0.5f)));

    std::atomic<bool> prepared { false };
    std::thread host ([&] { processor.prepareToPlay (newRate, 512); prepared = true; });

    auto sawConversion = false;

    for (int i = 0; i < 20000 && ! prepared && ! sawConversion; ++i)
    {
        sawConversion = processor.isConvertingForNewRate();

        if (! sawConversion)
            juce::Thread::sleep (1);
    }

    EXPECT_TRUE (sawConversion);

    {
        // The window's lock, taken while the host's thread converts: the conversion cannot end
        // while this thread holds it, so finding it still running shows it did not hold it.
        const juce::ScopedLock padStateWriter (processor.padStateLock);
        EXPECT_TRUE (processor.isConvertingForNewRate());
        EXPECT_TRUE (processor.loadSampleFromFile (0, hit));
    }

    host.join();

    // The hit, loaded for the new rate, is not overwritten by the loop's conversion.
    EXPECT_EQ (processor.padSampleNames[0], "hit");
    EXPECT_NEAR (processor.padBuffers[0].getNumSamples(), hitFrames * newRate / fileRate, 2.0);
    EXPECT_NEAR (processor.padBuffers[0].getSample (0, 1000), 0.5f, 0.01f);

    for (int pad = 1; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        EXPECT_NEAR (processor.padBuffers[pad].getNumSamples(), longFrames * newRate / fileRate, 2.0) << pad;
        EXPECT_NEAR (processor.padBuffers[pad].getSample (1, 500000), 0.25f, 0.01f) << pad;
    }
}

#include "ProcessorHarness.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** Renders blocks of random sizes with random notes, as a host's audio thread does, holding the
    callback lock as the plug-in clients do, until stopped. */
class RenderingThread
{
public:
    explicit RenderingThread (ValtorineAudioProcessor& processorToRender)
        : processor (processorToRender), thread ([this] { run(); })
    {
    }

    ~RenderingThread() { stop(); }

    void stop()
    {
        finished = true;

        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocksRendered { 0 };
    std::atomic<bool> outputStayedBounded { true };

private:
    void run()
    {
        juce::Random random (1);
        juce::AudioBuffer<float> buffer (2, 1024);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        while (! finished.load())
        {
            const auto frames = random.nextInt ({ 1, 1025 });
            buffer.setSize (2, frames, false, false, true);
            midi.clear();

            for (int n = random.nextInt (4); --n >= 0;)
                midi.addEvent (juce::MidiMessage::noteOn (1, random.nextInt (128), static_cast<juce::uint8> (1 + random.nextInt (127))),
                               random.nextInt (frames));

            {
                const juce::ScopedLock renderLock (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < frames; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)) || std::abs (buffer.getSample (ch, i)) > 1.0f)
                        outputStayedBounded = false;

            ++blocksRendered;
        }
    }

    ValtorineAudioProcessor& processor;
    std::atomic<bool> finished { false };
    std::thread thread;
};
} // namespace

// Renders on one thread, as a host's audio thread does, while another thread loads, re-rolls,
// restores state and auditions. Run under ThreadSanitizer by the test script.
TEST (ProcessorStress, RenderingSurvivesConcurrentLoadsRestoresAndAuditions)
{
    TemporaryFolder folder;

    for (int i = 0; i < 16; ++i)
        TestAudioFiles::write (folder.getChild ("hits/hit" + juce::String (i) + ".wav"), 1 + i % 2, 300 + 97 * i,
                               i % 3 == 0 ? 44100.0 : 48000.0, TestAudioFiles::constant (0.3f));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setSampleFolder (folder.getChild ("hits"));

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    RenderingThread audio (processor);

    juce::Random random (2);
    const auto files = processor.sampleFiles;

    for (int operation = 0; operation < 3000; ++operation)
    {
        const auto pad = random.nextInt (12);

        switch (random.nextInt (6))
        {
            case 0: processor.loadSampleFromFile (pad, juce::File (files[random.nextInt (files.size())])); break;
            case 1: processor.loadRandomSample (pad); break;
            case 2: if (operation % 50 == 0) processor.setSampleFolder (folder.getChild ("hits")); break;
            case 3: if (operation % 50 == 0) processor.setStateInformation (savedState.getData(), (int) savedState.getSize()); break;
            case 4:
                processor.padPositions[pad] = 0;
                processor.padGains[pad] = 1.0f;
                ++processor.padTriggerCounts[pad];
                break;
            default:
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                break;
            }
        }
    }

    audio.stop();
    EXPECT_GT (audio.blocksRendered.load(), 0);
    EXPECT_TRUE (audio.outputStayedBounded.load());
}

// A host may prepare the processor for a new rate on its own thread while the window re-rolls,
// restores and saves on the message thread; both convert and replace the pads' audio.
TEST (ProcessorStress, PrepareFromAHostThreadDuringRerollsAndStateCalls)
{
    TemporaryFolder folder;

    for (int i = 0; i < 8; ++i)
        TestAudioFiles::write (folder.getChild ("hits/hit" + juce::String (i) + ".wav"), 2, 400 + 31 * i,
                               i % 2 == 0 ? 44100.0 : 48000.0, TestAudioFiles::constant (0.3f));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setSampleFolder (folder.getChild ("hits"));

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    std::atomic<bool> finished { false };
    std::atomic<int> preparations { 0 };

    std::thread hostThread ([&]
    {
        const double rates[] = { 44100.0, 48000.0, 96000.0 };

        for (int i = 0; ! finished.load(); ++i)
        {
            processor.prepareToPlay (rates[i % 3], 256);
            ++preparations;
        }
    });

    for (int step = 0; step < 300; ++step)
    {
        processor.loadRandomSample (step % ValtorineAudioProcessor::numPads);

        if (step % 10 == 0)
            processor.setStateInformation (savedState.getData(), static_cast<int> (savedState.getSize()));

        juce::MemoryBlock state;
        processor.getStateInformation (state);
    }

    // Every pad ends at the rate of the last preparation, whichever thread converted it last.
    finished = true;
    hostThread.join();
    EXPECT_GT (preparations.load(), 0);

    processor.prepareToPlay (48000.0, 512);

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        const juce::File file (processor.padSamplePaths[pad]);
        std::unique_ptr<juce::AudioFormatReader> reader (processor.formatManager.createReaderFor (file));
        ASSERT_NE (reader, nullptr) << pad;
        const auto expectedLength = std::round (static_cast<double> (reader->lengthInSamples) * 48000.0 / reader->sampleRate);
        EXPECT_NEAR (processor.padLengths[pad], expectedLength, 1.0) << pad;
    }
}

// Randomize on the message thread reads the locks a host's restore writes on its own thread, and
// the window's Together control reads the setting the restore writes.
TEST (ProcessorStress, RandomizeWhileTheHostRestoresOnItsOwnThread)
{
    TemporaryFolder folder;

    for (int i = 0; i < 4; ++i)
        TestAudioFiles::write (folder.getChild ("hits/hit" + juce::String (i) + ".wav"), 1, 260 + 17 * i, 48000.0,
                               TestAudioFiles::constant (0.2f));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setSampleFolder (folder.getChild ("hits"));
    processor.setPadLocked (3, true);
    processor.setTogether (40);
    const auto lockedPadPath = processor.padSamplePaths[3];

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    std::atomic<bool> finished { false };
    std::thread hostThread ([&]
    {
        while (! finished.load())
            processor.setStateInformation (savedState.getData(), static_cast<int> (savedState.getSize()));
    });

    for (int step = 0; step < 200; ++step)
    {
        processor.rerollUnlockedPads();
        EXPECT_EQ (processor.getTogether(), 40);
    }

    finished = true;
    hostThread.join();
    EXPECT_TRUE (processor.padLocked[3]);
    // Neither a roll nor a restore moves the locked pad.
    EXPECT_EQ (processor.padSamplePaths[3], lockedPadPath);
}

// The window's large loads run on the loader's workers while the window rolls, undoes, redoes
// and retunes, the host restores and changes the rate on its own thread, and the audio renders,
// in real time and offline; then the processor goes with loads still running.
TEST (ProcessorStress, BackgroundLoadsDuringRollsUndoRestoresAndRateChanges)
{
    TemporaryFolder folder;

    // Each just large enough that a window's load of it goes to the background.
    const auto frames = static_cast<int> (BackgroundPadLoader::largeWorkBytes / 2) + 1000;

    for (int i = 0; i < 6; ++i)
        TestAudioFiles::write (folder.getChild ("loops/loop" + juce::String (i) + ".wav"), 1, frames,
                               i % 2 == 0 ? 44100.0 : 48000.0, TestAudioFiles::constant (0.1f * (float) (i + 1)));

    auto processor = std::make_unique<ValtorineAudioProcessor>();
    processor->prepareToPlay (48000.0, 512);
    processor->setSampleFolder (folder.getChild ("loops"));

    juce::MemoryBlock savedState;
    processor->getStateInformation (savedState);

    RenderingThread audio (*processor);
    std::atomic<bool> finished { false };

    std::thread hostThread ([&]
    {
        const double rates[] = { 44100.0, 48000.0 };

        // A few of each: every one converts or decodes all twelve pads.
        for (int i = 0; i < 6 && ! finished.load(); ++i)
        {
            processor->prepareToPlay (rates[i % 2], 512);

            if (i % 2 == 0)
                processor->setStateInformation (savedState.getData(), static_cast<int> (savedState.getSize()));

            juce::Thread::sleep (20);
        }
    });

    int startedInBackground = 0;

    for (int step = 0; step < 30; ++step)
    {
        const ValtorineAudioProcessor::BackgroundLoads inBackground (*processor);
        const auto pad = step % ValtorineAudioProcessor::numPads;
        // Offline blocks install the loads they wait for themselves.
        processor->setNonRealtime (step % 4 < 2);

        switch (step % 5)
        {
            case 0: processor->recordPadsStep ([&] { processor->rerollUnlockedPads(); }); break;
            case 1: processor->undoPadsStep(); break;
            case 2: processor->redoPadsStep(); break;
            case 3:
            {
                PadMix mix;
                mix.tuneSemitones = step % 2 == 0 ? 3 : 0;
                processor->setPadMix (pad, mix);
                break;
            }
            default: processor->recordPadsStep ([&] { processor->loadRandomSample (pad); }); break;
        }

        if (processor->padsLoading() != 0)
            ++startedInBackground;

        juce::MemoryBlock state;
        processor->getStateInformation (state);
    }

    finished = true;
    hostThread.join();
    audio.stop();
    EXPECT_GT (startedInBackground, 0);
    EXPECT_TRUE (audio.outputStayedBounded.load());

    processor->recordPadsStep ([&]
    {
        const ValtorineAudioProcessor::BackgroundLoads inBackground (*processor);
        processor->rerollUnlockedPads();
    });
    processor.reset();
}

// What the audio thread promises: no heap allocation, and bounded, finite output, whatever the
// block size, the channel count, the MIDI and the pads.
#include "AllocationCounter.h"
#include "ProcessorHarness.h"
#include "TestAudioFiles.h"
#include "grooves/GrooveLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::MidiBuffer randomMidi (juce::Random& random, int numFrames)
{
    juce::MidiBuffer midi;

    for (int n = random.nextInt (6); --n >= 0;)
    {
        const auto frame = random.nextInt (std::max (1, numFrames + 8)) - 4;

        switch (random.nextInt (4))
        {
            case 0: midi.addEvent (juce::MidiMessage::noteOff (1, random.nextInt (128)), frame); break;
            case 1:
            {
                const juce::uint8 sysex[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
                midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), frame);
                break;
            }
            default:
                midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), random.nextInt (128),
                                                          static_cast<juce::uint8> (random.nextInt (128))), frame);
        }
    }

    return midi;
}
} // namespace

TEST (AudioThread, RendersEveryBlockSizeWithoutAllocatingAndWithinRange)
{
    TemporaryFolder folder;

    for (int i = 0; i < 6; ++i)
        TestAudioFiles::write (folder.getChild ("hit" + juce::String (i) + ".wav"), 2, 300 + 700 * i, 44100.0,
                               TestAudioFiles::constant (i % 2 == 0 ? 1.0f : -1.0f));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 4096);
    processor.setSampleFolder (folder.getFolder()); // six loaded pads, six empty ones

    juce::Random random (7);
    long allocations = 0;
    bool bounded = true;

    for (const int channels : { 0, 1, 2, 8 })
    {
        juce::AudioBuffer<float> buffer (channels, 4096);

        for (int frames = 0; frames <= 4096; frames += (channels == 2 ? 1 : 37))
        {
            buffer.setSize (channels, frames, false, false, true);
            auto midi = randomMidi (random, frames);

            {
                const AllocationCounter counter;
                processor.processBlock (buffer, midi);
                allocations += counter.count();
            }

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < frames; ++i)
                    bounded = bounded && std::isfinite (buffer.getSample (ch, i)) && std::abs (buffer.getSample (ch, i)) <= 1.0f;
        }
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (bounded);
}

TEST (AudioThread, GmKitBlocksWithAChokeAllocateNothing)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setGmKitMode (true);
    ProcessorHarness::setPadConstant (processor, 10, 48000, 0.5f); // open hat
    ProcessorHarness::setPadConstant (processor, 6, 48000, 0.25f); // closed hat
    ProcessorHarness::setPadConstant (processor, 0, 48000, 0.25f); // kick

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (10, 46, static_cast<juce::uint8> (127)), 0);
    midi.addEvent (juce::MidiMessage::noteOn (10, 36, static_cast<juce::uint8> (127)), 3);
    midi.addEvent (juce::MidiMessage::noteOn (10, 42, static_cast<juce::uint8> (127)), 100);
    midi.addEvent (juce::MidiMessage::noteOn (10, 46, static_cast<juce::uint8> (127)), 300);
    midi.addEvent (juce::MidiMessage::noteOn (10, 44, static_cast<juce::uint8> (127)), 400);
    juce::MidiBuffer none;
    long allocations = 0;

    {
        const AllocationCounter counter;
        processor.processBlock (buffer, midi);
        processor.processBlock (buffer, none); // the second cut's fade runs on into this block
        allocations = counter.count();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (processor.padPositions[10].load(), -1) << "the open hat was cut";
    EXPECT_GT (processor.padPositions[0].load(), 0) << "the kick plays on";
}

TEST (AudioThread, CounterSeesAllocations)
{
    static int* volatile object;
    static void* volatile block;
    const AllocationCounter counter;
    object = new int (3);
    delete object;
    block = std::malloc (10);
    std::free (block);
    EXPECT_EQ (counter.count(), 2) << "the counter itself must work for the test above to mean anything";
}

TEST (AudioThread, AGroovePlayingWithARollEveryBarAllocatesNothing)
{
    TemporaryFolder folder;

    for (int i = 0; i < 8; ++i)
        TestAudioFiles::write (folder.getChild ("hit" + juce::String (i) + ".wav"), 2, 2000 + 300 * i, 48000.0,
                               TestAudioFiles::constant (0.1f * static_cast<float> (i + 1)));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setSampleFolder (folder.getFolder());
    processor.setGroove (GrooveLibrary::indexOf ("Trap"));
    processor.setGrooveTempo (240);
    processor.setRollEveryBars (1);
    processor.setGroovePlaying (true);

    long allocations = 0;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);

    for (;;)
    {
        {
            const juce::ScopedLock padStateReader (processor.padStateLock);

            if (! processor.folderScanProgress().has_value())
                break;
        }

        juce::Thread::sleep (1);
    }

    // At 240 bpm a bar is 48000 frames: ten bars, each with its roll for the next bar line. The
    // blocks run far faster than real time here, so the bar's roll is made before its first
    // block, tried again as the watch's next tick would while another thread holds the pads'
    // state for a moment.
    for (int block = 0, bar = -1; block < 1000; ++block)
    {
        // The bar of the last frame played: a bar line on a block's first frame is met in it.
        if (const auto blockBar = block == 0 ? 0 : (block * 512 - 1) / 48000; blockBar != bar)
        {
            bar = blockBar;
            ASSERT_TRUE (ProcessorHarness::rollForTheNextBar (processor)) << "bar " << bar;
        }

        const AllocationCounter counter;
        processor.processBlock (buffer, midi);
        allocations += counter.count();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_GT (processor.takeOutputPeak(), 0.0f);
    int rolls = 0;
    while (processor.undoPadsStep())
        ++rolls;

    EXPECT_GE (rolls, 9) << "a roll a bar";
}

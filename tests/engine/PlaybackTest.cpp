/*
 * Checks how ValtorineAudioProcessor turns MIDI note-ons into pad playback, using the harness's
 * render to run one processBlock and then reading the processor's per-pad atomics. A note picks
 * pad note % 12 on any channel, sets that pad's gain to velocity / 127 and restarts it at its
 * frame. Each block advances padPositions, which reads -1 once a sample has run out. The summed
 * mix goes through tanh(0.7x), so expected outputs are built with clipped() and compared within
 * EXPECT_SOFT_CLIPPED's tolerance.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using ProcessorHarness::Note;
using ProcessorHarness::render;
using ProcessorHarness::setPadConstant;
using ProcessorHarness::setPadSample;

namespace
{
// Frame i holds (i + 1) * scale, so every frame's value is distinct and nonzero: a read-back value
// names the frame it came from, and the first frame can't be mistaken for silence. For example,
// length 3 gives 0.001, 0.002, 0.003.
std::vector<float> rampFrames (int length, float scale = 0.001f)
{
    std::vector<float> frames;

    for (int i = 0; i < length; ++i)
        frames.push_back (static_cast<float> (i + 1) * scale);

    return frames;
}

// Mirrors the output stage's soft clip: a full-scale 1.0 gives tanh(0.7) ≈ 0.6044, and any sum
// stays below 1 in magnitude.
float clipped (float x) { return std::tanh (0.7f * x); }
} // namespace

// The output stage's tanh is a single-precision fit within 3.6e-7 of std::tanh.
#define EXPECT_SOFT_CLIPPED(actual, expected) EXPECT_NEAR (actual, expected, 4e-7f)

TEST (Playback, NoteNumberModuloTwelvePicksThePadOnAnyChannel)
{
    struct Case { int note; int channel; int pad; };
    // The channel never matters, only the note modulo 12: 48 on channel 10 is pad 0, 47 is 47 - 36
    // = pad 11, and 127 is 127 - 120 = pad 7.
    const Case cases[] = { { 36, 1, 0 }, { 48, 10, 0 }, { 60, 16, 0 }, { 0, 1, 0 }, { 47, 1, 11 }, { 38, 3, 2 }, { 127, 1, 7 } };

    for (const auto& c : cases)
    {
        ValtorineAudioProcessor processor;
        render (processor, 64, { { 0, c.note, 100, c.channel } });

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
            EXPECT_EQ (processor.padTriggerCounts[pad].load(), pad == c.pad ? 1 : 0) << "note " << c.note << " pad " << pad;

        // Velocity 100 gives a gain of 100 / 127 ≈ 0.787.
        EXPECT_FLOAT_EQ (processor.padGains[c.pad], 100.0f / 127.0f);
    }
}

TEST (Playback, IgnoresNoteOffsZeroVelocityAndOtherEvents)
{
    ValtorineAudioProcessor processor;
    setPadConstant (processor, 0, 200, 0.5f);
    // The first block starts pad 0 at gain 1, and position 64 after it is the baseline that the
    // ignored events must not disturb.
    render (processor, 64, { { 0, 36, 127 } });

    juce::MidiBuffer others;
    others.addEvent (juce::MidiMessage::noteOff (1, 36), 0);
    // A note-on with velocity 0 is handled as a note-off, so it must not retrigger the pad either.
    others.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (0)), 1);
    others.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 2);
    others.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 3);
    const juce::uint8 sysex[] = { 0x7e, 0x7f, 0x09, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60 };
    others.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 4);

    const auto block = render (processor, 64, others);

    // One trigger, and position 128 after two 64-frame blocks, show that nothing in the second
    // buffer restarted or stopped the pad; full gain at frame 63 shows nothing changed its gain.
    EXPECT_EQ (processor.padTriggerCounts[0].load(), 1);
    EXPECT_EQ (processor.padPositions[0].load(), 128);
    EXPECT_SOFT_CLIPPED (block.getSample (0, 63), clipped (0.5f));
}

TEST (Playback, NoteOnStartsItsPadAtItsOwnFrame)
{
    ValtorineAudioProcessor processor;
    const auto ramp = rampFrames (100);
    setPadSample (processor, 3, ramp, ramp);

    // Note 39 is pad 3, stamped at frame 10: frames 0 to 9 stay exactly zero, frame i plays ramp[i
    // - 10], and the position ends at 64 - 10 = 54.
    const auto block = render (processor, 64, { { 10, 39, 127 } });

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (block.getSample (0, i), 0.0f) << i;

    for (int i = 10; i < 64; ++i)
    {
        EXPECT_SOFT_CLIPPED (block.getSample (0, i), clipped (ramp[static_cast<size_t> (i - 10)])) << i;
        EXPECT_SOFT_CLIPPED (block.getSample (1, i), clipped (ramp[static_cast<size_t> (i - 10)])) << i;
    }

    EXPECT_EQ (processor.padPositions[3].load(), 54);
}

TEST (Playback, RetriggerInsideABlockRestartsThePadWithItsOwnGain)
{
    ValtorineAudioProcessor processor;
    const auto ramp = rampFrames (100);
    setPadSample (processor, 0, ramp, ramp);

    // Notes 36 and 48 both land on pad 0. Frame 19 still plays the first trigger at gain 1, frame
    // 20 restarts at ramp[0] with gain 64 / 127, and frame 63 plays ramp[63 - 20] = ramp[43],
    // leaving the position at 44.
    const auto block = render (processor, 64, { { 0, 36, 127 }, { 20, 48, 64 } });
    const auto secondGain = 64.0f / 127.0f;

    EXPECT_SOFT_CLIPPED (block.getSample (0, 19), clipped (ramp[19]));
    EXPECT_SOFT_CLIPPED (block.getSample (0, 20), clipped (ramp[0] * secondGain));
    EXPECT_SOFT_CLIPPED (block.getSample (0, 63), clipped (ramp[43] * secondGain));
    EXPECT_EQ (processor.padTriggerCounts[0].load(), 2);
    EXPECT_FLOAT_EQ (processor.padGains[0].load(), secondGain);
    EXPECT_EQ (processor.padPositions[0].load(), 44);
}

TEST (Playback, TwoNoteOnsAtTheSameFramePlayOnceAtTheSecondGain)
{
    ValtorineAudioProcessor processor;
    setPadConstant (processor, 5, 100, 1.0f);

    // Notes 41 and 53 both hit pad 5 at frame 0: both count as triggers, but the pad plays once.
    // Frame 0 carries only the later gain of 32 / 127, not a sum, and the position is a single
    // pass of 64.
    const auto block = render (processor, 64, { { 0, 41, 127 }, { 0, 53, 32 } });

    EXPECT_EQ (processor.padTriggerCounts[5].load(), 2);
    EXPECT_SOFT_CLIPPED (block.getSample (0, 0), clipped (32.0f / 127.0f));
    EXPECT_EQ (processor.padPositions[5].load(), 64);
}

TEST (Playback, NoteStampedPastTheBlockStartsOnItsLastFrame)
{
    ValtorineAudioProcessor processor;
    setPadConstant (processor, 0, 100, 1.0f);

    // A timestamp of 200 lies past the 64-frame block and is clamped to frame 63, so only that
    // frame sounds and the position ends at 1.
    const auto block = render (processor, 64, { { 200, 36, 127 } });

    EXPECT_EQ (block.getSample (0, 62), 0.0f);
    EXPECT_SOFT_CLIPPED (block.getSample (0, 63), clipped (1.0f));
    EXPECT_EQ (processor.padPositions[0].load(), 1);
}

TEST (Playback, SoftClipsTheMix)
{
    ValtorineAudioProcessor processor;
    // tanh(0) is exactly 0, so an idle processor outputs exact silence, not a tiny residue.
    EXPECT_EQ (render (processor, 32).getMagnitude (0, 32), 0.0f) << "silence stays exactly zero";

    setPadConstant (processor, 0, 64, 1.0f);
    setPadConstant (processor, 1, 64, 1.0f);

    const auto onePad = render (processor, 32, { { 0, 36, 127 } });
    EXPECT_NEAR (onePad.getSample (0, 0), 0.6044f, 1e-4f);
    EXPECT_SOFT_CLIPPED (onePad.getSample (1, 31), std::tanh (0.7f));

    const auto twoPads = render (processor, 32, { { 0, 36, 127 }, { 0, 37, 127 } });
    // Two pads of 1.0 sum to 2.0 before the clip, giving tanh(1.4) ≈ 0.8854, which is clearly less
    // than twice the single-pad value.
    EXPECT_NEAR (twoPads.getSample (0, 0), 0.8854f, 1e-4f);

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        setPadConstant (processor, pad, 64, 1.0f);

    std::vector<Note> allPads;
    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        allPads.push_back ({ 0, 36 + pad, 127 });

    // All twelve pads sum to 12.0 before the clip, and tanh still keeps the output within 1.
    const auto loud = render (processor, 32, allPads);
    EXPECT_LE (loud.getMagnitude (0, 32), 1.0f);
}

TEST (Playback, SampleEndsAtTheRightPositionAcrossBlocks)
{
    struct Case { int length; int expectedAfterSecondBlock; };
    // With 100 frames the sample ends at frame 35 of the second block (100 - 64 - 1), frame 36 is
    // silent and the pad reads -1. With 128 frames it fills both blocks exactly, so the position
    // stays at 128 until the next block finds nothing left, and that third block is still silent.
    const Case cases[] = { { 100, -1 }, { 128, 128 } };

    for (const auto& c : cases)
    {
        ValtorineAudioProcessor processor;
        const auto ramp = rampFrames (c.length);
        setPadSample (processor, 0, ramp, ramp);

        const auto first = render (processor, 64, { { 0, 36, 127 } });
        const auto second = render (processor, 64);

        EXPECT_SOFT_CLIPPED (first.getSample (0, 63), clipped (ramp[63])) << c.length;
        EXPECT_SOFT_CLIPPED (second.getSample (0, 0), clipped (ramp[64])) << c.length;
        EXPECT_SOFT_CLIPPED (second.getSample (0, c.length - 65), clipped (ramp[static_cast<size_t> (c.length - 1)])) << c.length;

        if (c.length < 128)
        {
            EXPECT_EQ (second.getSample (0, c.length - 64), 0.0f) << c.length;
        }

        EXPECT_EQ (processor.padPositions[0].load(), c.expectedAfterSecondBlock) << c.length;
        EXPECT_EQ (render (processor, 64).getMagnitude (0, 64), 0.0f) << "stays silent, " << c.length;
    }
}

TEST (Playback, EmptyPadsAndEmptyBlocks)
{
    ValtorineAudioProcessor processor;

    // An empty pad still counts its trigger and sits at position 0, yet adds nothing to the
    // output.
    const auto emptyPad = render (processor, 64, { { 0, 36, 127 } });
    EXPECT_EQ (emptyPad.getMagnitude (0, 64), 0.0f);
    EXPECT_EQ (processor.padPositions[0].load(), 0);
    EXPECT_EQ (processor.padTriggerCounts[0].load(), 1);

    // A zero-length block still applies its note-on: pad 1 is triggered with gain 90 / 127, but
    // its position can't advance past 0.
    render (processor, 0, { { 0, 37, 90 } });
    EXPECT_EQ (processor.padTriggerCounts[1].load(), 1);
    EXPECT_EQ (processor.padPositions[1].load(), 0);
    EXPECT_FLOAT_EQ (processor.padGains[1].load(), 90.0f / 127.0f);
}

TEST (Playback, DiscardsInputAudioAndHandlesAnyChannelCount)
{
    ValtorineAudioProcessor processor;
    const std::vector<float> left (64, 0.8f), right (64, 0.2f);
    setPadSample (processor, 0, left, right);

    for (const int channels : { 0, 1, 2, 8 })
    {
        juce::AudioBuffer<float> buffer (channels, 16);
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.9f, 16);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (127)), 0);
        processor.processBlock (buffer, midi);

        if (channels == 1)
        {
            // A single output channel gets (0.8 + 0.2) / 2 = 0.5 before the clip.
            EXPECT_SOFT_CLIPPED (buffer.getSample (0, 0), clipped (0.5f)) << "mono gets the average of left and right";
        }

        if (channels >= 2)
        {
            EXPECT_SOFT_CLIPPED (buffer.getSample (0, 0), clipped (0.8f));
            EXPECT_SOFT_CLIPPED (buffer.getSample (1, 0), clipped (0.2f));
        }

        for (int ch = 2; ch < channels; ++ch)
            EXPECT_EQ (buffer.getMagnitude (ch, 0, 16), 0.0f) << "channel " << ch;

        EXPECT_EQ (processor.padTriggerCounts[0].load(), 1) << "note-ons apply with " << channels << " channels";
        processor.padTriggerCounts[0] = 0;
    }
}

TEST (Playback, MonoOutputBesideAStereoInputGetsTheMonoMix)
{
    ValtorineAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    // The setBusesLayout call must succeed, otherwise the buffer below wouldn't match the
    // processor's layout.
    ASSERT_TRUE (processor.setBusesLayout (layout));

    const std::vector<float> left (64, 0.8f), right (64, 0.2f);
    setPadSample (processor, 0, left, right);

    // The host's buffer holds the two input channels; only the first is an output.
    juce::AudioBuffer<float> buffer (2, 16);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.9f, 16);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, static_cast<juce::uint8> (127)), 0);
    processor.processBlock (buffer, midi);

    // The mono output gets the same 0.5 average, and the second buffer channel, which belongs only
    // to the input, is cleared.
    EXPECT_SOFT_CLIPPED (buffer.getSample (0, 0), clipped (0.5f));
    EXPECT_EQ (buffer.getMagnitude (1, 0, 16), 0.0f) << "input audio never passes through";
}

TEST (Playback, RendersLongBlocksAcrossChunkBoundaries)
{
    ValtorineAudioProcessor processor;
    // 3000 frames at scale 0.0001 keep the ramp within 0.3, and a note at frame 300 makes the
    // sample end at frame 3300, inside the 4096-frame block.
    const auto ramp = rampFrames (3000, 0.0001f);
    setPadSample (processor, 0, ramp, ramp);

    const auto block = render (processor, 4096, { { 300, 36, 127 } });

    // The probes sit on each side of the note's start, of 512, and of the sample's end, so
    // continuity is checked wherever the block might be split.
    for (const int frame : { 299, 300, 511, 512, 1000, 3299, 3300 })
    {
        const auto expected = frame < 300 || frame >= 3300 ? 0.0f : clipped (ramp[static_cast<size_t> (frame - 300)]);
        EXPECT_SOFT_CLIPPED (block.getSample (0, frame), expected) << frame;
    }

    // The sample ran out inside the block, so the pad reads -1 as stopped.
    EXPECT_EQ (processor.padPositions[0].load(), -1);
}

TEST (Playback, AuditionPlaysFromTheStartAtFullGain)
{
    ValtorineAudioProcessor processor;
    setPadConstant (processor, 4, 100, 0.5f);
    // Gain 0.1 is set first so the audition writes below visibly replace it. The audition is
    // reproduced by hand: position 0, gain 1 and a trigger-count bump, with no MIDI involved.
    processor.padGains[4] = 0.1f;

    processor.padPositions[4] = 0;
    processor.padGains[4] = 1.0f;
    ++processor.padTriggerCounts[4];

    const auto block = render (processor, 8);
    // Full gain on the constant 0.5 gives clipped(0.5), and the position advances by the 8
    // rendered frames.
    EXPECT_SOFT_CLIPPED (block.getSample (0, 0), clipped (0.5f));
    EXPECT_EQ (processor.padPositions[4].load(), 8);
}

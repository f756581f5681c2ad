/*
 * Checks ValtorineAudioProcessor's per-pad mix against expected output samples. Each test fills
 * pads with constant audio through setPadConstant or loads WAV files, applies a PadMix with
 * setPadMix, and renders notes through ProcessorHarness::render. Output is compared with clipped
 * applied to the summed pad gains. The tests cover gain, pan and velocity; bit-exact defaults;
 * solo; choke groups; extreme settings; tune, length and reverse reshaping padLengths; mix
 * settings surviving a sample change; and host rate changes rebuilding pads.
 */
#include "ProcessorHarness.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using ProcessorHarness::render;
using ProcessorHarness::setPadConstant;

namespace
{
// Expected output of the final soft clip; for example, 0.25 gives tanh (0.175), about 0.1732.
// Every result stays below 1 in magnitude, which the extreme settings test relies on.
float clipped (float x) { return std::tanh (0.7f * x); }

// Starts from a default PadMix and applies change, so each case names only the fields it alters.
PadMix mixWith (const std::function<void (PadMix&)>& change)
{
    PadMix mix;
    change (mix);
    return mix;
}

/** The last frame a channel is not silent, -1 for none. */
int lastSoundingFrame (const juce::AudioBuffer<float>& out, int channel)
{
    // Scans backwards and returns the first nonzero sample. Exact comparison means any tiny
    // residue still counts as sounding.
    for (int i = out.getNumSamples() - 1; i >= 0; --i)
        if (out.getSample (channel, i) != 0.0f)
            return i;

    return -1;
}
} // namespace

// The absolute tolerance is a few float steps at these output levels, enough to cover rounding
// between the processor's gain path and the one recomputed here.
#define EXPECT_SOFT_CLIPPED(actual, expected) EXPECT_NEAR (actual, expected, 4e-7f)

TEST (Mixer, EachControlSetsThePadsGainOnEachSide)
{
    const auto sqrt2 = std::sqrt (2.0f);
    // Pan p maps to the angle (p + 1) / 2 times pi / 2. Centre gives pi / 4, where sqrt2 times cos
    // (pi / 4) is 1, so a centred pad is unity on both sides. Full left gives angle 0: sqrt2 on
    // the left and 0 on the right.
    const auto angle = 0.75f * juce::MathConstants<float>::pi / 2.0f; // pan +0.5

    struct Case { const char* shows; PadMix mix; int velocity; float left; float right; };
    // Gains traced: -6 dB is 10^(-6 / 20) = 0.5011872. Velocity amount 0.5 at velocity 64 gives
    // 0.5 + 0.5 * 64 / 127, about 0.752.
    const Case cases[] = {
        { "defaults: velocity / 127 on both sides", {}, 100, 100.0f / 127.0f, 100.0f / 127.0f },
        { "level -6 dB", mixWith ([] (PadMix& m) { m.levelDb = -6.0f; }), 127, 0.5011872f, 0.5011872f },
        { "level +12 dB", mixWith ([] (PadMix& m) { m.levelDb = 12.0f; }), 127, 3.9810717f, 3.9810717f },
        { "level off", mixWith ([] (PadMix& m) { m.levelOff = true; }), 127, 0.0f, 0.0f },
        { "full left: +3 dB left, silent right", mixWith ([] (PadMix& m) { m.pan = -1.0f; }), 127, sqrt2, 0.0f },
        { "full right", mixWith ([] (PadMix& m) { m.pan = 1.0f; }), 127, 0.0f, sqrt2 },
        { "half right: constant power", mixWith ([] (PadMix& m) { m.pan = 0.5f; }), 127, sqrt2 * std::cos (angle), sqrt2 * std::sin (angle) },
        { "velocity amount 0 ignores velocity", mixWith ([] (PadMix& m) { m.velocityAmount = 0.0f; }), 20, 1.0f, 1.0f },
        { "velocity amount 50 %", mixWith ([] (PadMix& m) { m.velocityAmount = 0.5f; }), 64, 0.5f + 0.5f * 64.0f / 127.0f, 0.5f + 0.5f * 64.0f / 127.0f },
        { "mute", mixWith ([] (PadMix& m) { m.mute = true; }), 127, 0.0f, 0.0f },
        { "solo alone plays", mixWith ([] (PadMix& m) { m.solo = true; }), 127, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);
        ValtorineAudioProcessor processor;
        // A 256-frame constant of 0.25 on pad 0, so frame 10 falls inside the hit.
        setPadConstant (processor, 0, 256, 0.25f);
        ASSERT_TRUE (processor.setPadMix (0, c.mix));

        // Key 36 starts pad 0 at frame 0; the later tests reach pad n with key 36 + n.
        const auto out = render (processor, 64, { { 0, 36, c.velocity } });
        EXPECT_SOFT_CLIPPED (out.getSample (0, 10), clipped (0.25f * c.left));
        EXPECT_SOFT_CLIPPED (out.getSample (1, 10), clipped (0.25f * c.right));
    }
}

// The defaulted processor gets a non-default mix on every pad and then {}. A byte-for-byte match
// with the plain processor shows that resetting restores the exact default path.
TEST (Mixer, DefaultsPlayBitForBitAsAPadWithoutSettings)
{
    // The choke's fade and an audition take other paths through the mix: both are covered.
    ValtorineAudioProcessor plain, defaulted;

    for (auto* processor : { &plain, &defaulted })
    {
        // GM kit mode routes key 46 to the open hat on pad 10 and key 42 to the closed hat on pad
        // 6.
        processor->setGmKitMode (true);
        setPadConstant (*processor, 10, 4000, 0.3f); // open hat
        setPadConstant (*processor, 6, 4000, 0.2f);  // closed hat
    }

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        defaulted.setPadMix (pad, mixWith ([] (PadMix& m) { m.levelDb = 3.0f; m.pan = 0.2f; }));

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        defaulted.setPadMix (pad, {});

    for (auto* processor : { &plain, &defaulted })
        processor->auditionPad (10);

    // The closed hat at frame 200 chokes the open hat, which sends it through the choke fade.
    const auto first = render (plain, 512, { { 3, 46, 90 }, { 200, 42, 77 } });
    const auto second = render (defaulted, 512, { { 3, 46, 90 }, { 200, 42, 77 } });

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (first.getReadPointer (channel), second.getReadPointer (channel), 512 * sizeof (float)), 0);
}

TEST (Mixer, SoloSilencesEveryPadNotSoloed)
{
    ValtorineAudioProcessor processor;
    setPadConstant (processor, 0, 256, 0.25f);
    setPadConstant (processor, 1, 256, 0.125f);
    processor.setPadMix (1, mixWith ([] (PadMix& m) { m.solo = true; }));

    auto out = render (processor, 64, { { 0, 36, 127 }, { 0, 37, 127 } });
    // Only soloed pad 1 reaches the output, so the expected sum is 0.125 rather than 0.375.
    EXPECT_SOFT_CLIPPED (out.getSample (0, 10), clipped (0.125f));

    // Solo on every pad is as none.
    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        processor.setPadMix (pad, mixWith ([] (PadMix& m) { m.solo = true; }));

    out = render (processor, 64, { { 0, 36, 127 }, { 0, 37, 127 } });
    // With every pad soloed, both pads play again: 0.25 + 0.125 = 0.375.
    EXPECT_SOFT_CLIPPED (out.getSample (0, 10), clipped (0.375f));
}

TEST (Mixer, AChokeGroupCutsItsOtherSoundingPadsWithTheHatFade)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    // 240 frames is 5 ms at 48000 Hz.
    const auto fadeFrames = 240; // 5 ms

    for (int pad = 0; pad < 3; ++pad)
        setPadConstant (processor, pad, 48000, 0.1f);

    processor.setPadMix (0, mixWith ([] (PadMix& m) { m.chokeGroup = 2; }));
    processor.setPadMix (1, mixWith ([] (PadMix& m) { m.chokeGroup = 2; }));

    // Pad 0 and pad 2 (no group) sound; pad 1 starts at frame 100 and cuts pad 0 only.
    render (processor, 64, { { 0, 36, 127 }, { 0, 38, 127 } });
    const auto out = render (processor, 1024, { { 100, 37, 127 } });

    // Before pad 1 starts, pads 0 and 2 each add 0.1.
    EXPECT_SOFT_CLIPPED (out.getSample (0, 99), clipped (0.2f));
    // Halfway through the fade, pad 1's 0.1 and pad 2's 0.1 sum with pad 0 fading below 0.1, so
    // the total stays under 0.3.
    EXPECT_LT (out.getSample (0, 100 + fadeFrames / 2), clipped (0.3f));
    // Once the fade is over, pads 1 and 2 remain at 0.1 each.
    EXPECT_SOFT_CLIPPED (out.getSample (0, 100 + fadeFrames + 10), clipped (0.2f));
    // A position of -1 marks a pad that is not playing.
    EXPECT_EQ (processor.padPositions[0].load(), -1);
    EXPECT_GT (processor.padPositions[2].load(), 0);

    // Pad 1 is cut the same way by pad 0: a group cuts both ways, unlike the hi-hat rule.
    render (processor, 512, { { 0, 36, 127 } });
    EXPECT_EQ (processor.padPositions[1].load(), -1);
}

TEST (Mixer, ExtremeSettingsBehaveSensibly)
{
    // Every pad gets the same 48000-frame constant of 0.1 and a note at frame 0, and the sample is
    // read at frame 1000, well past any 240-frame choke fade.
    struct Case { const char* shows; std::function<void (ValtorineAudioProcessor&)> set; float expectedLeft; };
    // For the +12 dB case, the sum is 12 * 0.1 * 3.981 = 4.777, and tanh (0.7 * 4.777) is about
    // 0.9975, still under 1.
    const Case cases[] = {
        { "every pad in one choke group: the last started plays alone",
          [] (ValtorineAudioProcessor& p) { for (int pad = 0; pad < 12; ++pad) p.setPadMix (pad, mixWith ([] (PadMix& m) { m.chokeGroup = 4; })); },
          0.1f },
        { "every pad muted", [] (ValtorineAudioProcessor& p) { for (int pad = 0; pad < 12; ++pad) p.setPadMix (pad, mixWith ([] (PadMix& m) { m.mute = true; })); }, 0.0f },
        { "every pad at +12 dB: the soft clip holds the sum under 1",
          [] (ValtorineAudioProcessor& p) { for (int pad = 0; pad < 12; ++pad) p.setPadMix (pad, mixWith ([] (PadMix& m) { m.levelDb = 12.0f; })); },
          1.2f * 3.9810717f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);
        ValtorineAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);

        for (int pad = 0; pad < 12; ++pad)
            setPadConstant (processor, pad, 48000, 0.1f);

        c.set (processor);
        std::vector<ProcessorHarness::Note> notes;

        for (int pad = 0; pad < 12; ++pad)
            notes.push_back ({ pad, 36 + pad, 127 });

        const auto out = render (processor, 1024, notes);
        EXPECT_SOFT_CLIPPED (out.getSample (0, 1000), clipped (c.expectedLeft));
        EXPECT_LT (std::abs (out.getSample (0, 1000)), 1.0f);
    }
}

TEST (Mixer, TuneLengthAndReverseReshapeALoadedPad)
{
    TemporaryFolder folder;
    const auto file = folder.getChild ("ramp.wav");
    // 4,800 frames at 48 kHz rising from 0 to just under 1.
    ASSERT_TRUE (TestAudioFiles::write (file, 1, 4800, 48000.0, [] (int, int frame) { return static_cast<float> (frame) / 4800.0f; }, 24));

    // Expected frames: +12 semitones gives 4800 / 2 = 2400; -12 gives 9600; 10 ms at 48 kHz gives
    // 480.
    struct Case { const char* shows; PadMix mix; int expectedFrames; bool startsLoud; };
    const Case cases[] = {
        { "whole sample", {}, 4800, false },
        { "an octave up halves it", mixWith ([] (PadMix& m) { m.tuneSemitones = 12; }), 2400, false },
        { "an octave down doubles it", mixWith ([] (PadMix& m) { m.tuneSemitones = -12; }), 9600, false },
        { "10 ms kept", mixWith ([] (PadMix& m) { m.lengthMs = 10.0; }), 480, false },
        { "0 ms plays nothing", mixWith ([] (PadMix& m) { m.lengthMs = 0.0; }), 0, false },
        { "reversed starts at the loud end", mixWith ([] (PadMix& m) { m.reverse = true; }), 4800, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);
        ValtorineAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        ASSERT_TRUE (processor.loadSampleFromFile (0, file));
        ASSERT_TRUE (processor.setPadMix (0, c.mix));
        EXPECT_EQ (processor.padLengths[0], c.expectedFrames);

        // 12000 frames is enough to cover the longest case, the 9600-frame octave-down pad.
        const auto out = render (processor, 12000, { { 0, 36, 127 } });
        // Tuned pads get 16 frames of slack for the resampler's edge; other cases must end within
        // one frame.
        EXPECT_NEAR (lastSoundingFrame (out, 0), c.expectedFrames - 1, c.mix.tuneSemitones != 0 ? 16 : 1);

        if (c.expectedFrames > 0)
        {
            // Forward playback opens near 0 on the ramp, while reversed playback opens near 4799 /
            // 4800.
            EXPECT_EQ (std::abs (out.getSample (0, 0)) > 0.5f, c.startsLoud);
        }

        // Back to the defaults: the pad plays its file as before, from the kept original.
        ASSERT_TRUE (processor.setPadMix (0, {}));
        EXPECT_EQ (processor.padLengths[0], 4800);
        // The ramp's true last value can only be there if the buffer was rebuilt from the decoded
        // file, not from the tuned, cut or reversed copy.
        EXPECT_FLOAT_EQ (processor.padBuffers[0].getSample (0, 4799), 4799.0f / 4800.0f);
    }
}

TEST (Mixer, MixSettingsStayWithThePadWhenItsSampleChanges)
{
    TemporaryFolder folder;

    for (const auto* name : { "a.wav", "b.wav", "c.wav" })
        ASSERT_TRUE (TestAudioFiles::write (folder.getChild (name), 1, 4800, 48000.0, TestAudioFiles::constant (0.5f)));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setSampleFolder (folder.getFolder());
    const auto mix = mixWith ([] (PadMix& m) { m.levelDb = -12.0f; m.tuneSemitones = 12; m.chokeGroup = 1; });
    ASSERT_TRUE (processor.setPadMix (0, mix));

    // A random sample arrives with the pad's existing mix, so +12 semitones halves the new
    // 4800-frame file to 2400.
    processor.loadRandomSample (0);
    EXPECT_EQ (processor.padMixes[0], mix);
    EXPECT_EQ (processor.padLengths[0], 2400) << "the new sample is tuned too";

    // Setting the same folder again must keep both the mix and the tuned length.
    processor.setSampleFolder (folder.getFolder());
    EXPECT_EQ (processor.padMixes[0], mix);
    EXPECT_EQ (processor.padLengths[0], 2400);
}

TEST (Mixer, AHostRateChangeConvertsShapedAndPlainPadsFromTheirOriginals)
{
    TemporaryFolder folder;
    const auto file = folder.getChild ("tone.wav");
    ASSERT_TRUE (TestAudioFiles::write (file, 1, 4800, 48000.0, TestAudioFiles::constant (0.5f)));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (int pad = 0; pad < 3; ++pad)
        ASSERT_TRUE (processor.loadSampleFromFile (pad, file));

    ASSERT_TRUE (processor.setPadMix (1, mixWith ([] (PadMix& m) { m.tuneSemitones = 12; })));
    ASSERT_TRUE (processor.setPadMix (2, mixWith ([] (PadMix& m) { m.lengthMs = 50.0; m.reverse = true; })));

    struct Step { double rate; int plain; int tuned; int shortened; };
    // At 96 kHz the 48 kHz file doubles to 9600 frames, the octave-up pad gets 4800, and 50 ms is
    // 4800 frames. At 44.1 kHz these become 4410, 2205 and 2205.
    for (const auto& step : { Step { 96000.0, 9600, 4800, 4800 }, Step { 44100.0, 4410, 2205, 2205 }, Step { 48000.0, 4800, 2400, 2400 } })
    {
        SCOPED_TRACE (step.rate);
        processor.prepareToPlay (step.rate, 512);
        EXPECT_EQ (processor.padLengths[0], step.plain);
        EXPECT_EQ (processor.padLengths[1], step.tuned);
        EXPECT_EQ (processor.padLengths[2], step.shortened);
    }

    // Back at the file's own rate the plain pad plays the decoded original itself.
    EXPECT_FLOAT_EQ (processor.padBuffers[0].getSample (0, 0), 0.5f);
}

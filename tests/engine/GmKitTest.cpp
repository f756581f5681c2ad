// GM kit mode: notes routed by the General MIDI drum map, the pads' roles, and the hi-hat choke.
#include "ProcessorHarness.h"
#include "playing/HatChoke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
// Pad indices of the notes C, F#, G# and A# within an octave; the GM map below puts the kick,
// closed hat, pedal hat and open hat on these pads (notes 36, 42, 44, 46).
constexpr int padC = 0, padFSharp = 6, padGSharp = 8, padASharp = 10;

/** The pad each note starts, or -1 when it starts none, found by playing the note alone. */
int padStartedBy (ValtorineAudioProcessor& processor, int note)
{
    int before[ValtorineAudioProcessor::numPads];

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        before[pad] = processor.padTriggerCounts[pad].load();

    // Renders one 16-frame block with the note at frame 0 and velocity 100; a pad whose trigger
    // count moved across that block is the one the note started.
    ProcessorHarness::render (processor, 16, { { 0, note, 100 } });
    int started = -1;

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
    {
        if (processor.padTriggerCounts[pad].load() != before[pad])
        {
            // A second changed pad fails the test, but the last such pad found is the one
            // returned.
            EXPECT_EQ (started, -1) << "note " << note << " started two pads";
            started = pad;
        }
    }

    return started;
}

// GM note to pad, with several notes sharing a pad: 35 and 36 both go to pad 0, and 49, 52, 55 and
// 57 all go to pad 4. A note absent from the map is expected to start no pad.
const std::map<int, int> gmNotePads {
    { 35, 0 }, { 36, 0 }, { 37, 1 }, { 38, 2 }, { 40, 2 }, { 39, 3 }, { 49, 4 }, { 52, 4 }, { 55, 4 },
    { 57, 4 }, { 41, 5 }, { 43, 5 }, { 42, 6 }, { 45, 7 }, { 47, 7 }, { 44, 8 }, { 48, 9 }, { 50, 9 },
    { 46, 10 }, { 51, 11 }, { 53, 11 }, { 59, 11 }
};

// The role identifiers GM kit mode gives pads 0 to 11 in pad order; the three toms sit on pads 5,
// 7 and 9, matching the notes mapped to them above.
const char* const gmRoles[] = { "kick", "rim", "snare", "clap", "crash", "tom",
                                "hat_closed", "tom", "hat_pedal", "tom", "hat_open", "ride" };

// Collects each pad's role identifier in pad order, so a whole kit's roles compare against one
// StringArray.
juce::StringArray roleIdentifiers (const ValtorineAudioProcessor& processor)
{
    juce::StringArray roles;

    for (const auto& role : processor.padRoles)
        roles.add (PadRoles::identifier (role));

    return roles;
}
} // namespace

TEST (GmKitMode, RoutesEveryNoteByTheDrumMapAndBackByNoteModTwelveWhenOff)
{
    ValtorineAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.setGmKitMode (true);
    ASSERT_TRUE (processor.isGmKitMode());

    for (int note = 0; note < 128; ++note)
    {
        // A note the map lacks expects -1, the value padStartedBy returns when no pad starts.
        const auto expected = gmNotePads.count (note) != 0 ? gmNotePads.at (note) : -1;
        EXPECT_EQ (padStartedBy (processor, note), expected) << "note " << note;
    }

    processor.setGmKitMode (false);

    // With the mode off, note n starts pad n % 12: note 46 starts pad 10, note 127 starts pad 7.
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (padStartedBy (processor, note), note % 12) << "note " << note;
}

TEST (GmKitMode, GivesTheKitsRolesAndOffMakesEveryPadAnyAgain)
{
    ValtorineAudioProcessor processor;
    EXPECT_EQ (roleIdentifiers (processor), juce::StringArray ("any", "any", "any", "any", "any", "any", "any", "any", "any", "any", "any", "any"));

    processor.setGmKitMode (true);
    EXPECT_EQ (roleIdentifiers (processor), juce::StringArray (gmRoles, 12));

    // A pad's own role holds in either mode until the mode changes again.
    processor.setPadRole (padC, DrumCategory::perc);
    EXPECT_EQ (processor.padRoles[padC], PadRole (DrumCategory::perc));

    // Turning the mode off clears the role set on pad 0 while GM mode was on; the role given to
    // pad 3 after the change stays.
    processor.setGmKitMode (false);
    processor.setPadRole (3, DrumCategory::snare);
    EXPECT_EQ (processor.padRoles[padC], PadRole());
    EXPECT_EQ (processor.padRoles[3], PadRole (DrumCategory::snare));
}

// An open hat playing a constant 1.0 for a second; the closed and pedal hats play silence, so the
// output shows the open hat alone.
class HatChokeTest : public ::testing::Test
{
protected:
    static constexpr double rate = 48000.0;
    // The frame where the cutting note lands, about 14.6 ms in at 48 kHz.
    static constexpr int chokeFrame = 700;

    HatChokeTest()
    {
        processor.prepareToPlay (rate, 512);
        // The open hat plays 1.0 for one second, long past every render here, so any drop in level
        // comes from the choke. The kick pad is silent too, for the kick case below.
        ProcessorHarness::setPadConstant (processor, padASharp, static_cast<int> (rate), 1.0f);
        ProcessorHarness::setPadConstant (processor, padFSharp, static_cast<int> (rate), 0.0f);
        ProcessorHarness::setPadConstant (processor, padGSharp, static_cast<int> (rate), 0.0f);
        ProcessorHarness::setPadConstant (processor, padC, static_cast<int> (rate), 0.0f);
    }

    /** Plays the notes, frames counted from the first block's start, in blocks of blockSize. */
    std::vector<float> play (const std::vector<ProcessorHarness::Note>& notes, int numFrames, int blockSize)
    {
        std::vector<float> left;

        for (int start = 0; start < numFrames; start += blockSize)
        {
            const auto frames = std::min (blockSize, numFrames - start);
            std::vector<ProcessorHarness::Note> due;

            for (const auto& note : notes)
                if (note.frame >= start && note.frame < start + frames)
                    due.push_back ({ note.frame - start, note.noteNumber, note.velocity });

            const auto block = ProcessorHarness::render (processor, frames, due);

            for (int i = 0; i < frames; ++i)
                left.push_back (block.getSample (0, i));
        }

        return left;
    }

    static float largestStep (const std::vector<float>& samples, int from, int to)
    {
        float largest = 0.0f;

        // Starting at index 1 or later keeps i - 1 in range; the result is the largest jump
        // between neighbouring samples before index to.
        for (int i = std::max (1, from); i < to; ++i)
            largest = std::max (largest, std::abs (samples[(size_t) i] - samples[(size_t) i - 1]));

        return largest;
    }

    ValtorineAudioProcessor processor;
    // The output level the tests expect from the open hat's constant 1.0, as tanh (0.7 * 1.0).
    const float full = std::tanh (0.7f);
};

TEST_F (HatChokeTest, ClosedAndPedalHatsFadeTheOpenHatOutFromTheirFrameWithoutAStep)
{
    processor.setGmKitMode (true);
    const auto fade = static_cast<int> (std::lround (rate * HatChoke::fadeSeconds));

    for (const int cuttingNote : { 42, 44 })
    {
        // The choke frame 700 falls 188 frames into a 512 block, 60 into a 64 block and at the
        // start of a 1-frame block, so the fade must not depend on where blocks split.
        for (const int blockSize : { 512, 64, 1 })
        {
            SCOPED_TRACE (testing::Message() << "note " << cuttingNote << ", blocks of " << blockSize);
            // The open hat starts at frame 10; rendering two fade lengths past the choke leaves a
            // stretch after the fade to check for silence.
            const auto out = play ({ { 10, 46, 127 }, { chokeFrame, cuttingNote, 127 } }, chokeFrame + 2 * fade, blockSize);

            EXPECT_FLOAT_EQ (out[chokeFrame - 1], full);
            // The choke frame itself is already faded a little, but by less than a tenth.
            EXPECT_LT (out[chokeFrame], full);
            EXPECT_GT (out[chokeFrame], 0.9f * full);
            EXPECT_GT (out[(size_t) (chokeFrame + fade - 2)], 0.0f);

            // From one frame before the fade's end on, the output must be exactly zero.
            for (int i = chokeFrame + fade - 1; i < (int) out.size(); ++i)
                ASSERT_EQ (out[(size_t) i], 0.0f) << "frame " << i;

            // A cut would step by the whole level at once; the fade's steps are a fraction of it.
            EXPECT_LT (largestStep (out, chokeFrame - 1, chokeFrame + fade), 3.0f * full / static_cast<float> (fade));
            // After the fade the open hat's pad position reads -1.
            EXPECT_EQ (processor.padPositions[padASharp].load(), -1);
        }
    }
}

TEST_F (HatChokeTest, TheOpenHatPlaysOnWhenNothingCutsIt)
{
    struct Case
    {
        const char* what;
        bool gmKit;
        int note;
    };

    // Neither case may choke: hat roles on pads 6 and 10 with GM kit mode off, and note 36, the
    // kick, in GM kit mode.
    const Case cases[] = {
        { "GM kit mode off, even with hat roles", false, 6 },
        { "a kick in GM kit mode", true, 36 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        processor.setGmKitMode (c.gmKit);

        if (! c.gmKit)
        {
            processor.setPadRole (padFSharp, DrumCategory::hatClosed);
            processor.setPadRole (padASharp, DrumCategory::hatOpen);
        }

        // The open hat is note 46 in GM kit mode and note 10 with the mode off, which reaches pad
        // 10 by note mod 12. The render ends 600 frames after the second note, still inside the
        // one-second sample.
        const auto out = play ({ { 10, c.gmKit ? 46 : 10, 127 }, { chokeFrame, c.note, 127 } }, chokeFrame + 600, 512);
        EXPECT_FLOAT_EQ (out.back(), full);
    }
}

TEST_F (HatChokeTest, AnOpenHatStruckAgainAfterTheCutPlaysAtFullLevel)
{
    processor.setGmKitMode (true);
    const auto fade = static_cast<int> (std::lround (rate * HatChoke::fadeSeconds));

    // Struck again halfway through the fade: the new hit is not faded.
    const auto out = play ({ { 10, 46, 127 }, { chokeFrame, 42, 127 }, { chokeFrame + fade / 2, 46, 127 } }, chokeFrame + 3 * fade, 64);
    // The new hit's first frame is already at full level, not scaled by the fade still running.
    EXPECT_FLOAT_EQ (out[(size_t) (chokeFrame + fade / 2)], full);
    EXPECT_FLOAT_EQ (out.back(), full);
}

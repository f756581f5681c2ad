// Mix settings in every place a kit goes: the host's state, kit files and undo, and what they
// make of values no version of Norvik writes.
#include "KitTestSupport.h"
#include "ProcessorHarness.h"
#include "ValtorineAudioProcessor.h"
#include "kit/HostStateFormat.h"
#include "kit/ProcessorKitBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Every loop in this file runs over the processor's own pad count. mixForPad gives the only
// level-off, mute and solo to pads 11, 4 and 5, so those settings appear only when there are at
// least twelve pads.
constexpr int numPads = ValtorineAudioProcessor::numPads;

/** A different mix on every pad, each setting away from its default somewhere. */
PadMix mixForPad (int pad)
{
    PadMix mix;
    // The level falls in 3.5 dB steps, from 0 dB on pad 0 to -38.5 dB on pad 11.
    mix.levelDb = -3.5f * static_cast<float> (pad);
    mix.levelOff = pad == 11;
    // Pan runs from -1 on pad 0, through 0 on pad 6, to 5/6 on pad 11.
    mix.pan = static_cast<float> (pad - 6) / 6.0f;
    mix.tuneSemitones = pad - 6;
    // Cents cross zero between pads 5 and 6 (-5 and 2), running from -40 on pad 0 up to 37 on pad
    // 11.
    mix.tuneCents = pad * 7 - 40;
    // Only pads 0, 3, 6 and 9 get a length: 0, 37.5, 75 and 112.5 ms. Pad 0's 0 ms is still a set
    // value, not an absent one.
    mix.lengthMs = pad % 3 == 0 ? std::optional<double> (12.5 * pad) : std::nullopt;
    mix.reverse = pad % 2 == 1;
    mix.velocityAmount = static_cast<float> (pad) / 11.0f;
    // Choke groups cycle 0 to 4. For example, pad 7 is in group 2 and pad 11 in group 1.
    mix.chokeGroup = pad % 5;
    mix.mute = pad == 4;
    mix.solo = pad == 5;
    return mix;
}

// SetUp writes one click per pad into samples. home is a ScopedHomeFolder kept for the whole test.
class MixSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Click i is 4800 + 2i samples at 48 kHz, so pad 0's click is 0.1 s and pad 11's is 4822
        // samples. Each file therefore has a length of its own.
        for (int i = 0; i < numPads; ++i)
            ASSERT_TRUE (TestAudioFiles::writeClick (samples.getChild ("click" + juce::String (i) + ".wav"), 4800 + 2 * i, 48000.0));
    }

    /** A processor on the samples folder with mixForPad on every pad and levels matched. */
    void mixEveryPad (ValtorineAudioProcessor& processor) const
    {
        // The processor is prepared at the clicks' own rate of 48 kHz before the folder loads.
        processor.prepareToPlay (48000.0, 512);
        processor.setSampleFolder (samples.getFolder());

        // An ASSERT inside this void helper returns only from the helper. The calling test goes
        // on, so a failed setPadMix shows up again in the later checks.
        for (int pad = 0; pad < numPads; ++pad)
            ASSERT_TRUE (processor.setPadMix (pad, mixForPad (pad)));

        // Match levels is switched on after the mixes are set, so expectEveryPadMixed checks it
        // alongside them.
        processor.setMatchLevels (true);
    }

    // The processor's per-pad mix is compared with mixForPad, and matchLevels must be on, whatever
    // path the processor took to get there.
    static void expectEveryPadMixed (const ValtorineAudioProcessor& processor)
    {
        for (int pad = 0; pad < numPads; ++pad)
            EXPECT_EQ (processor.padMixes[pad], mixForPad (pad)) << "pad " << pad;

        EXPECT_TRUE (processor.matchLevels);
    }

    ScopedHomeFolder home;
    TemporaryFolder samples;
};
} // namespace

TEST_F (MixSettings, SurviveTheHostStateAKitFileAndUndo)
{
    ValtorineAudioProcessor mixed;
    mixEveryPad (mixed);

    {
        SCOPED_TRACE ("host state");
        ValtorineAudioProcessor restored;
        restored.prepareToPlay (48000.0, 512);
        // The state is saved from the mixed processor and restored into a fresh, prepared one, as
        // a host would do.
        ProcessorHarness::restoreState (restored, ProcessorHarness::saveState (mixed));
        expectEveryPadMixed (restored);

        // padLengths must match as well, so tune and length shape the restored samples exactly as
        // they did the originals.
        for (int pad = 0; pad < numPads; ++pad)
            EXPECT_EQ (restored.padLengths[pad], mixed.padLengths[pad]) << "pad " << pad << " is shaped as it was";
    }

    {
        SCOPED_TRACE ("kit file");
        // The kit travels as JSON text, as a kit file holds it, and is parsed back before being
        // applied.
        const auto text = ProcessorKitBridge::capture (mixed).toJson();
        ValtorineAudioProcessor loaded;
        loaded.prepareToPlay (48000.0, 512);
        ProcessorKitBridge::apply (*KitDocument::fromJson (text), loaded);
        expectEveryPadMixed (loaded);
    }

    {
        SCOPED_TRACE ("undo and redo");
        // The changed mix is all defaults except +12 semitones and +6 dB. Its length is unset, so
        // the whole click plays.
        const auto changed = [] { PadMix mix; mix.tuneSemitones = 12; mix.levelDb = 6.0f; return mix; }();
        const auto lengthBefore = mixed.padLengths[0];
        // Two separate steps are recorded. Two undos must return pad 0 to mixForPad (0) and match
        // levels to on.
        mixed.recordPadsStep ([&] { mixed.setPadMix (0, changed); });
        mixed.recordPadsStep ([&] { mixed.setMatchLevels (false); });
        ASSERT_TRUE (mixed.undoPadsStep());
        ASSERT_TRUE (mixed.undoPadsStep());
        expectEveryPadMixed (mixed);
        EXPECT_EQ (mixed.padLengths[0], lengthBefore) << "pad 0 shaped as before the change";

        // One redo re-applies only the first step, pad 0's change. Match levels stays on.
        ASSERT_TRUE (mixed.redoPadsStep());
        EXPECT_EQ (mixed.padMixes[0], changed);
        // Worked number: an octave up halves the 4800-sample click0 to about 2400 samples. The
        // tolerance accepts anything from 2400 to 2412.
        EXPECT_NEAR (mixed.padLengths[0], 2406, 6) << "pad 0's click an octave up, whole";
    }
}

TEST_F (MixSettings, AtTheirDefaultsWriteNothingNew)
{
    ValtorineAudioProcessor plain, reset;
    plain.setSampleFolder (samples.getFolder());
    reset.setSampleFolder (samples.getFolder());
    // reset first takes plain's pads, so the two processors differ only in the mix settings
    // changed below and not in which samples the folder gave each of them.
    reset.restorePads (plain.capturePads());

    for (int pad = 0; pad < numPads; ++pad)
        reset.setPadMix (pad, mixForPad (pad));

    reset.setMatchLevels (true);

    for (int pad = 0; pad < numPads; ++pad)
        reset.setPadMix (pad, {});

    reset.setMatchLevels (false);

    EXPECT_EQ (ProcessorHarness::saveState (reset), ProcessorHarness::saveState (plain));
    EXPECT_EQ (ProcessorKitBridge::capture (reset).toJson(), ProcessorKitBridge::capture (plain).toJson());
    // A kit at default mixes carries no "mix" text at all, so older readers see nothing new.
    EXPECT_FALSE (ProcessorKitBridge::capture (plain).toJson().contains ("mix"));
}

TEST (MixSettingsReading, ValuesNoVersionWritesLoadClampedOrAsTheirDefault)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* property;
        juce::var value;
        std::function<bool (const PadMix&)> holds;
        bool inJson = true; // JSON has no NaN or infinity
    };

    // The cases show the ranges. Level clamps to -60..12 dB, pan to -1..1, tune to 24, cents to
    // -100 and velocity to 0..1. Non-numbers, NaN and infinities fall back to the default. A
    // negative or infinite length means none, while 0 is kept. Any choke value outside whole
    // numbers 0 to 4, such as 2.5, -1 or 1e9, gives 0. Flags such as levelOff, reverse and mute
    // become true only from a real true.
    const Case cases[] = {
        { "level", 100.0, [] (const PadMix& m) { return m.levelDb == 12.0f; } },
        { "level", -1e9, [] (const PadMix& m) { return m.levelDb == -60.0f; } },
        { "level", "loud", [] (const PadMix& m) { return m.levelDb == 0.0f; } },
        { "level", nan, [] (const PadMix& m) { return m.levelDb == 0.0f; }, false },
        { "level", -infinity, [] (const PadMix& m) { return m.levelDb == 0.0f && ! m.levelOff; }, false },
        { "levelOff", 1, [] (const PadMix& m) { return ! m.levelOff; } },
        { "pan", -7.0, [] (const PadMix& m) { return m.pan == -1.0f; } },
        { "pan", juce::var(), [] (const PadMix& m) { return m.pan == 0.0f; } },
        { "tune", 1e9, [] (const PadMix& m) { return m.tuneSemitones == 24; } },
        { "tune", true, [] (const PadMix& m) { return m.tuneSemitones == 0; } },
        { "cents", -1e9, [] (const PadMix& m) { return m.tuneCents == -100; } },
        { "length", -1.0, [] (const PadMix& m) { return ! m.lengthMs.has_value(); } },
        { "length", 1e300, [] (const PadMix& m) { return m.lengthMs == PadMix::maxLengthMs; } },
        { "length", infinity, [] (const PadMix& m) { return ! m.lengthMs.has_value(); }, false },
        { "length", 0, [] (const PadMix& m) { return m.lengthMs == 0.0; } },
        { "velocity", 2.0, [] (const PadMix& m) { return m.velocityAmount == 1.0f; } },
        { "velocity", -0.5, [] (const PadMix& m) { return m.velocityAmount == 0.0f; } },
        { "choke", 1e9, [] (const PadMix& m) { return m.chokeGroup == 0; } },
        { "choke", 2.5, [] (const PadMix& m) { return m.chokeGroup == 0; } },
        { "choke", -1, [] (const PadMix& m) { return m.chokeGroup == 0; } },
        { "choke", 4, [] (const PadMix& m) { return m.chokeGroup == 4; } },
        { "reverse", "yes", [] (const PadMix& m) { return ! m.reverse; } },
        { "mute", juce::var (juce::Array<juce::var> { true }), [] (const PadMix& m) { return ! m.mute; } },
        { "solo", true, [] (const PadMix& m) { return m.solo; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.property) + " = " + juce::JSON::toString (c.value, true));

        // The host's state: the value as a property of the first pad's child.
        KitModel kit;
        // A default kit is written as a host-state tree, and one property of the first pad is then
        // overwritten with the test value.
        auto tree = HostStateFormat::write (kit, false);
        tree.getChild (0).setProperty (c.property, c.value, nullptr);
        juce::MemoryOutputStream blob;
        // The tree goes through the same binary blob a host stores, and is read back with
        // readBlob.
        tree.writeToStream (blob);
        const auto fromState = HostStateFormat::readBlob (blob.getData(), blob.getDataSize());
        ASSERT_TRUE (fromState.has_value());
        EXPECT_TRUE (c.holds (fromState->pads[0].mix));
        // Pad 1 must keep its defaults, so a bad value does not spill into other pads.
        EXPECT_EQ (fromState->pads[1].mix, PadMix()) << "the other pads load with their defaults";

        if (! c.inJson)
            continue;

        // A kit file: the value in the first pad's mix object.
        auto* settings = new juce::DynamicObject();
        settings->setProperty (c.property, c.value);
        // Two pads, pad 1 locked. The mix array's second entry, 7, is not an object, so pad 1's
        // mix must still come out as defaults.
        const auto text = "{ \"samples\": [\"/a.wav\", \"/b.wav\"], \"locks\": [false, true], \"folderPath\": \"/\", \"mix\": ["
                          + juce::JSON::toString (juce::var (settings), true) + ", 7] }";
        const auto fromKit = KitDocument::fromJson (text);
        ASSERT_TRUE (fromKit.has_value()) << text;
        ASSERT_EQ (fromKit->pads.size(), 2u);
        EXPECT_TRUE (c.holds (fromKit->pads[0].mix)) << text;
        EXPECT_EQ (fromKit->pads[1].mix, PadMix());
        EXPECT_TRUE (fromKit->pads[1].locked) << "the rest of the kit loads";
    }
}

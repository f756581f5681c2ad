// Together in every place a kit goes: the host's state, kit files and undo; written only away
// from 0, and read from values no version of Norvik writes.
#include "KitTestSupport.h"
#include "ProcessorHarness.h"
#include "ValtorineAudioProcessor.h"
#include "kit/HostStateFormat.h"
#include "kit/ProcessorKitBridge.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The fixture writes three clicks into a temporary samples folder, under a scoped home folder.
class TogetherSetting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE (TestAudioFiles::writeClick (samples.getChild ("click" + juce::String (i) + ".wav")));
    }

    ScopedHomeFolder home;
    TemporaryFolder samples;
};
} // namespace

TEST_F (TogetherSetting, SurvivesTheHostStateAKitFileAndUndo)
{
    ValtorineAudioProcessor together;
    together.setSampleFolder (samples.getFolder());
    // 40 is a value inside the 0 to 100 range that the reading test below shows values clamping
    // to.
    together.setTogether (40);

    ValtorineAudioProcessor restored;
    ProcessorHarness::restoreState (restored, ProcessorHarness::saveState (together));
    EXPECT_EQ (restored.getTogether(), 40) << "host state";

    ValtorineAudioProcessor loaded;
    // The setting goes through capture, JSON text, parsing and apply, as a kit file would carry
    // it.
    ProcessorKitBridge::apply (*KitDocument::fromJson (ProcessorKitBridge::capture (together).toJson()), loaded);
    EXPECT_EQ (loaded.getTogether(), 40) << "kit file";

    // A change of Together is recorded as one step. Undo brings back 40 and redo brings back 75.
    together.recordPadsStep ([&] { together.setTogether (75); });
    ASSERT_TRUE (together.undoPadsStep()) << "a change of Together is a step of its own";
    EXPECT_EQ (together.getTogether(), 40);
    ASSERT_TRUE (together.redoPadsStep());
    EXPECT_EQ (together.getTogether(), 75);

    // A kit saved without Together brings the default back, as it does the other settings.
    ProcessorKitBridge::apply (*KitDocument::fromJson ("{ \"samples\": [], \"locks\": [], \"folderPath\": \"\" }"), together);
    EXPECT_EQ (together.getTogether(), 0);
}

TEST_F (TogetherSetting, AtZeroWritesNothingNew)
{
    ValtorineAudioProcessor plain, reset;
    plain.setSampleFolder (samples.getFolder());
    reset.setSampleFolder (samples.getFolder());
    // reset takes plain's pads, so the two states differ only in Together.
    reset.restorePads (plain.capturePads());
    reset.setTogether (60);
    EXPECT_NE (ProcessorHarness::saveState (reset), ProcessorHarness::saveState (plain));
    // A non-zero Together adds one key, "together", after the rest, in the formatted JSON's CRLF
    // line layout.
    EXPECT_TRUE (ProcessorKitBridge::capture (reset).toJson().endsWith (",\r\n  \"together\": 60\r\n}"));

    reset.setTogether (0);
    // Back at 0, the host state and kit text must match the untouched processor byte for byte.
    EXPECT_EQ (ProcessorHarness::saveState (reset), ProcessorHarness::saveState (plain));
    EXPECT_EQ (ProcessorKitBridge::capture (reset).toJson(), ProcessorKitBridge::capture (plain).toJson());
    EXPECT_FALSE (ProcessorKitBridge::capture (plain).toJson().contains ("together"));
}

TEST (TogetherSettingReading, ValuesNoVersionWritesLoadClampedOrAsZero)
{
    struct Case
    {
        juce::var value;
        int expected;
        bool inJson = true; // JSON has no NaN or infinity
    };

    // Whole numbers are kept. 250 clamps to 100 and -5 to 0. 33.6 rounds to 34. Text, even "50",
    // and bools and arrays all read as 0.
    const Case cases[] = {
        { 55, 55 },
        { 250, 100 },
        { -5, 0 },
        { 33.6, 34 },
        { 1e300, 100 },
        { "half", 0 },
        { "50", 0 },
        { true, 0 },
        { juce::var (juce::Array<juce::var> { 50 }), 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0, false },
        { std::numeric_limits<double>::infinity(), 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::JSON::toString (c.value, true));

        auto tree = HostStateFormat::write (KitModel(), false);
        // Together is a property of the tree's root, not of a pad's child.
        tree.setProperty ("together", c.value, nullptr);
        juce::MemoryOutputStream blob;
        tree.writeToStream (blob);
        const auto fromState = HostStateFormat::readBlob (blob.getData(), blob.getDataSize());
        ASSERT_TRUE (fromState.has_value());
        EXPECT_EQ (fromState->together, c.expected);

        if (! c.inJson)
            continue;

        const auto text = "{ \"samples\": [\"/a.wav\"], \"locks\": [true], \"folderPath\": \"/\", \"together\": "
                          + juce::JSON::toString (c.value, true) + " }";
        const auto fromKit = KitDocument::fromJson (text);
        ASSERT_TRUE (fromKit.has_value()) << text;
        EXPECT_EQ (fromKit->together, c.expected) << text;
        // A kit with a bad Together still loads its pads, shown by pad 0's lock.
        EXPECT_TRUE (fromKit->pads.at (0).locked) << "the rest of the kit loads";
    }
}

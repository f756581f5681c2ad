// The pads' roles and GM kit mode in the host's state.
#include "ProcessorHarness.h"
#include "TestAudioFiles.h"
#include "kit/StateBlobCheck.h"

#include <gtest/gtest.h>

namespace
{
using ProcessorHarness::restoreState;
using ProcessorHarness::saveState;

// Serialises a hand-built tree the same way a saved state is written, so restoreState can read it
// like the output of saveState. The flush trims the block to the bytes actually written, so no
// spare capacity trails the state.
juce::MemoryBlock encode (const juce::ValueTree& tree)
{
    juce::MemoryBlock state;
    juce::MemoryOutputStream stream (state, false);
    tree.writeToStream (stream);
    stream.flush();
    return state;
}

/** A processor in GM kit mode whose pads 0 and 3 have roles of their own. */
void giveRoles (ValtorineAudioProcessor& processor)
{
    // After this call pad 0 holds perc and pad 3 holds no role, which the save writes as "any".
    // Every other pad keeps its GM default; for example, pad 10 saves as hat_open.
    processor.setGmKitMode (true);
    processor.setPadRole (0, DrumCategory::perc);
    processor.setPadRole (3, std::nullopt);
}
} // namespace

// The new keys must come after the existing ones. gmKit is the third root property, and role is
// the fourth property of a pad, after the three per-pad properties that the older-state case
// builds by hand.
TEST (RoleState, RolesAndModeFollowTheExistingPropertiesAndPassTheBlobCheck)
{
    ValtorineAudioProcessor processor;
    giveRoles (processor);
    const auto state = saveState (processor);
    ASSERT_TRUE (StateBlobCheck::isWellFormedTree (state.getData(), state.getSize()));

    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
    EXPECT_EQ (tree.getPropertyName (0).toString(), "sampleFolder");
    EXPECT_EQ (tree.getPropertyName (1).toString(), "folderLoaded");
    EXPECT_EQ (tree.getPropertyName (2).toString(), "gmKit");
    EXPECT_TRUE (tree["gmKit"].isBool());
    // One child per pad, in pad order, so child indices are pad numbers.
    ASSERT_EQ (tree.getNumChildren(), 12);
    EXPECT_EQ (tree.getChild (0).getPropertyName (3).toString(), "role");
    EXPECT_EQ (tree.getChild (0)["role"].toString(), "perc");
    EXPECT_EQ (tree.getChild (3)["role"].toString(), "any");
    EXPECT_EQ (tree.getChild (10)["role"].toString(), "hat_open");
}

// The mode is turned on and then off again, so this checks that "off" writes nothing. Checking
// only the default would not show that. With no roles and no mode, the root keeps just its two
// properties and each pad keeps just three.
TEST (RoleState, WithoutRolesOrTheModeTheStateIsWrittenAsBefore)
{
    ValtorineAudioProcessor processor;
    processor.setGmKitMode (true);
    processor.setGmKitMode (false);
    const auto state = saveState (processor);
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());

    EXPECT_EQ (tree.getNumProperties(), 2);
    ASSERT_EQ (tree.getNumChildren(), 12);

    for (int pad = 0; pad < 12; ++pad)
        EXPECT_EQ (tree.getChild (pad).getNumProperties(), 3) << "pad " << pad;
}

TEST (RoleState, RestoresRolesAndModeAndTheChokeWithThem)
{
    ValtorineAudioProcessor original;
    giveRoles (original);

    ValtorineAudioProcessor restored;
    // The processor is prepared before the restore so that the render below runs at a known rate.
    restored.prepareToPlay (48000.0, 512);
    restoreState (restored, saveState (original));

    EXPECT_TRUE (restored.isGmKitMode());

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        EXPECT_EQ (restored.padRoles[pad], original.padRoles[pad]) << "pad " << pad;

    // The restored hats choke: the open hat stops within the fade.
    ProcessorHarness::setPadConstant (restored, 10, 48000, 1.0f);
    // Pad 10 holds a full second of ones, so only a choke can stop it within a 512-frame block.
    // Pad 6 is silent and only matters as the closing hat.
    ProcessorHarness::setPadConstant (restored, 6, 48000, 0.0f);
    // Note 46 at frame 0 and note 42 at frame 100 reach the hats through the restored roles. A
    // position of -1 afterwards means the open hat has stopped.
    ProcessorHarness::render (restored, 512, { { 0, 46, 127 }, { 100, 42, 127 } });
    EXPECT_EQ (restored.padPositions[10].load(), -1);
}

// There are three kinds of input: no role property and no gmKit key, an unknown role name with the
// mode key, and a role that is not a string. In every case, any roles and mode set before the
// restore must be cleared.
TEST (RoleState, OlderStatesAndUnknownRolesReadAsAnyWithTheModeOff)
{
    struct Case
    {
        const char* what;
        const char* role; // nullptr: no role property
        bool withMode;
    };

    const Case cases[] = {
        { "a state from before roles", nullptr, false },
        { "a role this version does not know", "cowbell_xl", true },
        { "a role of the wrong type", "", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The layout matches a saved state: a VALTORINE root, the two folder properties, and one
        // PAD child per pad.
        juce::ValueTree tree ("VALTORINE");
        tree.setProperty ("sampleFolder", "", nullptr);
        tree.setProperty ("folderLoaded", false, nullptr);

        if (c.withMode)
            tree.setProperty ("gmKit", false, nullptr);

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        {
            juce::ValueTree padState ("PAD");
            padState.setProperty ("locked", false, nullptr);
            padState.setProperty ("samplePath", "", nullptr);
            padState.setProperty ("sampleName", "", nullptr);

            if (c.role != nullptr)
                padState.setProperty ("role", juce::String (c.role).isEmpty() ? juce::var (5) : juce::var (c.role), nullptr);

            tree.appendChild (padState, nullptr);
        }

        ValtorineAudioProcessor processor;
        // Roles and the mode are set first, so the checks show that the restore overwrites them
        // rather than just leaving the defaults in place.
        giveRoles (processor);
        restoreState (processor, encode (tree));

        EXPECT_FALSE (processor.isGmKitMode());

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
            EXPECT_EQ (processor.padRoles[pad], PadRole()) << "pad " << pad;

        // Routing is note mod 12 again: note 46 plays pad 10, note 47 pad 11.
        const auto before = processor.padTriggerCounts[11].load();
        ProcessorHarness::render (processor, 16, { { 0, 47, 100 } });
        // 47 mod 12 is 11, so one note-on must raise pad 11's count by exactly one.
        EXPECT_EQ (processor.padTriggerCounts[11].load(), before + 1);
    }
}

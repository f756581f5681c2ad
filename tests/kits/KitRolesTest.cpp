// Pad roles and GM kit mode in kit files, and through the bridge to the processor.
#include "KitTestSupport.h"
#include "ValtorineAudioProcessor.h"
#include "kit/ProcessorKitBridge.h"

#include <gtest/gtest.h>

namespace
{
// Same layout as the library tests' kit: twelve pads with pads 0, 3, 6 and 9 locked, and no roles
// or mode set, so it writes the older three-member text.
KitDocument twelvePadKit()
{
    KitDocument kit;

    for (int i = 0; i < 12; ++i)
        kit.pads.push_back ({ "/s/" + juce::String (i) + ".wav", i % 3 == 0 });

    kit.folderPath = "/s";
    return kit;
}

// Builds a GM kit with one role per pad, then clears pad 3 so one unset role is also covered; it
// is written as "any".
KitDocument gmKit()
{
    auto kit = twelvePadKit();
    kit.gmKit = true;
    const DrumCategory roles[] = { DrumCategory::kick, DrumCategory::rim, DrumCategory::snare, DrumCategory::clap,
                                   DrumCategory::crash, DrumCategory::tom, DrumCategory::hatClosed, DrumCategory::tom,
                                   DrumCategory::hatPedal, DrumCategory::tom, DrumCategory::hatOpen, DrumCategory::ride };

    for (size_t i = 0; i < 12; ++i)
        kit.pads[i].role = roles[i];

    kit.pads[3].role = std::nullopt;
    return kit;
}

/** How kit files were read before roles existed: the three members, nothing else. A copy of
    that reader, so a kit written now is checked against it as it was. */
struct KitAsReadBefore
{
    juce::StringArray samples;
    std::vector<bool> locks;
    juce::String folderPath;
};

// A null object pointer covers text that is not JSON or whose top level is not an object.
std::optional<KitAsReadBefore> readAsBefore (const juce::String& text)
{
    const auto parsed = juce::JSON::parse (text);
    auto* object = parsed.getDynamicObject();

    if (object == nullptr)
        return std::nullopt;

    KitAsReadBefore kit;
    kit.folderPath = object->getProperty ("folderPath").toString();
    const auto* samples = object->getProperty ("samples").getArray();
    const auto* locks = object->getProperty ("locks").getArray();

    // Without both arrays, the kit read so far is returned with just its folder path.
    if (samples == nullptr || locks == nullptr)
        return kit;

    // Reads at most twelve pads; a lock missing from a short locks array reads as false.
    for (int i = 0; i < juce::jmin (12, samples->size()); ++i)
    {
        kit.samples.add (samples->getReference (i).toString());
        kit.locks.push_back (i < locks->size() && static_cast<bool> (locks->getReference (i)));
    }

    return kit;
}
} // namespace

// Adding roles must leave the older members' text untouched and add the new members only at the
// end.
TEST (KitRolesText, AKitWithRolesAddsThemAfterTheExistingMembers)
{
    const auto plainText = twelvePadKit().toJson();
    const auto text = gmKit().toJson();

    ASSERT_TRUE (plainText.endsWith ("\"/s\"\r\n}"));
    // dropLastCharacters (3) removes the closing "\r\n}", so the roles array and gmKit are
    // appended right after the "/s" value; pad 3's cleared role appears in fourth place as "any".
    EXPECT_EQ (text, plainText.dropLastCharacters (3)
                         + ",\r\n  \"roles\": [\r\n    \"kick\",\r\n    \"rim\",\r\n    \"snare\",\r\n    \"any\",\r\n"
                           "    \"crash\",\r\n    \"tom\",\r\n    \"hat_closed\",\r\n    \"tom\",\r\n    \"hat_pedal\",\r\n"
                           "    \"tom\",\r\n    \"hat_open\",\r\n    \"ride\"\r\n  ],\r\n  \"gmKit\": true\r\n}");

    // Either a role or the mode alone is worth writing; neither writes the kit as before.
    auto oneRole = twelvePadKit();
    // Setting one role without the mode still writes both new members, with gmKit written as
    // false.
    oneRole.pads[5].role = DrumCategory::perc;
    EXPECT_TRUE (oneRole.toJson().contains ("\"gmKit\": false"));

    auto modeOnly = twelvePadKit();
    modeOnly.gmKit = true;
    // Setting only the mode still writes the roles array, with each pad's role written as "any".
    EXPECT_TRUE (modeOnly.toJson().contains ("\"roles\": [\r\n    \"any\","));
}

// The same text must read back fully through fromJson and also give an older reader the same
// samples, locks and folder.
TEST (KitRolesText, ReadsBackAndOlderReadersSeeTheSameKit)
{
    const auto kit = gmKit();
    const auto text = kit.toJson();

    const auto readBack = KitDocument::fromJson (text);
    ASSERT_TRUE (readBack.has_value());
    EXPECT_TRUE (readBack->gmKit);
    ASSERT_EQ (readBack->pads.size(), 12u);

    for (size_t i = 0; i < 12; ++i)
    {
        EXPECT_EQ (readBack->pads[i].role, kit.pads[i].role) << "pad " << i;
        EXPECT_EQ (readBack->pads[i].samplePath, kit.pads[i].samplePath);
    }

    // Any change to the older members' names or layout would make this reader see a different kit.
    const auto old = readAsBefore (text);
    ASSERT_TRUE (old.has_value());
    EXPECT_EQ (old->folderPath, "/s");
    ASSERT_EQ (old->samples.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (old->samples[i], kit.pads[(size_t) i].samplePath);
        EXPECT_EQ (old->locks[(size_t) i], kit.pads[(size_t) i].locked);
    }
}

// Roles are read leniently: anything that is not a known lowercase role string reads as no role,
// and a gmKit that is not a boolean reads as false.
TEST (KitRolesText, MissingUnknownAndMistypedRolesReadAsAny)
{
    struct Case
    {
        const char* what;
        const char* extraMembers;
        std::vector<PadRole> roles;
        bool gmKit;
    };

    // "Kick" is capitalised and 3 is a number, so neither matches a role, and a one-entry roles
    // array leaves the remaining two pads unset.
    const Case cases[] = {
        { "a kit from before roles", "", { {}, {}, {} }, false },
        { "known roles", R"(, "roles": ["snare", "any", "hat_open"], "gmKit": true)", { DrumCategory::snare, {}, DrumCategory::hatOpen }, true },
        { "unknown and mistyped roles", R"(, "roles": ["gong", 3, "Kick"], "gmKit": true)", { {}, {}, {} }, true },
        { "a short roles array", R"(, "roles": ["tom"])", { DrumCategory::tom, {}, {} }, false },
        { "roles not an array, mode not a bool", R"(, "roles": "kick", "gmKit": "yes")", { {}, {}, {} }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case shares the same three samples and locks, so only the appended members differ
        // between cases.
        const auto kit = KitDocument::fromJson (juce::String (R"({"samples": ["/0", "/1", "/2"], "locks": [true, false, true])") + c.extraMembers + "}");
        ASSERT_TRUE (kit.has_value());
        ASSERT_EQ (kit->pads.size(), 3u);
        EXPECT_EQ (kit->gmKit, c.gmKit);

        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ (kit->pads[i].role, c.roles[i]) << "pad " << i;
    }
}

// Writes twelve click files into each of two subfolders of a temporary folder, so a processor can
// load either folder as a sample folder.
class KitRolesApplying : public ::testing::Test
{
protected:
    KitRolesApplying()
    {
        for (int i = 0; i < 12; ++i)
        {
            TestAudioFiles::writeClick (samples.getChild ("first/click" + juce::String (i) + ".wav"));
            TestAudioFiles::writeClick (samples.getChild ("second/click" + juce::String (i) + ".wav"));
        }
    }

    TemporaryFolder samples;
    ValtorineAudioProcessor processor;
};

TEST_F (KitRolesApplying, CaptureAndApplyCarryRolesAndMode)
{
    processor.setGmKitMode (true);
    processor.setPadRole (3, DrumCategory::perc);
    const auto captured = ProcessorKitBridge::capture (processor);

    EXPECT_TRUE (captured.gmKit);
    // Pad 3 holds the role just set, while pad 10 was never set, so hatOpen is the processor's own
    // role for that pad.
    EXPECT_EQ (captured.pads[3].role, PadRole (DrumCategory::perc));
    EXPECT_EQ (captured.pads[10].role, PadRole (DrumCategory::hatOpen));

    ValtorineAudioProcessor other;
    // Applying the captured kit to a fresh processor must reproduce the mode and all twelve roles.
    ProcessorKitBridge::apply (captured, other);
    EXPECT_TRUE (other.isGmKitMode());

    for (int pad = 0; pad < 12; ++pad)
        EXPECT_EQ (other.padRoles[pad], processor.padRoles[pad]) << "pad " << pad;

    // A kit from before roles turns the mode off and makes every pad any.
    ProcessorKitBridge::apply (*KitDocument::fromJson (R"({"samples": [], "locks": []})"), other);
    // A kit from before roles has neither member, so applying it turns the mode off and resets all
    // twelve roles, instead of keeping the roles from the previous apply.
    EXPECT_FALSE (other.isGmKitMode());

    for (const auto& role : other.padRoles)
        EXPECT_EQ (role, PadRole());
}

// Roles must already be in place when the folder change re-rolls missing pads; otherwise pad 2
// would be re-rolled under its old role.
TEST_F (KitRolesApplying, TheKitsRolesAreSetBeforeItsFolderRerollsThePads)
{
    processor.setSampleFolder (samples.getChild ("first"));
    // Waits for the first folder's analysis to finish before capturing, so the second folder is
    // the only one the library has not yet analysed.
    processor.libraryAnalyser.waitUntilIdle();

    // The second folder is new to the library, so no role has a file there yet: a pad re-rolled
    // by its role falls back and says so, a pad re-rolled as any does not.
    auto kit = ProcessorKitBridge::capture (processor);
    kit.folderPath = samples.getChild ("second").getFullPathName();
    // Pad 2 gets a role and a sample path that does not exist, so applying the kit must re-roll it
    // from the second folder by that role.
    kit.pads[2].role = DrumCategory::snare;
    kit.pads[2].samplePath = samples.getChild ("second/none.wav").getFullPathName();
    // Pad 4 also points at a missing file but keeps its captured role, which gives a re-rolled pad
    // to compare pad 2 against.
    kit.pads[4].samplePath = samples.getChild ("second/none.wav").getFullPathName();

    ProcessorKitBridge::apply (kit, processor);

    EXPECT_TRUE (processor.padSamplePaths[2].startsWith (samples.getChild ("second").getFullPathName()));
    // Pad 2's re-roll by role had to fall back, while pad 4's is expected not to be marked as a
    // fallback.
    EXPECT_TRUE (processor.padRoleFellBack[2]);
    EXPECT_FALSE (processor.padRoleFellBack[4]);
}

/*
 * Tests grooves from end to end: the library's built-in grooves, the choice of a pad for each
 * groove role, GroovePlayer's timing against host positions or its own tempo, the processor's
 * playback, saving groove settings in states and kit files, and the roll that changes the kick's
 * file at each bar line. GroovePlayer is driven by hitsFor, which fills a buffer with pad hits for
 * one block and returns how many. The processor tests give the kick pad a one-frame click or
 * constant-level files, so each kick shows in the output as a single known frame or level. Most
 * player tests hear only the House groove's kicks, routed to pad 0, which fall on every beat.
 */
#include "ProcessorHarness.h"
#include "TestAudioFiles.h"
#include "grooves/GrooveLibrary.h"
#include "grooves/GroovePadChoice.h"
#include "grooves/GroovePlayer.h"
#include "kit/HostStateFormat.h"
#include "kit/KitDocument.h"
#include "kit/ProcessorKitBridge.h"
#include "playing/GmDrumMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
using Pads = std::array<GroovePadChoice::Pad, GroovePadChoice::numPads>;

// Fills pads from pad 0 in list order, each marked playable with the given category and an empty
// role; pads past the list keep their value-initialised fields.
Pads padsOfCategories (std::initializer_list<std::optional<DrumCategory>> categories)
{
    Pads pads {};
    size_t pad = 0;

    for (const auto& category : categories)
        pads[pad++] = { true, category, {} };

    return pads;
}

// The pad chosen for a role; -1 in the expectations below means the role plays nowhere.
std::int8_t padOf (const GroovePadChoice::PadsByRole& chosen, GrooveRole role)
{
    return chosen[static_cast<size_t> (role)];
}

// Stands for a pad whose file's category is not known.
constexpr auto unknown = std::nullopt;
using C = DrumCategory;
} // namespace

TEST (GrooveLibrary, TenOrMoreNamedGroovesWithGhostNotesAtTemposAMidiFileHoldsExactly)
{
    const auto& grooves = GrooveLibrary::all();
    ASSERT_GE (grooves.size(), 10u);
    std::set<juce::String> names;

    for (const auto& groove : grooves)
    {
        SCOPED_TRACE (groove.name);
        names.insert (groove.name);
        // Finding each groove by its upper-case name at its own index shows the lookup ignores
        // letter case.
        EXPECT_EQ (GrooveLibrary::indexOf (groove.name.toUpperCase()), static_cast<int> (&groove - grooves.data()));
        EXPECT_TRUE (groove.bars >= 1 && groove.bars <= 4);
        EXPECT_TRUE (groove.defaultBpm >= GrooveSettings::minBpm && groove.defaultBpm <= GrooveSettings::maxBpm);
        // A MIDI tempo is microseconds per quarter note, so 60,000,000 / bpm must be whole: 120
        // bpm gives 500000 exactly.
        EXPECT_EQ (60'000'000 % groove.defaultBpm, 0);

        const auto kicks = std::count_if (groove.hits.begin(), groove.hits.end(), [] (const GrooveHit& h) { return h.role == GrooveRole::kick; });
        // A ghost note here is any hit at velocity 60 or less.
        const auto ghosts = std::count_if (groove.hits.begin(), groove.hits.end(), [] (const GrooveHit& h) { return h.velocity <= 60; });
        EXPECT_GT (kicks, 0);
        EXPECT_GT (ghosts, 0);
        EXPECT_TRUE (std::is_sorted (groove.hits.begin(), groove.hits.end(), [] (const GrooveHit& a, const GrooveHit& b) { return a.tick < b.tick; }));
        // The last hit must fall before the groove's length, so no hit lands on the loop point.
        EXPECT_LT (groove.hits.back().tick, groove.lengthInTicks());
    }

    EXPECT_EQ (names.size(), grooves.size());
    EXPECT_EQ (GrooveLibrary::indexOf ("No Such Groove"), -1);
}

TEST (GroovePadChoice, PicksTheFirstPadOfEachDrumsCategoryElseTheFixedPadOfAnUnknownFile)
{
    struct Case
    {
        const char* shows;
        Pads pads;
        bool gmKitMode;
        std::vector<std::pair<GrooveRole, int>> expected;
    };

    // Every pad is playable, with category other and the GM role of its position; the listed pads
    // are then made silent.
    auto gmPads = [] (std::initializer_list<int> silent)
    {
        Pads pads {};

        for (size_t pad = 0; pad < pads.size(); ++pad)
            pads[pad] = { true, C::other, GmDrumMap::roles()[pad] };

        for (auto pad : silent)
            pads[static_cast<size_t> (pad)].playable = false;

        return pads;
    };

    // The expectations follow one rule: a role takes the first playable pad of its category in pad
    // order, else its fixed pad when that pad's file is unknown, else none. In the first case the
    // toms on pads 4 and 6 cover three tom roles, low on 4 and mid and high on 6, and ride, with
    // no ride pad, falls back to unknown pad 11.
    const Case cases[] = {
        { "by category, first pad in pad order, files known anywhere",
          padsOfCategories ({ C::snare, C::kick, C::hatClosed, C::kick, C::tom, C::hatOpen, C::tom, unknown, unknown, unknown, unknown, unknown }),
          false,
          { { GrooveRole::kick, 1 }, { GrooveRole::snare, 0 }, { GrooveRole::closedHat, 2 }, { GrooveRole::openHat, 5 },
            { GrooveRole::lowTom, 4 }, { GrooveRole::midTom, 6 }, { GrooveRole::highTom, 6 }, { GrooveRole::ride, 11 } } },
        { "a kit of unknown files plays by pad position; perc has no position",
          padsOfCategories ({ unknown, unknown, unknown, unknown, unknown, unknown, unknown, unknown, unknown, unknown, unknown, unknown }),
          false,
          { { GrooveRole::kick, 0 }, { GrooveRole::rim, 1 }, { GrooveRole::snare, 2 }, { GrooveRole::clap, 3 }, { GrooveRole::crash, 4 },
            { GrooveRole::lowTom, 5 }, { GrooveRole::closedHat, 6 }, { GrooveRole::midTom, 7 }, { GrooveRole::pedalHat, 8 },
            { GrooveRole::highTom, 9 }, { GrooveRole::openHat, 10 }, { GrooveRole::ride, 11 }, { GrooveRole::perc, -1 } } },
        { "a kit with no kick leaves the kick out rather than play another drum on its pad",
          padsOfCategories ({ C::snare, C::snare, C::snare, C::clap, C::crash, C::tom, C::hatClosed, C::tom, C::hatPedal, C::tom, C::hatOpen, C::ride }),
          false,
          { { GrooveRole::kick, -1 }, { GrooveRole::snare, 0 }, { GrooveRole::rim, -1 }, { GrooveRole::perc, -1 } } },
        { "a pad without a sample plays nothing, even at the kick's position",
          [] { auto p = padsOfCategories ({ unknown, unknown, C::kick }); p[0].playable = false; p[2].playable = false; return p; }(),
          false,
          { { GrooveRole::kick, -1 }, { GrooveRole::rim, 1 } } },
        { "GM kit mode: the pad of the role, whatever its file",
          gmPads ({}), true,
          { { GrooveRole::kick, 0 }, { GrooveRole::snare, 2 }, { GrooveRole::lowTom, 5 }, { GrooveRole::midTom, 7 }, { GrooveRole::highTom, 9 },
            { GrooveRole::pedalHat, 8 }, { GrooveRole::openHat, 10 }, { GrooveRole::ride, 11 }, { GrooveRole::perc, -1 } } },
        { "GM kit mode: a role whose pad has no sample is left out",
          gmPads ({ 0, 6 }), true,
          { { GrooveRole::kick, -1 }, { GrooveRole::closedHat, -1 }, { GrooveRole::snare, 2 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);
        const auto chosen = GroovePadChoice::choose (c.pads, c.gmKitMode);

        // Only the roles a case lists are checked.
        for (const auto& [role, pad] : c.expected)
            EXPECT_EQ (padOf (chosen, role), pad) << "role " << static_cast<int> (role);
    }
}

namespace
{
/** Kicks only, on pad 0: House has one on every beat. */
void hearKicksOfHouse (GroovePlayer& player)
{
    player.setGroove (GrooveLibrary::indexOf ("House"));
    GroovePadChoice::PadsByRole pads;
    // Every role starts with no pad; only the kick gets pad 0, so only kicks are heard.
    pads.fill (GroovePadChoice::noPad);
    pads[static_cast<size_t> (GrooveRole::kick)] = 0;
    player.setPads (pads);
}

// The frames of the first count hits, in the order hitsFor wrote them.
std::vector<int> framesOf (const PadHit* hits, int count)
{
    std::vector<int> frames;

    for (int i = 0; i < count; ++i)
        frames.push_back (hits[i].frame);

    return frames;
}
} // namespace

TEST (GroovePlayer, FollowsTheHostsBeatsThroughJumpsLoopsAndTempoChanges)
{
    struct Block
    {
        const char* shows;
        std::optional<GroovePlayer::HostPosition> host;
        int numFrames;
        std::vector<int> kickFrames;
    };

    // 48 kHz: a beat is 24000 frames at 120 bpm, 48000 at 60.
    const Block blocks[] = {
        { "the host starts on beat 0", GroovePlayer::HostPosition { 0.0, 120.0 }, 512, { 0 } },
        { "and plays on", GroovePlayer::HostPosition { 512.0 / 24000.0, 120.0 }, 512, {} },
        { "a jump to just before beat 1", GroovePlayer::HostPosition { 0.99, 120.0 }, 512, { 240 } },
        { "a loop back to before beat 4", GroovePlayer::HostPosition { 3.999, 120.0 }, 512, { 24 } },
        { "a block ending exactly on a beat leaves it to the next", GroovePlayer::HostPosition { 5.0 - 512.0 / 24000.0, 120.0 }, 512, {} },
        { "which plays it at its first frame", GroovePlayer::HostPosition { 5.0, 120.0 }, 512, { 0 } },
        { "a new tempo", GroovePlayer::HostPosition { 7.95, 60.0 }, 4096, { 2400 } },
        { "two beats in one long block", GroovePlayer::HostPosition { 8.5, 60.0 }, 96000, { 24000, 72000 } },
    };

    GroovePlayer player;
    hearKicksOfHouse (player);
    player.start();
    // hitsFor writes into this buffer and returns how many hits it wrote; it is sized to
    // maxHitsPerBlock.
    std::vector<PadHit> hits (GroovePlayer::maxHitsPerBlock);

    for (const auto& block : blocks)
    {
        SCOPED_TRACE (block.shows);
        // A kick lands where the next whole beat falls in the block: at ppq 0.99 and 120 bpm, 0.01
        // beat × 24000 = frame 240; at ppq 7.95 and 60 bpm, 0.05 × 48000 = 2400.
        const auto count = player.hitsFor (block.numFrames, 48000.0, block.host, hits.data());
        EXPECT_EQ (framesOf (hits.data(), count), block.kickFrames);
    }
}

TEST (GroovePlayer, AloneRunsAtItsOwnTempoFromEachStartAndCarriesOnAfterTheHostStops)
{
    GroovePlayer player;
    hearKicksOfHouse (player);
    std::vector<PadHit> hits (GroovePlayer::maxHitsPerBlock);

    // Without start no hits come, whatever the block.
    EXPECT_EQ (player.hitsFor (48000, 48000.0, std::nullopt, hits.data()), 0) << "nothing before Play";

    player.setTempo (120.0);
    player.start();
    // At 120 bpm a second holds beats 0 and 1, at frames 0 and 24000, and leaves the player at
    // beat 2.
    auto count = player.hitsFor (48000, 48000.0, std::nullopt, hits.data());
    EXPECT_EQ (framesOf (hits.data(), count), (std::vector<int> { 0, 24000 }));

    // 60 bpm from beat 2 on: the next beat a second later.
    player.setTempo (60.0);
    count = player.hitsFor (96000, 48000.0, std::nullopt, hits.data());
    EXPECT_EQ (framesOf (hits.data(), count), (std::vector<int> { 0, 48000 }));

    player.stop();
    EXPECT_EQ (player.hitsFor (48000, 48000.0, std::nullopt, hits.data()), 0);

    // A new start follows the host at once; the host stopping half a beat in leaves the rest of
    // the beat to the groove's own tempo, still 60 bpm.
    player.start();
    // The host's beat 10 lands at frame 0; 12000 frames at 120 bpm reach half a beat on.
    count = player.hitsFor (12000, 48000.0, GroovePlayer::HostPosition { 10.0, 120.0 }, hits.data());
    EXPECT_EQ (framesOf (hits.data(), count), (std::vector<int> { 0 }));
    // The half beat left, at the groove's 60 bpm, is 24000 frames.
    count = player.hitsFor (48000, 48000.0, std::nullopt, hits.data());
    EXPECT_EQ (framesOf (hits.data(), count), (std::vector<int> { 24000 }));
}

namespace
{
class MovingPlayHead : public juce::AudioPlayHead
{
public:
    // Returns whatever position the test last set; no fields are set until a test sets them.
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

/** A processor whose kick pad (0) plays a one-frame click: every kick is a lone non-zero frame. */
struct ClickKit
{
    ValtorineAudioProcessor processor;

    ClickKit()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        // The kick pad's sample is a single frame of 0.5 on both channels.
        ProcessorHarness::setPadSample (processor, 0, { 0.5f }, { 0.5f });
        // The lock stays held to the end of the constructor, so the groove and tempo calls below
        // run under it too.
        const juce::ScopedLock padStateWriter (processor.padStateLock);
        processor.padSamplePaths[0] = "/nowhere/a.wav";
        processor.setGroove (GrooveLibrary::indexOf ("House"));
        processor.setGrooveTempo (120);
    }

    std::vector<int> clicksIn (int numFrames)
    {
        // Channel 0's non-zero frames are the clicks; a silent pad adds nothing.
        const auto audio = ProcessorHarness::render (processor, numFrames);
        std::vector<int> frames;

        for (int frame = 0; frame < numFrames; ++frame)
            if (audio.getSample (0, frame) != 0.0f)
                frames.push_back (frame);

        return frames;
    }
};
} // namespace

TEST (GroovePlayback, PlaysOnlyAfterPlayInRealTimeFollowingTheHostsTransport)
{
    ClickKit kit;
    MovingPlayHead head;
    kit.processor.setPlayHead (&head);

    EXPECT_TRUE (kit.clicksIn (48000).empty()) << "a fresh processor is silent";

    kit.processor.setGroovePlaying (true);
    EXPECT_TRUE (kit.processor.isGroovePlaying());
    // The play head reports no playing transport, so the groove runs at its own 120 bpm: kicks at
    // 0 and 24000.
    EXPECT_EQ (kit.clicksIn (48000), (std::vector<int> { 0, 24000 })) << "no transport: the groove's tempo";

    head.position.setIsPlaying (true);
    head.position.setBpm (60.0);
    head.position.setPpqPosition (2.75);
    // The host is 0.25 beat before beat 3 at 60 bpm: 0.25 × 48000 = frame 12000.
    EXPECT_EQ (kit.clicksIn (48000), (std::vector<int> { 12000 })) << "the host's beat 3 at 60 bpm";

    kit.processor.setNonRealtime (true);
    head.position.setPpqPosition (3.0);
    EXPECT_TRUE (kit.clicksIn (48000).empty()) << "an offline render never hears the groove";

    kit.processor.setNonRealtime (false);
    kit.processor.setGroovePlaying (false);
    EXPECT_TRUE (kit.clicksIn (48000).empty());
}

TEST (GrooveState, KeptInStatesAndKitsOnlyAwayFromItsDefaultsAndNeverThePlayState)
{
    ValtorineAudioProcessor fresh;
    // The bytes a processor with every groove setting at its default saves, compared against
    // below.
    const auto defaultBytes = ProcessorHarness::saveState (fresh);

    ValtorineAudioProcessor processor;
    const auto funk = GrooveLibrary::indexOf ("Funk");
    processor.setGroove (funk);
    processor.setGrooveTempo (133);
    processor.setRollEveryBars (2);
    processor.setGroovePlaying (true);

    const auto saved = ProcessorHarness::saveState (processor);
    ValtorineAudioProcessor restored;
    ProcessorHarness::restoreState (restored, saved);
    EXPECT_EQ (restored.getGroove(), funk);
    EXPECT_EQ (restored.getGrooveTempo(), 133);
    EXPECT_EQ (restored.getRollEveryBars(), 2);
    // The groove's play state is not restored, though it was on when saved.
    EXPECT_FALSE (restored.isGroovePlaying());

    // A kit file keeps them too.
    const auto kit = KitDocument::fromJson (ProcessorKitBridge::capture (processor).toJson());
    ASSERT_TRUE (kit.has_value());
    EXPECT_EQ (kit->groove, processor.grooveSettings());

    // A new groove takes its own tempo, and the tempo it has by default is written as none.
    processor.setGroove (0);
    // Choosing a groove resets the tempo to that groove's default tempo.
    EXPECT_EQ (processor.getGrooveTempo(), GrooveLibrary::all()[0].defaultBpm);
    processor.setGrooveTempo (GrooveLibrary::all()[0].defaultBpm);
    processor.setRollEveryBars (3); // not a choice: off
    EXPECT_EQ (processor.getRollEveryBars(), 0);
    // Groove 0 at its default tempo with the roll off saves byte for byte what a fresh processor
    // saves, and its kit capture matches too.
    EXPECT_EQ (ProcessorHarness::saveState (processor), defaultBytes);
    EXPECT_EQ (ProcessorKitBridge::capture (processor).toJson(), ProcessorKitBridge::capture (fresh).toJson());

    processor.setGrooveTempo (500);
    // Tempos above the range are clamped to maxBpm.
    EXPECT_EQ (processor.getGrooveTempo(), GrooveSettings::maxBpm);
}

namespace
{
/** The level a file of kick n plays at: each file holds one constant level. */
float levelOfKick (int n) { return 0.05f * static_cast<float> (n + 1); }

float levelOfPath (const juce::String& path)
{
    // A file named "Kick 3.wav" gives 3, and so level 0.05 × 4 = 0.2.
    return levelOfKick (juce::File (path).getFileNameWithoutExtension().getTrailingIntValue());
}
} // namespace

TEST (GrooveBarRoll, EachRollLandsOnItsBarLinesFrameAsOneUndoStep)
{
    TemporaryFolder folder;

    // Eight mono files of 480 frames, each holding its number's constant level, so the level heard
    // names the file played.
    for (int n = 0; n < 8; ++n)
        ASSERT_TRUE (TestAudioFiles::write (folder.getChild ("Kick " + juce::String (n) + ".wav"), 1, 480, 48000.0,
                                            TestAudioFiles::constant (levelOfKick (n)), 32));

    ValtorineAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    // A fixed seed makes the files the rolls pick the same on each run.
    processor.seedRandomPicks (3);

    // Only the kick pad plays and rolls: the others are locked and empty.
    KitModel kit;
    kit.folderPath = folder.getFolder().getFullPathName();
    kit.folderLoaded = true;
    kit.pads[0].samplePath = folder.getChild ("Kick 0.wav").getFullPathName();

    for (size_t pad = 1; pad < KitModel::numPads; ++pad)
        kit.pads[pad].locked = true;

    processor.applyKit (kit, KitApplyPolicy::hostState());
    processor.setGroove (GrooveLibrary::indexOf ("House"));
    processor.setGrooveTempo (120);
    processor.setRollEveryBars (1);
    processor.setGroovePlaying (true);

    // At 120 bpm a beat is 24000 frames, a bar 96000; blocks of 512 meet each bar line mid-block.
    std::vector<float> played;
    // Pad 0's path before any roll; each roll then adds the path it chose.
    std::vector<juce::String> paths { processor.padSamplePaths[0] };

    for (int bar = 0; bar < 3; ++bar)
    {
        // What the groove's watch does within each bar: the roll for the next bar line.
        if (bar < 2)
        {
            // As the watch does, again on its next tick while the roll is not made: a scan's or
            // a load's end on another thread may hold the pads' state for a moment.
            ASSERT_TRUE (ProcessorHarness::rollForTheNextBar (processor));
            paths.push_back (processor.padSamplePaths[0]);

            // Loaded in the background, held back until the bar line.
            while (processor.padsLoading() != 0)
                juce::Thread::sleep (1);
        }

        for (int block = 0; block < 96000 / 512 + (bar == 2 ? 0 : 1); ++block)
        {
            const auto audio = ProcessorHarness::render (processor, 512);
            played.insert (played.end(), audio.getReadPointer (0), audio.getReadPointer (0) + 512);
        }
    }

    ASSERT_EQ (paths.size(), 3u);
    EXPECT_NE (paths[0], paths[1]);
    EXPECT_NE (paths[1], paths[2]);

    // Each bar's kicks play the file its roll made, from the bar line's frame on; the kick of
    // beat 4 still plays the bar's own, though the next roll was made before it.
    for (int bar = 0; bar < 3; ++bar)
    {
        SCOPED_TRACE ("bar " + juce::String (bar));
        // The level expected is tanh (0.7 × the file's level): a roll to Kick 3 gives tanh (0.14).
        const auto level = std::tanh (0.7f * levelOfPath (paths[static_cast<size_t> (bar)]));

        for (int beat = 0; beat < 4 && bar * 96000 + beat * 24000 < static_cast<int> (played.size()); ++beat)
        {
            const auto frame = static_cast<size_t> (bar * 96000 + beat * 24000);
            EXPECT_NEAR (played[frame], level, 1.0e-6f) << "beat " << beat;

            if (frame > 0)
            {
                // A file lasts 480 frames and beats are 24000 apart, so the frame before each kick
                // is silent, which pins the kick to its exact frame.
                EXPECT_EQ (played[frame - 1], 0.0f) << "beat " << beat;
            }
        }
    }

    // One undo step a roll.
    EXPECT_TRUE (processor.undoPadsStep());
    EXPECT_EQ (processor.padSamplePaths[0], paths[1]);
    EXPECT_TRUE (processor.undoPadsStep());
    EXPECT_EQ (processor.padSamplePaths[0], paths[0]);
    EXPECT_FALSE (processor.canUndo());
}

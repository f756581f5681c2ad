/*
 * Checks how a pad-file planner picks a drum kit from a library of sample packs. Most tests hold a
 * "together" setting at 0, between, or at 100 and check how many pads stay in one pack. The
 * PackTree fixture fills a SampleCatalogue as the library would, either with path-only entries and
 * made-up sound features or with audio files written and analysed for real. It wires the catalogue
 * into a PadFilePicker and KitRollPlanner, and each roll seeds the picker before planning. Further
 * tests check that FolderPacks finds packs from the folder layout and that LibraryPacks' kept
 * packs match packs found afresh after each catalogue or scan change.
 */
#include "ScopedHomeFolder.h"
#include "picking/FolderPacks.h"
#include "picking/KitRollPlanner.h"
#include "picking/LibraryPacks.h"
#include "library/SoundClassifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
// Bit mask with one bit per pad, used as the default set of pads to roll; with 12 pads, as the
// tests' counts of 12 picks imply, this is 0xFFF.
constexpr std::uint32_t allPads = (1u << KitRollPlanner::numPads) - 1;

/** A sound whose recording is brighter or darker: the same instrument through another chain. */
SoundFeatures soundOf (DrumCategory category, float brightness)
{
    // Only the spectral features depend on the arguments; every timing and level feature is the
    // same for every category and pack, so packs differ only by how bright their recording is.
    SoundFeatures sound;
    // Base frequency per category: 80 Hz for a kick, 200 Hz for a tom, 1500 Hz for anything else.
    // A kick at brightness 3 gets a centroid of 240 Hz and a rolloff of 960 Hz; at brightness 1,
    // 80 Hz and 320 Hz.
    const auto body = category == DrumCategory::kick ? 80.0f : category == DrumCategory::tom ? 200.0f : 1500.0f;
    sound.attackSeconds = 0.003f;
    sound.decay20Seconds = 0.15f;
    sound.decay40Seconds = 0.3f;
    sound.decayDbPerSecond = 120.0f;
    sound.temporalCentroidSeconds = 0.05f;
    sound.centroidHz = body * brightness;
    sound.spreadHz = body * brightness;
    sound.tailCentroidHz = body * brightness;
    sound.rolloffHz = 4.0f * body * brightness;
    sound.strikeCentroidHz = 2.0f * body * brightness;
    sound.flatness = 0.1f;
    // A flat spectrum: every band holds the same share, summing to 1.
    sound.bandEnergies.fill (1.0f / SoundFeatures::numBands);
    sound.durationSeconds = 0.5f;
    sound.hitCount = 1.0f;
    sound.loudSeconds = 0.05f;
    return sound;
}

/** The planner over the real picker and a catalogue filled as the library would fill it, for
    a tree of packs whose files are only paths: a plan loads nothing. */
struct PackTree
{
    // Each fixture gets its own home folder, so two PackTrees in one test have different absolute
    // paths for the same relative file.
    ScopedHomeFolder home;
    SampleCatalogue catalogue;
    CategoryCorrections corrections;
    NeverPickList neverPicks;
    // Declared after the catalogue, corrections and never-pick list it is built from, so those are
    // constructed first; the planner in turn follows the picker.
    PadFilePicker picker { catalogue, corrections, neverPicks };
    KitRollPlanner planner { picker };
    // The root all packs hang below; no files are created here unless a test writes them itself.
    juce::File folder = home.getChild ("samples");
    // The scan's file list, in the order files were added; it is passed to every seed and plan
    // call.
    juce::StringArray files;

    /** count files of each category below folder/relativePath, their sound analysed when
        brightness is above 0. */
    void addPack (const juce::String& relativePath, std::initializer_list<DrumCategory> categories, int count,
                  float brightness = 0.0f, CategorySource source = CategorySource::name)
    {
        // All entries of one call go to the catalogue in a single add, after the loop.
        std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;

        for (const auto category : categories)
        {
            for (int i = 0; i < count; ++i)
            {
                // Files are named by the category's identifier and a counter, e.g. "A/kick 0.wav"
                // … "A/kick 3.wav" for a count of 4, category by category. An empty relativePath
                // puts them directly in folder, and calling twice with the same path adds to the
                // same folder.
                const auto path = folder.getChildFile (relativePath)
                                      .getChildFile (juce::String (DrumCategories::identifier (category)) + " " + juce::String (i) + ".wav")
                                      .getFullPathName();
                // The third field is set when features are supplied or the category came from
                // audio; features stay empty for a brightness of 0.
                SampleCatalogue::Knowledge known { category, source, brightness > 0.0f || source == CategorySource::audio, std::nullopt };

                if (brightness > 0.0f)
                    known.features = soundOf (category, brightness);

                batch.emplace_back (path, known);
                files.add (path);
            }
        }

        catalogue.add (batch);
    }

    // Reseeding the picker on every roll makes a roll depend only on its arguments and the
    // catalogue, not on earlier rolls of the same fixture.
    std::vector<KitRollPlanner::PadPick> roll (juce::int64 seed, int together, const KitRollPlanner::Pads& pads = {},
                                               std::uint32_t padsToRoll = allPads)
    {
        picker.seed (seed, files);
        // The together setting, as a percentage from 0 to 100 in these tests.
        planner.setTogether (together);
        return planner.plan (padsToRoll, pads, files, folder);
    }

    /** The pack folder (the first folder below samples) of a path. */
    juce::String packOf (const juce::String& path) const
    {
        // E.g. "samples/a/b/Deep/kick 0.wav" gives "a"; a file directly in folder has no '/' in
        // its relative path and gives the empty string.
        const auto relative = juce::File (path).getRelativePathFrom (folder);
        return relative.containsChar ('/') ? relative.upToFirstOccurrenceOf ("/", false, false) : juce::String();
    }

    std::map<juce::String, int> packCounts (const std::vector<KitRollPlanner::PadPick>& picks) const
    {
        // Maps each pack to how many picks came from it; a roll entirely from one pack yields a
        // single entry.
        std::map<juce::String, int> counts;

        for (const auto& pick : picks)
            ++counts[packOf (pick.path)];

        return counts;
    }
};

// Four categories, so a count of 4 gives sixteen files per pack.
const std::initializer_list<DrumCategory> wholeKit { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed,
                                                      DrumCategory::tom };

/** Three packs of sixteen files, each its own recording; "C" has no toms. */
void addThreePacks (PackTree& tree)
{
    // Brightness 3.0 and C's 2.8 sound alike; B at 1.0 is far from both. Files are added in order,
    // so A holds files 0–15, B 16–31 and C 32–47.
    tree.addPack ("A", wholeKit, 4, 3.0f);
    tree.addPack ("B", wholeKit, 4, 1.0f);
    tree.addPack ("C", { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::perc }, 4, 2.8f);
}
} // namespace

TEST (Together, AtZeroEverySeedGivesTheKitItGaveBeforeWhateverTheSettingWas)
{
    // Built identically, so both trees hold the same relative paths in the same order.
    PackTree plain, used;
    addThreePacks (plain);
    addThreePacks (used);
    // Pad 3 is locked to file 20, which is B's first snare (B's kicks are 16–19), and pad 5 asks
    // for a snare.
    const auto padsOf = [] (const PackTree& tree)
    {
        KitRollPlanner::Pads pads;
        pads.locked[3] = true;
        pads.paths[3] = tree.files[20];
        pads.roles[5] = DrumCategory::snare;
        return pads;
    };

    // The mask leaves out the locked pad 3.
    for (juce::int64 seed = 1; seed <= 25; ++seed)
    {
        // The other planner has rolled at 100 % first: nothing of that may linger.
        used.roll (seed, 100, padsOf (used), allPads & ~(1u << 3));
        // The reference tree only ever rolls at 0.
        const auto expected = plain.roll (seed, 0, padsOf (plain), allPads & ~(1u << 3));
        const auto picks = used.roll (seed, 0, padsOf (used), allPads & ~(1u << 3));

        // Paths are compared relative to each tree's folder, since the two trees live in different
        // home folders.
        ASSERT_EQ (picks.size(), expected.size());

        for (size_t i = 0; i < picks.size(); ++i)
            EXPECT_EQ (juce::File (picks[i].path).getRelativePathFrom (used.folder),
                       juce::File (expected[i].path).getRelativePathFrom (plain.folder)) << "seed " << seed << ", pad " << picks[i].pad;
    }
}

TEST (Together, AtFullEveryPadComesFromOnePackChosenBySeedOrByTheLockedPads)
{
    PackTree tree;
    addThreePacks (tree);
    std::set<juce::String> packsChosen;

    // Twelve pads, all expected in one pack.
    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        const auto counts = tree.packCounts (tree.roll (seed, 100));
        ASSERT_EQ (counts.size(), 1u) << "seed " << seed << ": " << counts.begin()->first << " and more";
        EXPECT_EQ (counts.begin()->second, 12);
        packsChosen.insert (counts.begin()->first);
    }

    // Over 20 seeds the seed alone must reach each of A, B and C.
    EXPECT_EQ (packsChosen.size(), 3u) << "the seed chooses among all packs";

    // A locked pad holding B's snare, another A's kick but outvoted by two of B's.
    KitRollPlanner::Pads pads;
    // B holds two of the three locked pads, so B must win over A.
    pads.locked[0] = pads.locked[1] = pads.locked[2] = true;
    pads.paths[0] = tree.folder.getChildFile ("A/kick 0.wav").getFullPathName();
    pads.paths[1] = tree.folder.getChildFile ("B/snare 1.wav").getFullPathName();
    pads.paths[2] = tree.folder.getChildFile ("B/kick 2.wav").getFullPathName();

    for (juce::int64 seed = 1; seed <= 10; ++seed)
    {
        // Only the nine unlocked pads are rolled; B has sixteen files, three of them locked, so
        // thirteen remain for nine pads.
        const auto picks = tree.roll (seed, 100, pads, KitRollPlanner::unlockedPads (pads));
        ASSERT_EQ (picks.size(), 9u);
        EXPECT_EQ (tree.packCounts (picks), (std::map<juce::String, int> { { "B", 9 } })) << "seed " << seed;

        // A locked pad's file is never handed out again to another pad.
        for (const auto& pick : picks)
            EXPECT_FALSE (pads.paths[0] == pick.path || pads.paths[1] == pick.path || pads.paths[2] == pick.path);
    }
}

TEST (Together, ARoleThePackLacksTakesTheFileRecordedMostLikeThePack)
{
    PackTree tree;
    addThreePacks (tree);
    KitRollPlanner::Pads pads;
    // Locking C's kick ties the kit to C.
    pads.locked[0] = true;
    pads.paths[0] = tree.folder.getChildFile ("C/kick 0.wav").getFullPathName();

    // Three toms (A has four), three snares (C has four), and five pads of any file.
    for (size_t pad = 1; pad <= 6; ++pad)
        pads.roles[pad] = pad <= 3 ? DrumCategory::tom : DrumCategory::snare;

    // C is bright like A and unlike B: its toms come from A.
    for (juce::int64 seed = 1; seed <= 5; ++seed)
    {
        // Pads 1–11 are rolled, with pads 1–6 having roles.
        for (const auto& pick : tree.roll (seed, 100, pads, KitRollPlanner::unlockedPads (pads)))
        {
            // A pad without a role yields an empty optional, which is not a tom, so the expected
            // pack is C.
            const auto role = pads.roles[static_cast<size_t> (pick.pad)];
            // C has no toms; A's brightness 3.0 is closer to C's 2.8 than B's 1.0 is, so the tom
            // pads draw from A.
            EXPECT_EQ (tree.packOf (pick.path), juce::String (role == DrumCategory::tom ? "A" : "C")) << "pad " << pick.pad;

            // Only role pads can be checked by file name, because names start with the category
            // identifier.
            if (role.has_value())
            {
                EXPECT_TRUE (juce::File (pick.path).getFileName().startsWith (DrumCategories::identifier (*role)));
            }
        }
    }
}

TEST (Together, BetweenNoneAndFullThatShareOfPadsStaysInThePack)
{
    PackTree tree;
    addThreePacks (tree);
    KitRollPlanner::Pads pads;
    pads.locked[0] = true;
    // B's kick locked pulls the kit towards B.
    pads.paths[0] = tree.folder.getChildFile ("B/kick 0.wav").getFullPathName();

    const auto shareFromB = [&] (int together)
    {
        // Counted over 60 seeds of 11 rolled pads each, so 660 picks per setting.
        int fromB = 0, all = 0;

        for (juce::int64 seed = 1; seed <= 60; ++seed)
            for (const auto& pick : tree.roll (seed, together, pads, KitRollPlanner::unlockedPads (pads)))
                fromB += tree.packOf (pick.path) == "B" ? 1 : 0, ++all;

        return static_cast<double> (fromB) / all;
    };

    // A pad that does not stay picks from all 48 files, a third of them B's.
    EXPECT_NEAR (shareFromB (0), 1.0 / 3.0, 0.08);
    // At 50, half the pads stay in B and the other half pick from all files, of which a third are
    // B's: 0.5 + 0.5 / 3 ≈ 0.667.
    EXPECT_NEAR (shareFromB (50), 0.5 + 0.5 / 3.0, 0.08);
    // At 100 every pick must come from B, exactly.
    EXPECT_EQ (shareFromB (100), 1.0);
}

TEST (Together, AwkwardLibrariesFillEveryPadWithoutFailing)
{
    struct Case
    {
        const char* shows;
        std::function<void (PackTree&)> make;
        // The largest pack's pick count must be at least expectedFromLargestPack.
        const char* lockedOutside; // a locked pad's file from elsewhere, or nullptr
        int expectedFromLargestPack;
    };

    const Case cases[] = {
        { "a pack smaller than the kit lends what it has, then the rest fill",
          [] (PackTree& t) { t.addPack ("Small", { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatOpen }, 1, 1.0f);
                             // Small holds three files, one per category, so it can lend at most
                             // three pads.
                             t.addPack ("Loose", { DrumCategory::perc }, 20, 2.0f); }, nullptr, 3 },
        { "every file in one folder", [] (PackTree& t) { t.addPack ("", wholeKit, 6); }, nullptr, 12 },
        { "no kit anywhere", [] (PackTree& t) { t.addPack ("Percussion", { DrumCategory::perc, DrumCategory::tom }, 10); }, nullptr, 12 },
        { "a pack deep down, beside loose files",
          [] (PackTree& t) { t.addPack ("a/b/c/d/e/f/Deep", wholeKit, 3); t.addPack ("Loose", { DrumCategory::kick }, 20); },
          nullptr, 12 },
        { "a locked pad from outside the folder", [] (PackTree& t) { addThreePacks (t); }, "/elsewhere/kick.wav", 11 },
        { "one pack lacking most roles",
          [] (PackTree& t) { t.addPack ("Only", { DrumCategory::kick, DrumCategory::snare, DrumCategory::crash }, 1);
                             // Only three files beyond the toms folder, so the kit must fill up
                             // from elsewhere.
                             t.addPack ("Toms", { DrumCategory::tom }, 20); }, nullptr, 3 },
    };

    for (const auto& c : cases)
    {
        PackTree tree;
        c.make (tree);
        KitRollPlanner::Pads pads;

        if (c.lockedOutside != nullptr)
            pads.locked[0] = true, pads.paths[0] = c.lockedOutside;

        // Seed 3 at full together, rolling every unlocked pad.
        const auto picks = tree.roll (3, 100, pads, KitRollPlanner::unlockedPads (pads));
        // Twelve picks without a lock, eleven with one.
        ASSERT_EQ (picks.size(), static_cast<size_t> (KitRollPlanner::unlockedPads (pads) == allPads ? 12 : 11)) << c.shows;
        std::set<juce::String> distinct;

        for (const auto& pick : picks)
        {
            EXPECT_TRUE (pick.path.isNotEmpty()) << c.shows << ", pad " << pick.pad;
            distinct.insert (pick.path);
        }

        // Each case holds more files than pads, so no file may be picked twice.
        EXPECT_EQ (distinct.size(), picks.size()) << c.shows << ": the folder has enough files for every pad";

        auto largest = 0;

        for (const auto& [pack, count] : tree.packCounts (picks))
            largest = std::max (largest, count);

        EXPECT_GE (largest, c.expectedFromLargestPack) << c.shows;
    }
}

TEST (FolderPacks, APackIsTheSmallestFolderHoldingAKitsSounds)
{
    struct Case
    {
        const char* shows;
        std::function<void (PackTree&)> make;
        // Files on the same line must land in the same pack.
        std::map<juce::String, juce::String> expectedPackOf; // a file's relative path, and a file of its pack
    };

    const Case cases[] = {
        { "a pack split into folders by kind is one pack",
          [] (PackTree& t) { t.addPack ("P/Kicks", { DrumCategory::kick }, 2); t.addPack ("P/Snares", { DrumCategory::snare }, 2);
                             t.addPack ("P/Hats", { DrumCategory::hatOpen }, 2); t.addPack ("Q", wholeKit, 1); },
          { { "P/Kicks/kick 0.wav", "P/Hats/hat_open 1.wav" }, { "P/Snares/snare 1.wav", "P/Kicks/kick 1.wav" },
            { "Q/kick 0.wav", "Q/tom 0.wav" } } },
        { "a folder lacking hats and cymbals is no pack; what it holds counts towards the folder above",
          [] (PackTree& t) { t.addPack ("L/Drums", { DrumCategory::kick, DrumCategory::snare }, 2); t.addPack ("L/Cymbals", { DrumCategory::ride }, 2);
                             t.addPack ("L/Full", wholeKit, 1); },
          { { "L/Drums/kick 0.wav", "L/Cymbals/ride 1.wav" }, { "L/Full/kick 0.wav", "L/Full/hat_closed 0.wav" } } },
    };

    for (const auto& c : cases)
    {
        PackTree tree;
        c.make (tree);
        // Categories come from the catalogue, which holds every path in files, so find always has
        // an entry to return here.
        const auto packs = FolderPacks::find (tree.files, tree.folder, [&] (const juce::String& path) -> std::optional<DrumCategory>
                                              { return tree.catalogue.find (path)->category; });

        for (const auto& [file, sameAs] : c.expectedPackOf)
        {
            const auto pack = packs.packOf (tree.folder.getChildFile (file).getFullPathName());
            // Each listed file lies in some pack, its index not below zero.
            EXPECT_GE (pack, 0) << c.shows << ": " << file;
            EXPECT_EQ (pack, packs.packOf (tree.folder.getChildFile (sameAs).getFullPathName())) << c.shows << ": " << file;
        }

        std::set<int> distinct;

        for (const auto& [file, sameAs] : c.expectedPackOf)
            distinct.insert (packs.packOf (tree.folder.getChildFile (file).getFullPathName()));

        // As many packs as distinct expected packs, so no stray extra pack was found.
        EXPECT_EQ (packs.size(), static_cast<int> (distinct.size())) << c.shows;
    }

    PackTree flat;
    // 24 files, all directly in the folder.
    flat.addPack ("", wholeKit, 3);
    const auto whole = FolderPacks::find (flat.files, flat.folder, [&] (const juce::String& path) -> std::optional<DrumCategory>
                                          { return flat.catalogue.find (path)->category; });
    EXPECT_TRUE (FolderPacks::isOneWholeFolder (whole, flat.files)) << "one flat folder says nothing of its packs";
}

TEST (Together, InOneFlatFolderThePacksAreTheRecordingsAsTheirSoundTells)
{
    // Two sessions' kicks, snares and hats under neutral names, each a second long and dying
    // away into the chain's floor: one dull and hissing, the other clean and bright. Same
    // format, so only the sound tells them apart.
    PackTree tree;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // A fixed seed keeps the takes' pitch and decay the same on every run.
    juce::Random variation (7);
    std::map<juce::String, char> sessionOf;
    std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;
    int number = 0;

    for (const auto session : { 'A', 'B' })
    {
        for (const auto category : { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed })
        {
            for (int take = 0; take < 6; ++take)
            {
                // Files are named 0000.wav to 0035.wav, in write order, with nothing in the name
                // about session or category.
                const auto file = tree.folder.getChildFile (juce::String (number++).paddedLeft ('0', 4) + ".wav");
                // Pitch and decay each vary per take, by ±10 % and ±20 %.
                const auto pitch = 1.0f + 0.2f * (variation.nextFloat() - 0.5f);
                const auto decay = 1.0f + 0.4f * (variation.nextFloat() - 0.5f);
                // Seeded after the increment, so each file gets its own noise sequence.
                juce::Random noise (number);
                auto smoothed = 0.0f;
                const auto dull = session == 'A';

                // One second of mono audio at 44100 Hz.
                ASSERT_TRUE (TestAudioFiles::write (file, 1, 44100, 44100.0, [&] (int, int frame)
                {
                    const auto t = static_cast<float> (frame) / 44100.0f;
                    const auto hiss = noise.nextFloat() * 2.0f - 1.0f;
                    float hit = 0.0f;

                    // The factor on t falls from 2 at the start toward 1, so the kick's pitch
                    // glides down from about 110 Hz to 55 Hz; it decays with a 60 ms time constant
                    // scaled by the take's decay.
                    if (category == DrumCategory::kick)
                        hit = std::sin (juce::MathConstants<float>::twoPi * 55.0f * pitch * t * (1.0f + 1.0f / (1.0f + 40.0f * t))) * std::exp (-t / (0.06f * decay));
                    else if (category == DrumCategory::snare)
                        hit = (0.5f * std::sin (juce::MathConstants<float>::twoPi * 190.0f * pitch * t) + 0.5f * hiss) * std::exp (-t / (0.05f * decay));
                    else
                        hit = hiss * std::exp (-t / (0.03f * decay));

                    // The chain: a dull one rolls off the highs and hisses at -50 dB.
                    smoothed += (dull ? 0.15f : 1.0f) * (hit - smoothed);
                    // A one-pole low-pass: coefficient 0.15 dulls session A, 1.0 passes B
                    // unchanged. A's added noise at 0.0032 is about 20·log10(0.0032) ≈ −50 dB.
                    return 0.8f * smoothed + (dull ? 0.0032f * (noise.nextFloat() * 2.0f - 1.0f) : 0.0f);
                }));

                // Features come from the written file itself, so both sessions' kits differ only
                // in what analysis hears.
                SampleCatalogue::Knowledge known { category, CategorySource::audio, true, SoundFeatures::analyse (file, formats) };
                ASSERT_TRUE (known.features.has_value());
                batch.emplace_back (file.getFullPathName(), known);
                tree.files.add (file.getFullPathName());
                sessionOf[file.getFullPathName()] = session;
            }
        }
    }

    tree.catalogue.add (batch);
    std::set<char> sessionsChosen;

    // Every roll at 100 must stay within one session, and over eight seeds both sessions must be
    // drawn.
    for (juce::int64 seed = 1; seed <= 8; ++seed)
    {
        std::set<char> sessions;

        for (const auto& pick : tree.roll (seed, 100))
            sessions.insert (sessionOf.at (pick.path));

        EXPECT_EQ (sessions.size(), 1u) << "seed " << seed;
        sessionsChosen.insert (*sessions.begin());
    }

    EXPECT_EQ (sessionsChosen.size(), 2u);
}

TEST (Together, APadWithARoleTakesAFileTheNamesPlaceThereBeforeOneOnlyItsSoundDoes)
{
    // A's open hats are placed by their sound alone, a likelier mistake; B's and C's by names.
    PackTree tree;
    tree.addPack ("A", { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed }, 4, 3.0f);
    // Same folder A, so A keeps four open hats but they are placed by audio rather than by names.
    tree.addPack ("A", { DrumCategory::hatOpen }, 4, 3.0f, CategorySource::audio);
    tree.addPack ("B", { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::hatOpen }, 4, 1.0f);
    tree.addPack ("C", { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::hatOpen }, 4, 2.8f);

    KitRollPlanner::Pads pads;
    const DrumCategory roles[] = { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::hatOpen };

    // Roles repeat kick, snare, closed hat, open hat over the twelve pads.
    for (size_t pad = 0; pad < KitRollPlanner::numPads; ++pad)
        pads.roles[pad] = roles[pad % 4];

    // Drawn at random, A can be drawn too, its open hats only its sound places notwithstanding;
    // those pads then take the named open hats recorded most like A's, C's.
    std::set<juce::String> packsChosen;

    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        const auto picks = tree.roll (seed, 100, pads);
        const auto counts = tree.packCounts (picks);
        // The pack with most picks is taken as drawn: with A, nine pads come from A and three from
        // C.
        const auto chosen = std::max_element (counts.begin(), counts.end(), [] (const auto& a, const auto& b) { return a.second < b.second; })->first;
        packsChosen.insert (chosen);

        for (const auto& pick : picks)
        {
            // Every pad has a role here, so dereferencing is valid.
            const auto role = *pads.roles[static_cast<size_t> (pick.pad)];
            EXPECT_TRUE (juce::File (pick.path).getFileName().startsWith (DrumCategories::identifier (role))) << "pad " << pick.pad;
            // When A is drawn, its open hats still lose to named ones, and C's brightness 2.8 is
            // closest to A's 3.0.
            EXPECT_EQ (tree.packOf (pick.path), chosen == "A" && role == DrumCategory::hatOpen ? juce::String ("C") : chosen)
                << "seed " << seed << ", pad " << pick.pad;
        }
    }

    EXPECT_EQ (packsChosen, (std::set<juce::String> { "A", "B", "C" }));

    // Kept to A by a locked kick, the open hats come from the named ones recorded most like A.
    pads.locked[0] = true;
    pads.paths[0] = tree.folder.getChildFile ("A/kick 0.wav").getFullPathName();

    for (juce::int64 seed = 1; seed <= 5; ++seed)
    {
        for (const auto& pick : tree.roll (seed, 100, pads, KitRollPlanner::unlockedPads (pads)))
        {
            const auto role = *pads.roles[static_cast<size_t> (pick.pad)];
            EXPECT_TRUE (juce::File (pick.path).getFileName().startsWith (DrumCategories::identifier (role))) << "pad " << pick.pad;
            EXPECT_EQ (tree.packOf (pick.path), juce::String (role == DrumCategory::hatOpen ? "C" : "A")) << "seed " << seed << ", pad " << pick.pad;
        }
    }
}

TEST (Together, AHiHatWhosePlayingOnlyItsSoundToldStaysWithItsPack)
{
    // A's hats are named "HH 0.wav" ...: hi-hats by their names, open or closed by their sound
    // (differentiated noise dying away within 40 ms, or over 400 ms). C's hats are named, but C
    // is another recording.
    PackTree tree;
    // A has no named hats; its hats come only from the recorded files below.
    tree.addPack ("A", { DrumCategory::kick, DrumCategory::snare }, 4, 3.0f);
    tree.addPack ("C", { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::hatOpen }, 4, 2.8f);
    // The classifier chooses among these three hat kinds only.
    const DrumCategorySet hats { DrumCategory::hatClosed, DrumCategory::hatOpen, DrumCategory::hatPedal };
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;

    for (int i = 0; i < 6; ++i)
    {
        const auto file = tree.folder.getChildFile ("A/HH " + juce::String (i) + ".wav");
        // Takes 0–2 are open: 1.5 s (66150 frames) with a 400 ms decay. Takes 3–5 are closed: 0.5
        // s (22050 frames) with a 40 ms decay.
        const auto open = i < 3;
        juce::Random noise (i + 1);
        auto last = 0.0f;

        ASSERT_TRUE (TestAudioFiles::write (file, 1, open ? 66150 : 22050, 44100.0, [&] (int, int frame)
        {
            const auto t = static_cast<float> (frame) / 44100.0f;
            const auto white = noise.nextFloat() * 2.0f - 1.0f;
            // The difference of successive white-noise samples tilts the noise towards the highs.
            const auto hiss = white - last;
            last = white;
            return 0.5f * hiss * std::exp (-t / (open ? 0.4f : 0.04f));
        }));

        const auto sound = SoundFeatures::analyse (file, formats);
        ASSERT_TRUE (sound.has_value());
        const auto playing = SoundClassifier::classifyAmong (*sound, hats);
        // These checks guard the test's own audio, so a failure below means the planner and not
        // the fixture is at fault.
        ASSERT_EQ (playing, open ? DrumCategory::hatOpen : DrumCategory::hatClosed) << "the fixture's hats sound as meant";
        ASSERT_GE (SoundClassifier::beliefAmong (*sound, hats, playing), 0.8f) << file.getFileName();
        // The category stored is the one the classifier heard, with its source marked as audio.
        batch.emplace_back (file.getFullPathName(), SampleCatalogue::Knowledge { playing, CategorySource::audio, true, sound });
        tree.files.add (file.getFullPathName());
    }

    tree.catalogue.add (batch);

    KitRollPlanner::Pads pads;
    pads.locked[0] = true;
    pads.paths[0] = tree.folder.getChildFile ("A/kick 0.wav").getFullPathName();
    pads.roles[1] = DrumCategory::hatOpen;
    pads.roles[2] = DrumCategory::hatClosed;

    for (juce::int64 seed = 1; seed <= 5; ++seed)
    {
        // 0b110 rolls only pads 1 and 2, the open and closed hat roles.
        for (const auto& pick : tree.roll (seed, 100, pads, 0b110))
        {
            EXPECT_EQ (tree.packOf (pick.path), "A") << "seed " << seed << ", pad " << pick.pad;
            // Each pick must be one of A's heard hats of the pad's role, even though C offers
            // named ones.
            EXPECT_EQ (tree.catalogue.find (pick.path)->category, pads.roles[static_cast<size_t> (pick.pad)]) << pick.path;
        }
    }
}

TEST (LibraryPacks, KeptPacksEqualPacksFoundAfreshAfterEveryChange)
{
    PackTree tree;
    tree.addPack ("A", wholeKit, 2);
    tree.addPack ("B", { DrumCategory::kick, DrumCategory::snare, DrumCategory::perc }, 2);
    tree.addPack ("C/Kicks", { DrumCategory::kick }, 2);
    tree.addPack ("C/Snares", { DrumCategory::snare }, 2);
    // Kept across all steps, so it must notice every change; fresh is rebuilt each step as the
    // reference.
    LibraryPacks kept;

    // Adds the path again with a new category; the step counts expect the new category to replace
    // the old one.
    const auto recategorise = [&tree] (const juce::String& relativePath, DrumCategory category)
    {
        const auto path = tree.folder.getChildFile (relativePath).getFullPathName();
        tree.catalogue.add ({ { path, { category, CategorySource::name, false, std::nullopt } } });
    };

    struct Step
    {
        const char* change;
        std::function<void()> make;
        int expectedPacks;
    };

    // Steps build on each other in order. At first only A holds a kit; B lacks hats or cymbals,
    // and C's type folders hold no cymbal.
    const Step steps[] = {
        { "as first found", [] {}, 1 },
        { "B's percussion heard as hats makes B a pack", [&] { recategorise ("B/perc 0.wav", DrumCategory::hatClosed); }, 2 },
        { "C gains a ride: its kicks and snares are one pack", [&] { recategorise ("B/perc 1.wav", DrumCategory::ride);
                                                                    // The ride in C/Snares makes C's kicks and snares
                                                                    // one pack alongside A and B.
                                                                    recategorise ("C/Snares/snare 0.wav", DrumCategory::ride); }, 3 },
        { "A's hats taken for toms leave A no pack", [&] { recategorise ("A/hat_closed 0.wav", DrumCategory::tom);
                                                          // Both of A's hats gone to toms leave A without hats
                                                          // or cymbals.
                                                          recategorise ("A/hat_closed 1.wav", DrumCategory::tom); }, 2 },
        { "a new scan without B's cymbals, the catalogue unchanged", [&] { tree.files.removeString (tree.folder.getChildFile ("B/perc 0.wav").getFullPathName());
                                                                          // Dropping B's former percussion from the scan
                                                                          // removes its hat and ride, leaving only C; the
                                                                          // catalogue still holds those entries.
                                                                          tree.files.removeString (tree.folder.getChildFile ("B/perc 1.wav").getFullPathName()); }, 1 },
    };

    for (const auto& step : steps)
    {
        step.make();
        // Packs are found from the picker's pick order, so the picker is seeded on the current
        // file list first.
        tree.picker.seed (1, tree.files);
        const auto& cached = kept.packs (tree.picker, tree.picker.pickOrder (tree.files), tree.folder);
        LibraryPacks fresh;
        const auto& expected = fresh.packs (tree.picker, tree.picker.pickOrder (tree.files), tree.folder);

        // Every pack's file list must match, index by index.
        EXPECT_EQ (expected.size(), step.expectedPacks) << step.change;
        ASSERT_EQ (cached.size(), expected.size()) << step.change;

        for (int pack = 0; pack < expected.size(); ++pack)
            EXPECT_EQ (cached.filesOf (pack), expected.filesOf (pack)) << step.change << ", pack " << pack;
    }
}

TEST (Together, WithRolesAPackIsDrawnByHowWellItFillsThem)
{
    // Four roles rolled. "Named" places all four by names; "Heard" the same, but its hats only
    // by their sound; "Hatless" has no hats at all (a crash makes it a kit). Each role named
    // counts 1, heard 1/2, lacking 0: 4, 3 and 2.
    PackTree tree;
    tree.addPack ("Named", { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::hatOpen }, 3, 1.0f);
    tree.addPack ("Heard", { DrumCategory::kick, DrumCategory::snare }, 3, 2.0f);
    tree.addPack ("Heard", { DrumCategory::hatClosed, DrumCategory::hatOpen }, 3, 2.0f, CategorySource::audio);
    // The crash gives Hatless its kit standing despite having no hats.
    tree.addPack ("Hatless", { DrumCategory::kick, DrumCategory::snare, DrumCategory::crash }, 3, 3.0f);

    KitRollPlanner::Pads pads;
    const DrumCategory roles[] = { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::hatOpen };

    for (size_t pad = 0; pad < 4; ++pad)
        pads.roles[pad] = roles[pad];

    std::map<juce::String, int> timesDrawn;
    // 600 rolls keep a share's spread well inside the 0.06 tolerance.
    const auto rolls = 600;

    for (juce::int64 seed = 1; seed <= rolls; ++seed)
    {
        // 0xf rolls only pads 0–3, the four role pads.
        const auto picks = tree.roll (seed, 100, pads, 0xf);
        ++timesDrawn[tree.packOf (picks[0].path)]; // the kick: every pack with a kick has one
    }

    EXPECT_GT (timesDrawn["Named"], timesDrawn["Heard"]);
    EXPECT_GT (timesDrawn["Heard"], timesDrawn["Hatless"]);
    EXPECT_GT (timesDrawn["Hatless"], 0);
    // Weights 4, 3 and 2 sum to 9, giving expected shares of 4/9 ≈ 0.44, 3/9 and 2/9 ≈ 0.22.
    EXPECT_NEAR (timesDrawn["Named"] / static_cast<double> (rolls), 4.0 / 9.0, 0.06);
    EXPECT_NEAR (timesDrawn["Hatless"] / static_cast<double> (rolls), 2.0 / 9.0, 0.06);
}

namespace
{
/** Three recording sessions of a kick, a snare, a closed hat and a tom, six takes each, told
    apart as real sessions are: P hisses at -50 dB through a dull chain (16-bit WAV), Q is
    bright and clean (24-bit WAV at 48 kHz), R hums at -66 dB with long tails (16-bit FLAC).
    Sessions written "alike" are all recorded through P's chain. */
struct Session
{
    // Extension and bits select the file format; smoothing is the low-pass coefficient, floor the
    // level of the added hum or hiss, and tail scales every decay time.
    juce::String name, extension;
    double sampleRate;
    int bits;
    float smoothing, floor, tail;
};

// Only R has smoothing below 1 and tail above 1, so only R gets hum; P's tail of exactly 1.0 keeps
// hiss. R's floor of 0.0005 is 20·log10(0.0005) ≈ −66 dB.
const Session sessions[] = { { "P", ".wav", 44100.0, 16, 0.15f, 0.0032f, 1.0f },
                             { "Q", ".wav", 48000.0, 24, 1.0f, 0.0f, 0.8f },
                             { "R", ".flac", 44100.0, 16, 0.5f, 0.0005f, 3.0f } };

// Four roles, repeated over the twelve pads by pad % 4.
const DrumCategory sessionRoles[] = { DrumCategory::kick, DrumCategory::snare, DrumCategory::hatClosed, DrumCategory::tom };

bool writeHit (const juce::File& file, const Session& session, DrumCategory category, int take)
{
    const auto rate = static_cast<float> (session.sampleRate);
    // Pitch rises by 5 % per take: take 5 plays at 1.25.
    const auto pitch = 1.0f + 0.05f * static_cast<float> (take);
    // The noise seed depends only on take and category, so the same take of a category gets the
    // same noise in every session and sessions differ only by their chain.
    juce::Random noise (take * 31 + static_cast<int> (category) + 1);
    auto smoothed = 0.0f;

    // Each hit lasts 0.6 s at the session's rate, e.g. 28800 frames at 48 kHz.
    return TestAudioFiles::write (file, 1, static_cast<int> (0.6f * rate), session.sampleRate, [&] (int, int frame)
    {
        const auto t = static_cast<float> (frame) / rate;
        const auto hiss = noise.nextFloat() * 2.0f - 1.0f;
        const auto twoPi = juce::MathConstants<float>::twoPi;
        float hit = 0.0f;

        if (category == DrumCategory::kick)
            hit = std::sin (twoPi * 55.0f * pitch * t * (1.0f + 1.0f / (1.0f + 40.0f * t))) * std::exp (-t / (0.06f * session.tail));
        else if (category == DrumCategory::tom)
            hit = std::sin (twoPi * 120.0f * pitch * t) * std::exp (-t / (0.1f * session.tail));
        else if (category == DrumCategory::snare)
            hit = (0.5f * std::sin (twoPi * 190.0f * pitch * t) + 0.5f * hiss) * std::exp (-t / (0.05f * session.tail));
        else
            hit = hiss * std::exp (-t / (0.03f * session.tail));

        // A one-pole low-pass: coefficient 1.0 leaves the hit as is, 0.15 dulls it most.
        smoothed += session.smoothing * (hit - smoothed);
        const auto hum = std::sin (twoPi * 50.0f * t);
        return 0.8f * smoothed + session.floor * (session.smoothing < 1.0f && session.tail > 1.0f ? hum : hiss);
    }, session.bits);
}

/** The identifier a type folder of the category is named by ("kick", "hat_closed"). */
juce::String typeFolderOf (DrumCategory category)
{
    return DrumCategories::identifier (category);
}
} // namespace

TEST (Together, PacksAreFoundWhereverTheFolderLayoutLeavesThem)
{
    // Where a file of session s, category c, take t lies, and whether its name or folder or
    // only its sound tells its category. Every layout keeps a roll at 100 % within one session,
    // with roles as without.
    struct Layout
    {
        const char* shows;
        bool recordedAlike;
        std::function<juce::String (int s, DrumCategory c, int t)> place;
        std::function<CategorySource (int s, DrumCategory c)> source;
        double purityFloor;
    };

    const auto byFolder = [] (int, DrumCategory) { return CategorySource::folder; };
    // A neutral four-digit name: for s 1, a category whose value is 2 and take 3 it gives "0123",
    // unique across sessions, categories and takes.
    const auto number = [] (int s, DrumCategory c, int t) { return juce::String (s * 100 + static_cast<int> (c) * 10 + t).paddedLeft ('0', 4); };

    const Layout layouts[] = {
        { "a folder for each pack", false,
          [] (int s, DrumCategory c, int t) { return sessions[s].name + "/" + typeFolderOf (c) + " " + juce::String (t); },
          [] (int, DrumCategory) { return CategorySource::name; }, 1.0 },
        { "folders by type, the packs mixed under neutral names", false,
          [&] (int s, DrumCategory c, int t) { return typeFolderOf (c) + "/" + number (s, c, t); }, byFolder, 0.9 },
        { "one flat folder under neutral names", false,
          [&] (int s, DrumCategory c, int t) { return number (s, c, t); }, [] (int, DrumCategory) { return CategorySource::audio; }, 0.9 },
        { "one pack in its own folder, the others in folders by type", false,
          [&] (int s, DrumCategory c, int t)
          { return s == 0 ? "P/" + typeFolderOf (c) + " " + juce::String (t) : typeFolderOf (c) + "/" + number (s, c, t); },
          [] (int s, DrumCategory) { return s == 0 ? CategorySource::name : CategorySource::folder; }, 0.9 },
        { "folders by type, the hats loose in a folder naming nothing: a role placed only by sound", false,
          [&] (int s, DrumCategory c, int t) { return (c == DrumCategory::hatClosed ? juce::String ("Misc") : typeFolderOf (c)) + "/" + number (s, c, t); },
          [] (int, DrumCategory c) { return c == DrumCategory::hatClosed ? CategorySource::audio : CategorySource::folder; }, 0.9 },
        { "folders by type, the packs recorded alike and told only by their names' prefixes", true,
          [] (int s, DrumCategory c, int t)
          { return typeFolderOf (c) + "/" + juce::StringArray { "808_", "VP ", "PowR_" }[s] + typeFolderOf (c) + " " + juce::String (t); },
          byFolder, 0.9 },
    };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (const auto& layout : layouts)
    {
        PackTree tree;
        std::map<juce::String, int> sessionOf;
        std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;

        for (int s = 0; s < 3; ++s)
        {
            // With recordedAlike, all three sessions use P's parameters and extension.
            const auto& session = sessions[layout.recordedAlike ? 0 : s];

            for (const auto category : sessionRoles)
            {
                for (int take = 0; take < 6; ++take)
                {
                    const auto file = tree.folder.getChildFile (layout.place (s, category, take) + session.extension);
                    ASSERT_TRUE (writeHit (file, session, category, take)) << file.getFullPathName();
                    // Features are analysed from the written file; the category source follows the
                    // layout.
                    SampleCatalogue::Knowledge known { category, layout.source (s, category), true, SoundFeatures::analyse (file, formats) };
                    ASSERT_TRUE (known.features.has_value());
                    batch.emplace_back (file.getFullPathName(), known);
                    tree.files.add (file.getFullPathName());
                    // Records which session wrote each path, to score rolls by session.
                    sessionOf[file.getFullPathName()] = s;
                }
            }
        }

        tree.catalogue.add (batch);
        KitRollPlanner::Pads withRoles;

        for (size_t pad = 0; pad < KitRollPlanner::numPads; ++pad)
            withRoles.roles[pad] = sessionRoles[pad % 4];

        // Each layout is rolled once with roles on every pad and once with default pads.
        const KitRollPlanner::Pads* const rolesOrNone[] = { &withRoles, nullptr };

        for (const auto* pads : rolesOrNone)
        {
            auto purity = 0.0;
            std::set<int> sessionsDrawn;
            const auto seeds = 12;

            for (juce::int64 seed = 1; seed <= seeds; ++seed)
            {
                std::map<int, int> counts;

                // Both branches return a temporary vector that lives for the whole loop.
                for (const auto& pick : pads != nullptr ? tree.roll (seed, 100, *pads) : tree.roll (seed, 100))
                    ++counts[sessionOf.at (pick.path)];

                const auto most = std::max_element (counts.begin(), counts.end(), [] (const auto& a, const auto& b) { return a.second < b.second; });
                // Each roll adds its majority session's share of all 144 picks over 12 seeds, so
                // purity 1.0 means every roll stayed within one session.
                purity += most->second / static_cast<double> (KitRollPlanner::numPads * seeds);
                sessionsDrawn.insert (most->first);
            }

            EXPECT_GE (purity, layout.purityFloor) << layout.shows << (pads != nullptr ? ", with roles" : ", without roles");
            // The majority session must vary with the seed, so no layout always draws the same
            // pack.
            EXPECT_GE (sessionsDrawn.size(), 2u) << layout.shows << ": each pack can be drawn";
        }
    }
}

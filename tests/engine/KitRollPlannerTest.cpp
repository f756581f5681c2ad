/*
 * Runs KitRollPlanner over a real PadFilePicker and checks the PadPick list that plan returns for
 * a bitmask of rolled pads. Each test builds a fresh RollFixture, so the catalogue, never-pick
 * list and corrections start empty. The tests check that picks come in rising pad order with one
 * pick per rolled bit, and that files stay distinct while the folder has enough. They also check
 * that unrolled pads' files are avoided, that a seeded picker gives the same plan whatever order
 * the folder is listed in, and how role fallback and never-picked files behave.
 */
#include "ScopedHomeFolder.h"
#include "picking/KitRollPlanner.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** The planner over the real picker, with user lists kept out of the real home. The files are
    only paths: a plan loads nothing. */
struct RollFixture
{
    ScopedHomeFolder home;
    SampleCatalogue catalogue;
    CategoryCorrections corrections;
    NeverPickList neverPicks;
    // Members initialise in declaration order, so the catalogue, corrections and never-pick list
    // exist before the picker is built from them, and the picker exists before the planner.
    PadFilePicker picker { catalogue, corrections, neverPicks };
    KitRollPlanner planner { picker };
    juce::File folder = home.getChild ("samples");

    // Builds count paths under folder named hit0.wav, hit1.wav and so on; files (3) gives hit0 to
    // hit2.
    juce::StringArray files (int count) const
    {
        juce::StringArray paths;

        for (int i = 0; i < count; ++i)
            paths.add (folder.getChildFile ("hit" + juce::String (i) + ".wav").getFullPathName());

        return paths;
    }
};

// Sets the low numPads bits. The first case's 12 distinct picks need 12 pads, which makes this
// 0xFFF.
constexpr std::uint32_t allPads = (1u << KitRollPlanner::numPads) - 1;

// Collapses picks to a set of paths, so shared files shrink the count and its size is the number
// of distinct files.
std::set<juce::String> pathsOf (const std::vector<KitRollPlanner::PadPick>& picks)
{
    std::set<juce::String> paths;

    for (const auto& pick : picks)
        paths.insert (pick.path);

    return paths;
}
} // namespace

TEST (KitRollPlanner, PlansOnePickPerRolledPadInPadOrderEachDifferentWhileTheFolderHasEnough)
{
    struct Case
    {
        const char* shows;
        int folderSize;
        std::uint32_t rolled;
        size_t expectedDistinct;
    };

    // The third mask sets bits 0, 2, 5 and 8, so it rolls four pads. With 3 files and 12 pads, all
    // three files must appear before any is shared.
    for (const auto& c : { Case { "a folder larger than the kit", 40, allPads, 12 },
                           Case { "a folder smaller than the kit shares only once every file is taken", 3, allPads, 3 },
                           Case { "some pads only", 40, 0b000100100101u, 4 },
                           Case { "no pad", 40, 0u, 0 } })
    {
        RollFixture fixture;
        const auto picks = fixture.planner.plan (c.rolled, {}, fixture.files (c.folderSize), fixture.folder);

        // Rebuilding the mask catches missing or extra pads, and the strictly rising pad check
        // below catches a pad planned twice.
        std::uint32_t planned = 0;
        int previous = -1;

        for (const auto& pick : picks)
        {
            EXPECT_GT (pick.pad, previous) << c.shows;
            EXPECT_TRUE (pick.path.isNotEmpty()) << c.shows;
            EXPECT_FALSE (pick.roleFellBack) << c.shows;
            planned |= 1u << pick.pad;
            previous = pick.pad;
        }

        EXPECT_EQ (planned, c.rolled) << c.shows;
        EXPECT_EQ (pathsOf (picks).size(), c.expectedDistinct) << c.shows;
    }
}

TEST (KitRollPlanner, AvoidsWhatThePadsLeftAloneHold)
{
    RollFixture fixture;
    const auto folderFiles = fixture.files (12);
    KitRollPlanner::Pads pads;

    // Pads 0 to 5 keep their files; the six others must take the six files nobody holds.
    for (size_t pad = 0; pad < 6; ++pad)
        pads.paths[pad] = folderFiles[static_cast<int> (pad)];

    // Rolls pads 6 to 11 only, leaving pads 0 to 5 with their files.
    const auto picks = fixture.planner.plan (allPads & ~0b111111u, pads, folderFiles, fixture.folder);

    ASSERT_EQ (picks.size(), 6u);
    const std::set<juce::String> expected (folderFiles.begin() + 6, folderFiles.end());
    EXPECT_EQ (pathsOf (picks), expected);
}

TEST (KitRollPlanner, ASeedGivesTheSamePlanWhateverOrderTheFolderIsListedIn)
{
    // Separate fixtures give each run its own home and folder, so only the listing order differs
    // between the runs.
    RollFixture first, second;
    auto listed = first.files (30), reversed = second.files (30);
    std::reverse (reversed.begin(), reversed.end());
    first.picker.seed (42, listed);
    second.picker.seed (42, reversed);

    const auto a = first.planner.plan (allPads, {}, listed, first.folder);
    const auto b = second.planner.plan (allPads, {}, reversed, second.folder);

    ASSERT_EQ (a.size(), b.size());

    // Each fixture has a folder of its own: the same file is the same name.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ (juce::File (a[i].path).getRelativePathFrom (first.folder),
                   juce::File (b[i].path).getRelativePathFrom (second.folder)) << "pad " << a[i].pad;
}

TEST (KitRollPlanner, ARoleWithoutFilesFallsBackAndNeverPickedFilesAreLeftOut)
{
    RollFixture fixture;
    const auto folderFiles = fixture.files (2);
    KitRollPlanner::Pads pads;
    pads.roles[0] = DrumCategory::kick; // nothing is catalogued: no file has that role

    fixture.neverPicks.add (folderFiles[1]);
    // Rolls pads 0 and 1. File 1 is never-picked, so both pads must get file 0.
    const auto picks = fixture.planner.plan (0b11u, pads, folderFiles, fixture.folder);

    ASSERT_EQ (picks.size(), 2u);
    EXPECT_TRUE (picks[0].roleFellBack);
    EXPECT_EQ (picks[0].path, folderFiles[0]);
    EXPECT_EQ (picks[1].path, folderFiles[0]) << "sharing a held file beats taking a never-picked one";

    fixture.neverPicks.add (folderFiles[0]);
    const auto none = fixture.planner.plan (0b1u, pads, folderFiles, fixture.folder);
    ASSERT_EQ (none.size(), 1u);
    EXPECT_TRUE (none[0].path.isEmpty()) << "every file is never-picked: the pad keeps what it has";

    // An empty folder listing yields an empty plan, even when every pad is rolled.
    EXPECT_TRUE (fixture.planner.plan (allPads, pads, {}, fixture.folder).empty());
}

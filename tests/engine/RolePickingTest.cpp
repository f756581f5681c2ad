// Picking by role: each pad's file among the catalogue's files of its role, falling back to the
// whole folder while the role has none; and the catalogue's index by category behind it.
#include "ProcessorHarness.h"
#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"
#include "library/SampleCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
/** One file per General MIDI kit role, named so the name alone decides the category, three
    toms for the three tom pads and two kicks. */
struct NamedDrumFolder
{
    NamedDrumFolder()
    {
        for (const auto* name : { "Kick 1", "Kick 2", "Rimshot", "Snare 2", "Clap", "Crash", "Tom Hi", "Tom Mid",
                                  "Tom Lo", "HH Closed", "Pedal HH", "Open Hat", "Ride" })
            TestAudioFiles::writeClick (folder.getChild ("drums/" + juce::String (name) + ".wav"));
    }

    juce::File drums() const { return folder.getChild ("drums"); }

    TemporaryFolder folder;
};

/** Every pad's file name, without the extension. */
juce::StringArray padFiles (const ValtorineAudioProcessor& processor)
{
    juce::StringArray names;

    for (const auto& path : processor.padSamplePaths)
        names.add (juce::File (path).getFileNameWithoutExtension());

    return names;
}

void rerollAll (ValtorineAudioProcessor& processor)
{
    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        processor.loadRandomSample (pad);
}

/** A processor in GM kit mode on the folder, every pad picked once the folder's analysis is
    done, as the command does it: no pick depends on how far the analysis had got. */
void pickGmKit (ValtorineAudioProcessor& processor, const juce::File& folder)
{
    processor.prepareToPlay (48000.0, 512);
    processor.setGmKitMode (true);

    const juce::ScopedLock padStateWriter (processor.padStateLock);
    processor.sampleFolder = folder;
    processor.scanSampleFolder();
    processor.folderLoaded = true;
    processor.libraryAnalyser.waitUntilIdle();
    rerollAll (processor);
}
} // namespace

TEST (RolePicking, EveryGmPadGetsAFileOfItsRoleAndTheTomsDifferentOnes)
{
    NamedDrumFolder samples;

    for (int round = 0; round < 5; ++round)
    {
        ValtorineAudioProcessor processor;
        pickGmKit (processor, samples.drums());
        const auto files = padFiles (processor);

        EXPECT_TRUE (files[0].startsWith ("Kick"));
        EXPECT_EQ (files[1], "Rimshot");
        EXPECT_EQ (files[2], "Snare 2");
        EXPECT_EQ (files[3], "Clap");
        EXPECT_EQ (files[4], "Crash");
        EXPECT_EQ (files[6], "HH Closed");
        EXPECT_EQ (files[8], "Pedal HH");
        EXPECT_EQ (files[10], "Open Hat");
        EXPECT_EQ (files[11], "Ride");
        EXPECT_EQ ((std::set<juce::String> { files[5], files[7], files[9] }), (std::set<juce::String> { "Tom Hi", "Tom Mid", "Tom Lo" }));

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
            EXPECT_FALSE (processor.padRoleFellBack[pad]) << "pad " << pad;
    }
}

TEST (RolePicking, ARoleWithoutFilesFallsBackToTheWholeFolderAndSaysSo)
{
    TemporaryFolder folder;
    TestAudioFiles::writeClick (folder.getChild ("Kick 1.wav"));
    TestAudioFiles::writeClick (folder.getChild ("Snare 2.wav"));

    ValtorineAudioProcessor processor;
    processor.setSampleFolder (folder.getFolder());
    processor.libraryAnalyser.waitUntilIdle();

    processor.setPadRole (0, DrumCategory::ride);
    processor.setPadRole (1, DrumCategory::kick);
    rerollAll (processor);

    EXPECT_TRUE (processor.padSamplePaths[0].isNotEmpty());
    EXPECT_TRUE (processor.padRoleFellBack[0]);
    EXPECT_EQ (padFiles (processor)[1], "Kick 1");
    EXPECT_FALSE (processor.padRoleFellBack[1]);
    EXPECT_FALSE (processor.padRoleFellBack[2]) << "a pad of role any never falls back";

    // Back to any: the flag goes with the role.
    processor.setPadRole (0, std::nullopt);
    EXPECT_FALSE (processor.padRoleFellBack[0]);
}

TEST (RolePicking, PadsOfOneRoleTakeDifferentFilesWhileThereAreEnough)
{
    TemporaryFolder folder;

    for (int i = 0; i < 3; ++i)
        TestAudioFiles::writeClick (folder.getChild ("Kick " + juce::String (i) + ".wav"));

    for (int i = 0; i < 20; ++i)
        TestAudioFiles::writeClick (folder.getChild ("Snare " + juce::String (i) + ".wav"));

    ValtorineAudioProcessor processor;
    processor.setSampleFolder (folder.getFolder());
    processor.libraryAnalyser.waitUntilIdle();

    for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        processor.setPadRole (pad, pad < 2 ? DrumCategory::kick : DrumCategory::snare);

    // The folder's first roll was made without roles and may have put kicks on snare pads,
    // which the kick pads then avoid: one re-roll settles every pad on its role.
    rerollAll (processor);

    for (int round = 0; round < 20; ++round)
    {
        rerollAll (processor);
        const auto files = padFiles (processor);
        EXPECT_NE (files[0], files[1]);
        EXPECT_TRUE (files[0].startsWith ("Kick") && files[1].startsWith ("Kick")) << files[0] << ", " << files[1];
        EXPECT_EQ (std::set<juce::String> (files.begin() + 2, files.end()).size(), 10u);
    }
}

/** Six files of each of seven roles, so every role's pick has a choice to make. */
struct SeveralPerRoleFolder
{
    SeveralPerRoleFolder()
    {
        for (int i = 0; i < 6; ++i)
            for (const auto* name : { "Kick ", "Snare ", "Tom ", "HH Closed ", "Open Hat ", "Ride ", "Crash " })
                TestAudioFiles::writeClick (folder.getChild (juce::String (name) + juce::String (i) + ".wav"));
    }

    juce::StringArray seededKit (juce::int64 seed) const
    {
        ValtorineAudioProcessor processor;
        processor.seedRandomPicks (seed);
        pickGmKit (processor, folder.getFolder());
        return padFiles (processor);
    }

    TemporaryFolder folder;
};

TEST (RolePicking, ASeedGivesTheSameGmKitEveryTime)
{
    SeveralPerRoleFolder samples;

    const auto first = samples.seededKit (3);
    EXPECT_EQ (samples.seededKit (3), first);
    EXPECT_NE (samples.seededKit (4), first);
    EXPECT_TRUE (first[0].startsWith ("Kick"));
}

TEST (RolePicking, SmallSeedsGiveDifferentKicks)
{
    // The kick pad's pick is the generator's first draw, which seeds 1 to 10 once all made 0.
    SeveralPerRoleFolder samples;
    std::set<juce::String> kicks;

    for (juce::int64 seed = 1; seed <= 10; ++seed)
        kicks.insert (samples.seededKit (seed)[0]);

    // Ten draws among six kicks give about five different ones; three is far below that.
    EXPECT_GE (kicks.size(), 3u);
}

TEST (RolePicking, FilesOfAnotherFolderStillInTheCatalogueAreNotPicked)
{
    NamedDrumFolder samples;
    TemporaryFolder other;
    TestAudioFiles::writeClick (other.getChild ("plain.wav"));

    ValtorineAudioProcessor processor;
    processor.setSampleFolder (samples.drums());
    processor.libraryAnalyser.waitUntilIdle();

    // The analysis of the new folder has not begun: the catalogue still lists the old one.
    const juce::ScopedLock padStateWriter (processor.padStateLock);
    processor.sampleFolder = other.getFolder();
    processor.sampleFiles = juce::StringArray (other.getChild ("plain.wav").getFullPathName());
    processor.setPadRole (0, DrumCategory::kick);
    processor.loadRandomSample (0);

    EXPECT_EQ (padFiles (processor)[0], "plain");
    EXPECT_TRUE (processor.padRoleFellBack[0]);
}

namespace
{
SampleCatalogue::Knowledge namedAs (DrumCategory category)
{
    SampleCatalogue::Knowledge known;
    known.category = category;
    known.source = CategorySource::name;
    return known;
}
} // namespace

TEST (RolePicking, PicksFollowTheCatalogueAsItChanges)
{
    // The role's list is kept between picks: it must be rebuilt when the catalogue changes.
    TemporaryFolder folder;
    const auto first = folder.getChild ("first.wav"), second = folder.getChild ("second.wav");
    TestAudioFiles::writeClick (first);
    TestAudioFiles::writeClick (second);

    ValtorineAudioProcessor processor;
    const juce::ScopedLock padStateWriter (processor.padStateLock);
    processor.sampleFolder = folder.getFolder();
    processor.sampleFiles = juce::StringArray (first.getFullPathName(), second.getFullPathName());
    processor.setPadRole (0, DrumCategory::kick);

    processor.sampleCatalogue.add ({ { first.getFullPathName(), namedAs (DrumCategory::kick) } });
    processor.loadRandomSample (0);
    EXPECT_EQ (processor.padSamplePaths[0], first.getFullPathName());

    processor.sampleCatalogue.remove (juce::StringArray (first.getFullPathName()));
    processor.sampleCatalogue.add ({ { second.getFullPathName(), namedAs (DrumCategory::kick) } });
    processor.loadRandomSample (0);
    EXPECT_EQ (processor.padSamplePaths[0], second.getFullPathName());

    processor.sampleCatalogue.clear();
    processor.loadRandomSample (0);
    EXPECT_TRUE (processor.padRoleFellBack[0]);
}

TEST (RolePicking, FilesTheNamesPlaceComeFirstWhileOneIsFree)
{
    ScopedHomeFolder home;
    TemporaryFolder folder;
    juce::StringArray paths;

    for (const auto* name : { "named.wav", "heard1.wav", "heard2.wav", "heard3.wav", "corrected.wav" })
    {
        TestAudioFiles::writeClick (folder.getChild (name));
        paths.add (folder.getChild (name).getFullPathName());
    }

    ValtorineAudioProcessor processor;
    const juce::ScopedLock padStateWriter (processor.padStateLock);
    processor.sampleFolder = folder.getFolder();
    processor.sampleFiles = paths;
    processor.sampleCatalogue.add ({ { paths[0], namedAs (DrumCategory::kick) } });

    for (int i = 1; i < paths.size(); ++i)
    {
        auto heard = namedAs (DrumCategory::kick);
        heard.source = CategorySource::audio;
        heard.analysed = true;
        processor.sampleCatalogue.add ({ { paths[i], heard } });
    }

    processor.setPadRole (0, DrumCategory::kick);
    processor.setPadRole (1, DrumCategory::kick);
    const auto padFile = [&] (int pad) { return juce::File (processor.padSamplePaths[pad]).getFileName(); };

    for (int round = 0; round < 10; ++round)
    {
        processor.loadRandomSample (0);
        EXPECT_EQ (padFile (0), "named.wav");
    }

    // The named file is held: pad 1 takes a file the sound placed rather than share it.
    for (int round = 0; round < 10; ++round)
    {
        processor.loadRandomSample (1);
        EXPECT_TRUE (padFile (1).startsWith ("heard") || padFile (1) == "corrected.wav") << padFile (1);
    }

    // The user's correction is as sure as a name.
    processor.categoryCorrections.set (paths[4], DrumCategory::kick);

    for (int round = 0; round < 10; ++round)
    {
        processor.loadRandomSample (1);
        EXPECT_EQ (padFile (1), "corrected.wav");
    }

    // Never picked, the named file gives way too.
    processor.neverPickList.add (paths[0]);
    processor.loadRandomSample (0);
    EXPECT_TRUE (padFile (0).startsWith ("heard")) << padFile (0);
    EXPECT_FALSE (processor.padRoleFellBack[0]);
}

namespace
{
SampleCatalogue::Knowledge knowledge (DrumCategory category, CategorySource source, bool analysed)
{
    SampleCatalogue::Knowledge known;
    known.category = category;
    known.source = source;
    known.analysed = analysed;
    return known;
}

std::set<juce::String> listed (const SampleCatalogue& catalogue, DrumCategory category)
{
    const auto paths = catalogue.pathsIn (category);
    return { paths.begin(), paths.end() };
}
} // namespace

TEST (SampleCatalogueIndex, ListsEachFileUnderItsSettledCategoryOnly)
{
    SampleCatalogue catalogue;
    catalogue.add ({ { "/a", knowledge (DrumCategory::kick, CategorySource::name, false) },
                     { "/b", knowledge (DrumCategory::kick, CategorySource::audio, false) }, // sound not heard yet
                     { "/c", knowledge (DrumCategory::kick, CategorySource::audio, true) },
                     { "/d", knowledge (DrumCategory::snare, CategorySource::folder, false) } });

    EXPECT_EQ (listed (catalogue, DrumCategory::kick), (std::set<juce::String> { "/a", "/c" }));
    EXPECT_EQ (listed (catalogue, DrumCategory::snare), (std::set<juce::String> { "/d" }));

    // The analysis settles /b as a snare and changes its mind about /a.
    catalogue.add ({ { "/b", knowledge (DrumCategory::snare, CategorySource::audio, true) },
                     { "/a", knowledge (DrumCategory::tom, CategorySource::name, true) } });

    EXPECT_EQ (listed (catalogue, DrumCategory::kick), (std::set<juce::String> { "/c" }));
    EXPECT_EQ (listed (catalogue, DrumCategory::snare), (std::set<juce::String> { "/b", "/d" }));
    EXPECT_EQ (listed (catalogue, DrumCategory::tom), (std::set<juce::String> { "/a" }));

    catalogue.remove ({ "/d", "/unknown" });
    EXPECT_EQ (listed (catalogue, DrumCategory::snare), (std::set<juce::String> { "/b" }));

    catalogue.clear();

    for (const auto category : DrumCategories::all)
        EXPECT_TRUE (catalogue.pathsIn (category).empty());
}

TEST (SampleCatalogueIndex, StaysConsistentThroughManyMovesAndRemovals)
{
    // Removal swaps the last path into the leaving one's slot: a wrong slot would list a path
    // twice, lose one, or keep a removed one.
    SampleCatalogue catalogue;
    juce::Random random (11);
    std::map<juce::String, std::pair<DrumCategory, CategorySource>> expected;

    for (int step = 0; step < 3000; ++step)
    {
        const auto path = "/f" + juce::String (random.nextInt (200));

        if (random.nextInt (4) == 0)
        {
            catalogue.remove (juce::StringArray (path));
            expected.erase (path);
        }
        else
        {
            // Files move between categories, and between the names' and the sound's lists.
            const auto category = DrumCategories::all[(size_t) random.nextInt (DrumCategories::count)];
            const auto source = random.nextBool() ? CategorySource::name : CategorySource::audio;
            catalogue.add ({ { path, knowledge (category, source, true) } });
            expected[path] = { category, source };
        }
    }

    for (const auto category : DrumCategories::all)
    {
        std::multiset<juce::String> want, wantByNames;

        for (const auto& [path, known] : expected)
        {
            if (known.first == category)
                want.insert (path);

            if (known.first == category && known.second != CategorySource::audio)
                wantByNames.insert (path);
        }

        const auto paths = catalogue.pathsIn (category);
        const auto byNames = catalogue.pathsIn (category, SampleCatalogue::Decided::byNames);
        EXPECT_EQ (std::multiset<juce::String> (paths.begin(), paths.end()), want) << DrumCategories::identifier (category);
        EXPECT_EQ (std::multiset<juce::String> (byNames.begin(), byNames.end()), wantByNames) << DrumCategories::identifier (category);
    }
}

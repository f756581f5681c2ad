// The user's curation of the library: Similar sound's walk through close neighbours, the
// never-pick list and the category corrections, which live beside the kits and reach every
// instance.
#include "ProcessorHarness.h"
#include "ScopedHomeFolder.h"
#include "TestAudioFiles.h"
#include "picking/SimilarSoundFinder.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace
{
/** A sound whose centroid doubles from one index to the next: index i's nearest neighbours
    are i - 1 and i + 1. */
SampleCatalogue::Knowledge soundAt (int index)
{
    SoundFeatures features;
    features.centroidHz = 200.0f * static_cast<float> (1 << index);
    return { DrumCategory::kick, CategorySource::name, true, features };
}

juce::String pathAt (int index) { return "/library/kick " + juce::String (index) + ".wav"; }

struct LineOfSounds
{
    explicit LineOfSounds (int count)
    {
        std::vector<std::pair<juce::String, SampleCatalogue::Knowledge>> batch;

        for (int i = 0; i < count; ++i)
        {
            batch.emplace_back (pathAt (i), soundAt (i));
            paths.add (pathAt (i));
        }

        catalogue.add (batch);
    }

    SampleCatalogue catalogue;
    juce::StringArray paths;
};

const auto nothingExcluded = [] (const juce::String&) { return false; };
} // namespace

TEST (SimilarSoundFinder, WalksOnThroughNeighboursWithoutGoingBackToRecentFiles)
{
    LineOfSounds line (16);
    SimilarSoundFinder finder (1);
    juce::String current = pathAt (5);
    std::deque<juce::String> recent { current };

    // From the middle the walk goes to a neighbour, then keeps moving away from where it was.
    for (int step = 0; step < 10; ++step)
    {
        const auto next = finder.findNext (0, current, line.paths, line.catalogue, nothingExcluded);
        ASSERT_TRUE (next.isNotEmpty()) << step;
        EXPECT_EQ (std::find (recent.begin(), recent.end(), next), recent.end()) << "step " << step << " went back to " << next;

        recent.push_back (next);

        if (recent.size() > SimilarSoundFinder::rememberedFiles)
            recent.pop_front();

        current = next;
    }

    // The first step took the nearest sound.
    SimilarSoundFinder fresh (1);
    const auto first = fresh.findNext (0, pathAt (5), line.paths, line.catalogue, nothingExcluded);
    EXPECT_TRUE (first == pathAt (4) || first == pathAt (6)) << first;
}

TEST (SimilarSoundFinder, SkipsExcludedFilesAndCyclesASmallPool)
{
    LineOfSounds line (4);
    SimilarSoundFinder finder (2);

    // 1 is nearest to 0 but excluded (held by another pad, or never-picked): 2 is next.
    EXPECT_EQ (finder.findNext (0, pathAt (0), line.paths, line.catalogue,
                                [] (const juce::String& path) { return path == pathAt (1); }),
               pathAt (2));

    // With every other file excluded there is nothing to offer.
    EXPECT_EQ (finder.findNext (1, pathAt (0), line.paths, line.catalogue,
                                [] (const juce::String& path) { return path != pathAt (0); }),
               juce::String());

    // Pad 1 walks 0 -> 1 -> 2 -> 3, then only files it left are there: the one left longest ago.
    juce::StringArray walk;
    juce::String current = pathAt (0);

    for (int step = 0; step < 5; ++step)
        walk.add (current = finder.findNext (1, current, line.paths, line.catalogue, nothingExcluded));

    const juce::StringArray expected { pathAt (1), pathAt (2), pathAt (3), pathAt (0), pathAt (1) };
    EXPECT_EQ (walk, expected);
}

TEST (SimilarSoundFinder, OffersNothingWhileTheCurrentSoundIsUnknown)
{
    LineOfSounds line (3);
    SimilarSoundFinder finder (1);
    EXPECT_TRUE (finder.findNext (0, "/elsewhere/unknown.wav", line.paths, line.catalogue, nothingExcluded).isEmpty());
}

namespace
{
class PadCuration : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* name : { "Kick 1", "Kick 2", "Kick 3", "Snare 1", "Snare 2", "Clap 1" })
            ASSERT_TRUE (TestAudioFiles::writeClick (folder.getChild ("drums/" + juce::String (name) + ".wav")));
    }

    juce::File drums() const { return folder.getChild ("drums"); }
    juce::String pathOf (const juce::String& name) const { return drums().getChildFile (name + ".wav").getFullPathName(); }

    /** Puts the named file on every pad from firstHeldPad on, so the pads before it pick
        among all the other files. */
    void holdFrom (ValtorineAudioProcessor& processor, int firstHeldPad, const juce::String& name) const
    {
        for (int pad = firstHeldPad; pad < ValtorineAudioProcessor::numPads; ++pad)
            ASSERT_TRUE (processor.loadSampleFromFile (pad, juce::File (pathOf (name))));
    }

    void open (ValtorineAudioProcessor& processor) const
    {
        processor.prepareToPlay (48000.0, 512);
        processor.setSampleFolder (drums());
        processor.libraryAnalyser.waitUntilIdle();
    }

    ScopedHomeFolder home;
    TemporaryFolder folder;
};

juce::File configFile (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Tarnwick/Norvik").getChildFile (name);
}
} // namespace

TEST_F (PadCuration, NeverPickedFileIsLeftOutOfEveryInstancesPicksUntilCleared)
{
    ValtorineAudioProcessor first, second;
    open (first);
    open (second);

    first.loadSampleFromFile (0, juce::File (pathOf ("Kick 1")));
    first.neverPickPadSample (0);

    EXPECT_NE (first.padSamplePaths[0], pathOf ("Kick 1"));
    EXPECT_TRUE (configFile ("never-pick.json").existsAsFile());
    EXPECT_TRUE (configFile ("never-pick.json").loadFileAsString().contains ("Kick 1.wav"));

    // Six files, twelve pads: without the list every file would be on some pad.
    for (int round = 0; round < 5; ++round)
        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        {
            second.loadRandomSample (pad);
            ASSERT_NE (second.padSamplePaths[pad], pathOf ("Kick 1")) << "pad " << pad;
        }

    // The kick role still finds its other kicks; the list is the same in a new instance.
    ValtorineAudioProcessor third;
    open (third);
    third.setPadRole (0, DrumCategory::kick);

    for (int round = 0; round < 20; ++round)
    {
        third.loadRandomSample (0);
        ASSERT_TRUE (third.padSamplePaths[0] == pathOf ("Kick 2") || third.padSamplePaths[0] == pathOf ("Kick 3"))
            << third.padSamplePaths[0];
        EXPECT_FALSE (third.padRoleFellBack[0]);
    }

    second.clearNeverPickList();
    holdFrom (first, 1, "Snare 1");
    std::set<juce::String> picked;

    for (int round = 0; round < 200 && picked.count (pathOf ("Kick 1")) == 0; ++round)
    {
        first.loadRandomSample (0);
        picked.insert (first.padSamplePaths[0]);
    }

    EXPECT_EQ (picked.count (pathOf ("Kick 1")), 1u) << "cleared in one instance, still left out in another";
}

TEST_F (PadCuration, RoleWhoseFilesAreAllNeverPickedFallsBackAndAFolderOfThemKeepsThePad)
{
    ValtorineAudioProcessor processor;
    open (processor);
    processor.setPadRole (0, DrumCategory::clap);
    processor.loadRandomSample (0);
    ASSERT_EQ (processor.padSamplePaths[0], pathOf ("Clap 1"));

    processor.neverPickPadSample (0);
    EXPECT_NE (processor.padSamplePaths[0], pathOf ("Clap 1"));
    EXPECT_TRUE (processor.padRoleFellBack[0]);

    for (const auto* name : { "Kick 1", "Kick 2", "Kick 3", "Snare 1", "Snare 2" })
        processor.neverPickList.add (pathOf (name));

    // Nothing may be picked: the pad keeps its file rather than going silent.
    const auto kept = processor.padSamplePaths[0];
    processor.loadRandomSample (0);
    processor.loadRandomSample (1);
    EXPECT_EQ (processor.padSamplePaths[0], kept);
    EXPECT_GT (processor.padLengths[0], 0);
}

TEST_F (PadCuration, CorrectionsOverrideTheLibrarysCategoryAndOutliveTheInstance)
{
    {
        ValtorineAudioProcessor processor;
        open (processor);
        processor.loadSampleFromFile (3, juce::File (pathOf ("Snare 2")));
        EXPECT_EQ (processor.categoryOf (pathOf ("Snare 2")), DrumCategory::snare);

        processor.correctPadCategory (3, DrumCategory::clap);
        EXPECT_EQ (processor.categoryOf (pathOf ("Snare 2")), DrumCategory::clap);
    }

    EXPECT_TRUE (configFile ("corrections.json").existsAsFile());

    // A later instance picks clap pads from the corrected file too, and snares no longer from it.
    ValtorineAudioProcessor later;
    open (later);
    EXPECT_EQ (later.categoryOf (pathOf ("Snare 2")), DrumCategory::clap);
    later.setPadRole (0, DrumCategory::clap);
    later.setPadRole (1, DrumCategory::snare);
    holdFrom (later, 2, "Kick 1");
    std::set<juce::String> claps, snares;

    for (int round = 0; round < 60; ++round)
    {
        later.loadRandomSample (0);
        later.loadRandomSample (1);
        claps.insert (later.padSamplePaths[0]);
        snares.insert (later.padSamplePaths[1]);
    }

    EXPECT_EQ (claps, (std::set<juce::String> { pathOf ("Clap 1"), pathOf ("Snare 2") }));
    EXPECT_EQ (snares, (std::set<juce::String> { pathOf ("Snare 1") }));
}

TEST_F (PadCuration, SimilarSoundSkipsHeldAndNeverPickedFiles)
{
    ValtorineAudioProcessor processor;
    open (processor);
    ASSERT_TRUE (processor.loadSampleFromFile (0, juce::File (pathOf ("Kick 1"))));
    holdFrom (processor, 1, "Kick 2");
    processor.neverPickList.add (pathOf ("Kick 3"));
    processor.setPadRole (0, DrumCategory::kick);

    // Every other kick is held or never-picked.
    EXPECT_FALSE (processor.loadSimilarSample (0));
    EXPECT_EQ (processor.padSamplePaths[0], pathOf ("Kick 1"));

    processor.setPadRole (0, std::nullopt);
    ASSERT_TRUE (processor.loadSimilarSample (0));
    EXPECT_TRUE (processor.padSamplePaths[0] == pathOf ("Snare 1") || processor.padSamplePaths[0] == pathOf ("Snare 2")
                 || processor.padSamplePaths[0] == pathOf ("Clap 1"))
        << processor.padSamplePaths[0];
}

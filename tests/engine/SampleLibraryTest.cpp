/*
 * Tests two things: how the sample folder scan finds files, and how random picking fills the pads
 * from what it finds. The scan tests check extension matching in any case and at any depth, the
 * depth-first directory order, and that link loops, dangling links and non-folders neither hang
 * nor add entries. The picking tests use setSampleFolder, which scans and then fills every pad, or
 * a hand-set sampleFiles list with seedRandomPicks and loadRandomSample. They check uniqueness,
 * repeatability for a given seed, locks and failed decodes. The helpers relativePaths, writeClicks
 * and distinctPaths let the checks ignore listing order and count repeats across pads.
 */
#include "ProcessorHarness.h"
#include "TestAudioFiles.h"
#include "picking/SampleFolderScanner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace
{
// Paths are made relative to the root and sorted case-sensitively, so a comparison ignores scan
// order. Byte order puts "._k.wav" and "KICK.WAV" ahead of the lowercase names.
juce::StringArray relativePaths (const juce::StringArray& paths, const juce::File& root)
{
    juce::StringArray relative;

    for (const auto& path : paths)
        relative.add (juce::File (path).getRelativePathFrom (root));

    relative.sort (false);
    return relative;
}

// Writes count playable clicks named prefix0.wav up to prefix(count-1).wav.
void writeClicks (const TemporaryFolder& folder, int count, const juce::String& prefix = "hit")
{
    for (int i = 0; i < count; ++i)
        TestAudioFiles::writeClick (folder.getChild (prefix + juce::String (i) + ".wav"));
}

// The pad range is inclusive. A set as large as the range means no two pads share a file.
std::set<juce::String> distinctPaths (const ValtorineAudioProcessor& processor, int firstPad, int lastPad)
{
    std::set<juce::String> paths;

    for (int pad = firstPad; pad <= lastPad; ++pad)
        paths.insert (processor.padSamplePaths[pad]);

    return paths;
}
} // namespace

// The files are empty, so only names are judged. The six extensions match in any case and at any
// depth, while c.txt, l.wav.bak and a directory named folder.wav are left out. A name starting
// with "._" is still listed.
TEST (SampleLibraryScan, ListsMatchingFilesAtEveryDepthWhateverTheirCase)
{
    TemporaryFolder folder;

    for (const auto* name : { "a.wav", "b.ogg", "c.txt", "d.FLAC", "KICK.WAV", "e.Aiff", "f.aif", "g.mp3",
                              "one/h.wav", "one/two/i.flac", "one/two/j.MP3", "._k.wav", "l.wav.bak" })
        folder.getChild (name).create();

    folder.getChild ("folder.wav").createDirectory();

    ValtorineAudioProcessor processor;
    processor.sampleFolder = folder.getFolder();
    processor.scanSampleFolder();

    const juce::StringArray expected { "._k.wav", "KICK.WAV", "a.wav", "d.FLAC", "e.Aiff", "f.aif", "g.mp3",
                                       "one/h.wav", "one/two/i.flac", "one/two/j.MP3" };
    EXPECT_EQ (relativePaths (processor.sampleFiles, folder.getFolder()), expected);

    for (const auto& path : processor.sampleFiles)
        EXPECT_TRUE (juce::File::isAbsolutePath (path)) << path;
}

TEST (SampleLibraryScan, EndsOnALinkLoopAndSkipsWhatItCannotRead)
{
    TemporaryFolder folder;
    folder.getChild ("kicks/k.wav").create();
    // kicks/loop points back at the root, so a scan that followed it without remembering folders
    // would never end.
    folder.getFolder().createSymbolicLink (folder.getChild ("kicks/loop"), true);
    folder.getChild ("kicks/k.wav").createSymbolicLink (folder.getChild ("linked.wav"), true);
    // dangling.wav points at a file that does not exist, so it has nothing to read. linked.wav
    // points at a real file and is listed under its own name.
    folder.getChild ("gone.wav").createSymbolicLink (folder.getChild ("dangling.wav"), true);

    const auto files = SampleFolderScanner::findSampleFiles (folder.getFolder());

    EXPECT_EQ (relativePaths (files, folder.getFolder()), (juce::StringArray { "kicks/k.wav", "linked.wav" })) << files.joinIntoString (", ");
}

namespace
{
/** The order the scan promises, worked out the plain way: each folder's entries as the file
    system lists them, a folder's files in place of the folder, folders seen before skipped. */
void listInScanOrder (const std::filesystem::path& folder, std::set<std::pair<dev_t, ino_t>>& seen, juce::StringArray& out)
{
    // stat follows links, so a folder reached through a link has the same device and inode as its
    // target. A failed insert therefore marks a second visit, which both ends loops and lists a
    // twice-linked folder only once. A stat failure, such as a dangling link, ends the branch.
    struct stat info {};
    if (::stat (folder.c_str(), &info) != 0 || ! seen.insert ({ info.st_dev, info.st_ino }).second)
        return;

    // directory_iterator gives entries in the file system's own unsorted order, and the scan must
    // match that order exactly.
    for (const auto& entry : std::filesystem::directory_iterator (folder))
    {
        std::error_code error;

        // The error_code overloads make a broken entry test false for both checks instead of
        // throwing.
        if (entry.is_directory (error))
            listInScanOrder (entry.path(), seen, out);
        else if (entry.is_regular_file (error) && SampleFolderScanner::hasSampleExtension (entry.path().filename().string()))
            out.add (juce::String (juce::CharPointer_UTF8 (entry.path().c_str())));
    }
}
} // namespace

TEST (SampleLibraryScan, ListsInDirectoryOrderDepthFirstWithNamesByteForByte)
{
    TemporaryFolder folder, elsewhere;

    for (const auto* name : { "a/b/c/1.wav", "a/b/2.WAV", "a/3.aif", "Über/ドラム.flac", "Über/x/4.mp3", "z/5.aiff",
                              "z/6.txt", "z/y/7.wav", "8.wav", "café.Wav" })
        folder.getChild (name).create();

    // Two links to one folder outside: its files are listed once, under whichever link the
    // listing reaches first.
    elsewhere.getChild ("far/9.wav").create();
    elsewhere.getChild ("far").createSymbolicLink (folder.getChild ("a/b/near"), true);
    elsewhere.getChild ("far").createSymbolicLink (folder.getChild ("z/near"), true);
    folder.getChild ("a").createSymbolicLink (folder.getChild ("z/y/up"), true);

    std::set<std::pair<dev_t, ino_t>> seen;
    juce::StringArray expected;
    // The expected list comes from the plain walk over the same tree and the same links.
    listInScanOrder (folder.getFolder().getFullPathName().toStdString(), seen, expected);

    const auto files = SampleFolderScanner::findSampleFiles (folder.getFolder());

    // Nine sample files sit in the folder itself and 9.wav adds one more, despite the two links to
    // it. This guards the reference walk before the lists are compared.
    ASSERT_EQ (expected.size(), 10);
    EXPECT_EQ (files, expected) << files.joinIntoString ("\n") << "\n---\n" << expected.joinIntoString ("\n");
}

TEST (SampleLibraryScan, MissingFolderOrPlainFileListsNothing)
{
    TemporaryFolder folder;
    folder.getChild ("file.wav").create();

    // A default File, a missing path and a plain file must all give an empty list.
    for (const auto& path : { juce::File(), folder.getChild ("missing"), folder.getChild ("file.wav") })
        EXPECT_TRUE (SampleFolderScanner::findSampleFiles (path).isEmpty()) << path.getFullPathName();
}

TEST (RandomPick, TwelvePadsGetDifferentFilesWhenThereAreEnough)
{
    TemporaryFolder folder;
    writeClicks (folder, 20);

    ValtorineAudioProcessor processor;
    // setSampleFolder marks the folder loaded, scans it and fills every pad.
    processor.setSampleFolder (folder.getFolder());

    EXPECT_TRUE (processor.folderLoaded);
    EXPECT_EQ (processor.sampleFiles.size(), 20);
    EXPECT_EQ (distinctPaths (processor, 0, 11).size(), 12u);
}

TEST (RandomPick, ASeedGivesTheSameKitWhateverOrderTheScanListedTheFilesIn)
{
    TemporaryFolder folder;
    writeClicks (folder, 40);

    // Each kit starts from a fresh processor and a fresh scan. The listing is optionally reversed,
    // and pads are picked in order 0 to 11 after seeding.
    auto kitFor = [&folder] (juce::int64 seed, bool reversedListing)
    {
        ValtorineAudioProcessor processor;
        processor.sampleFiles = SampleFolderScanner::findSampleFiles (folder.getFolder());

        if (reversedListing)
            std::reverse (processor.sampleFiles.begin(), processor.sampleFiles.end());

        processor.seedRandomPicks (seed);
        juce::StringArray kit;

        for (int pad = 0; pad < ValtorineAudioProcessor::numPads; ++pad)
        {
            processor.loadRandomSample (pad);
            kit.add (processor.padSamplePaths[pad]);
        }

        return kit;
    };

    const auto kit = kitFor (7, false);
    // The same seed must give the same kit from a reversed listing, so the picks cannot depend on
    // where a file sits in sampleFiles.
    EXPECT_EQ (kitFor (7, true), kit);
    EXPECT_NE (kitFor (8, false), kit);

    std::set<juce::String> distinct (kit.begin(), kit.end());
    EXPECT_EQ (distinct.size(), 12u) << "seeded picks still prefer files no other pad holds";
}

TEST (RandomPick, SmallSeedsGiveDifferentFirstPicks)
{
    // Seeds 1 to 10 are the ones people type; each used to make the generator's first draw
    // the folder's first file.
    TemporaryFolder folder;
    writeClicks (folder, 12);
    const auto files = SampleFolderScanner::findSampleFiles (folder.getFolder());
    std::set<juce::String> firstPicks;

    // Each seed gets a fresh processor with the same listing, and only pad 0's first pick is
    // recorded.
    for (juce::int64 seed = 1; seed <= 10; ++seed)
    {
        ValtorineAudioProcessor processor;
        processor.sampleFiles = files;
        processor.seedRandomPicks (seed);
        processor.loadRandomSample (0);
        firstPicks.insert (processor.padSamplePaths[0]);
    }

    // Ten draws among twelve files give about seven different ones; four is far below that.
    EXPECT_GE (firstPicks.size(), 4u);
}

TEST (RandomPick, FewerFilesThanPadsRepeatOnlyAfterEachIsUsed)
{
    TemporaryFolder folder;
    writeClicks (folder, 3);

    ValtorineAudioProcessor processor;
    processor.setSampleFolder (folder.getFolder());

    // With three files, the first three pads take each file once. Pads 3 to 11 must still hold
    // files from the folder rather than stay empty.
    EXPECT_EQ (distinctPaths (processor, 0, 2).size(), 3u);

    for (int pad = 3; pad < 12; ++pad)
        EXPECT_TRUE (processor.sampleFiles.contains (processor.padSamplePaths[pad])) << pad;
}

TEST (RandomPick, LockedPadsKeepTheirSampleAndNoOtherPadTakesIt)
{
    TemporaryFolder folder;
    writeClicks (folder, 13);

    // Picks are random, so five rounds make a chance pass less likely.
    for (int round = 0; round < 5; ++round)
    {
        ValtorineAudioProcessor processor;
        processor.setSampleFolder (folder.getFolder());
        const auto lockedPath = processor.padSamplePaths[4];
        processor.padLocked[4] = true;

        // With 13 files and pad 4 locked, the twelve unlocked files are enough for the other
        // eleven pads, so all twelve pads can differ.
        processor.setSampleFolder (folder.getFolder());

        EXPECT_EQ (processor.padSamplePaths[4], lockedPath);
        EXPECT_EQ (distinctPaths (processor, 0, 11).size(), 12u);
    }
}

TEST (RandomPick, LoadRandomSampleIgnoresTheLock)
{
    TemporaryFolder folder;
    writeClicks (folder, 1, "only");
    const auto other = folder.getChild ("elsewhere/other.wav");
    TestAudioFiles::writeClick (other);

    ValtorineAudioProcessor processor;
    // other.wav lives outside the listed files. The single listed file is added by hand, without a
    // scan.
    processor.loadSampleFromFile (0, other);
    processor.padLocked[0] = true;
    processor.sampleFiles.add (folder.getChild ("only0.wav").getFullPathName());

    // The lock only guards the folder-wide re-pick. A direct loadRandomSample still replaces pad 0
    // with the only listed file.
    processor.loadRandomSample (0);

    EXPECT_EQ (processor.padSampleNames[0], "only0");
}

TEST (RandomPick, MissingFolderOrUndecodablePickLeavesPadsAsTheyWere)
{
    TemporaryFolder folder;
    const auto kept = folder.getChild ("kept.wav");
    TestAudioFiles::writeClick (kept);
    folder.getChild ("samples").createDirectory();
    folder.getChild ("samples/broken.wav").replaceWithText ("no audio");

    ValtorineAudioProcessor processor;
    processor.loadSampleFromFile (0, kept);

    // A missing folder still counts as loaded but lists nothing, and pad 0 keeps its sample.
    processor.setSampleFolder (folder.getChild ("missing"));
    EXPECT_TRUE (processor.folderLoaded);
    EXPECT_TRUE (processor.sampleFiles.isEmpty());
    EXPECT_EQ (processor.padSamplePaths[0], kept.getFullPathName());

    // broken.wav is listed but does not decode, so pad 0 keeps its sample and pad 1 stays empty.
    processor.setSampleFolder (folder.getChild ("samples"));
    EXPECT_EQ (processor.sampleFiles.size(), 1);
    EXPECT_EQ (processor.padSamplePaths[0], kept.getFullPathName());
    EXPECT_TRUE (processor.padSamplePaths[1].isEmpty());
}

TEST (SampleLibraryScan, UnusualFileNamesAreListedAndLoad)
{
    TemporaryFolder folder;

    // The names have a non-ASCII letter, a newline, and leading and trailing spaces. Each file
    // holds 300 frames at 44.1 kHz.
    for (const auto* name : { "Kick \xc3\xbc 1.wav", "snare\nline.wav", "  spaced  .wav" })
        ASSERT_TRUE (TestAudioFiles::write (folder.getChild (juce::String::fromUTF8 (name)), 1, 300, 44100.0,
                                            TestAudioFiles::constant (0.5f))) << name;

    ValtorineAudioProcessor processor;
    processor.setSampleFolder (folder.getFolder());

    EXPECT_EQ (processor.sampleFiles.size(), 3);

    // No host rate is set, so a length of 300 on each pad shows that all three files decoded
    // without conversion.
    for (int pad = 0; pad < 3; ++pad)
        EXPECT_EQ (processor.padLengths[pad], 300) << processor.padSamplePaths[pad];
}

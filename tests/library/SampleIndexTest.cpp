// The sample index and the background analysis: what a second look at a library costs, what
// changes bring, and how the analysis copes with an index it cannot use.
#include "TestAudioFiles.h"
#include "library/LibraryAnalyser.h"
#include "library/LibrarySurvey.h"
#include "library/SampleIndexDatabase.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstring>
#include <set>
#include <thread>

namespace
{
/** A decaying tone: its features depend on the frequency. */
bool writeTone (const juce::File& file, float frequency, int frames = 11025)
{
    // Writes one channel of `frames` frames at 44100 Hz; the default 11025 frames is a quarter
    // second. Each sample depends on the frame index alone, and the channel argument is ignored.
    // It returns what TestAudioFiles::write reports, so callers can check it.
    return TestAudioFiles::write (file, 1, frames, 44100.0, [frequency] (int, int frame)
    {
        // Frame index over the sample rate gives the time in seconds; for example, frame 4410 is
        // 0.1 s.
        const auto time = static_cast<float> (frame) / 44100.0f;
        // The envelope 0.8·exp(-8t) falls to about 0.108 at t = 0.25 s, so the tone fades and
        // never clips. Only the frequency changes the sine, so tones of different pitch give
        // different features.
        return 0.8f * std::exp (-8.0f * time) * std::sin (juce::MathConstants<float>::twoPi * frequency * time);
    });
}

// ASSERT_TRUE returns from this helper on failure, not from the calling test, which goes on with
// the failure recorded. Tests use it to restore a stored time after rewriting a file, so that size
// and time both match what was stored.
void keepModificationTime (const juce::File& file, juce::Time time)
{
    ASSERT_TRUE (file.setLastModificationTime (time));
}

/** Distinct, believable feature vectors. */
struct SampleFeatureValues
{
    // The seed is incremented before the modulo, so the first call yields 0.02, 0.03, and so on.
    // Values stay within 0.01 to 0.89, and the pattern repeats every 89 values.
    SoundFeatures::Vector next()
    {
        SoundFeatures::Vector values {};

        for (size_t i = 0; i < values.size(); ++i)
            values[i] = 0.01f * static_cast<float> (++seed % 89 + 1);

        return values;
    }

    // Kept between calls so that each next() continues the sequence. A new SampleFeatureValues
    // starts over, so two instances give the same vectors.
    int seed = 0;
};

// Each test gets a fresh temporary library and a separate temporary cache. The library holds three
// tones and one undecodable file, and the index lives in the cache, so it is never among the
// analysed files.
class SampleIndex : public ::testing::Test
{
protected:
    // There are three pitches far apart: 55 Hz under Kicks with a kick name, and 3000 Hz and 180
    // Hz with names that place nothing. broken.wav holds text, so decoding it fails. The writes
    // are not checked here.
    SampleIndex()
    {
        writeTone (library.getChild ("Drums/Kicks/kick 1.wav"), 55.0f);
        writeTone (library.getChild ("Drums/mystery.wav"), 3000.0f);
        writeTone (library.getChild ("Drums/thing.wav"), 180.0f);
        library.getChild ("Drums/broken.wav").replaceWithText ("not audio");
    }

    // Every pass, survey and index query in these tests is aimed at the Drums folder, not the
    // library root.
    juce::File root() const { return library.getChild ("Drums"); }

    // Tests rely on this order: [0] is the kick, [1] mystery.wav, [2] thing.wav and [3]
    // broken.wav. The array is rebuilt on each call.
    juce::StringArray files() const
    {
        juce::StringArray paths;

        for (const auto* name : { "Kicks/kick 1.wav", "mystery.wav", "thing.wav", "broken.wav" })
            paths.add (root().getChildFile (name).getFullPathName());

        return paths;
    }

    /** Runs one whole pass of a fresh analyser over the library. */
    LibraryAnalyser::Progress analyseOnce (SampleCatalogue& catalogue, const juce::StringArray& paths)
    {
        // A fresh analyser is used for each pass, so only the index file and the catalogue passed
        // in carry over between passes.
        LibraryAnalyser analyser (catalogue, indexFile);
        analyser.analyse (root(), paths);
        // analyse returns before the work ends. Only after waitUntilIdle are the problem and the
        // progress final.
        analyser.waitUntilIdle();
        // Copied into the fixture so the message can be checked after the analyser is destroyed on
        // return.
        problem = analyser.getIndexProblem();
        return analyser.getProgress();
    }

    /** Decaying tones of distinct pitches in Drums/many: enough for several batches. */
    juce::StringArray writeHits (int count) const
    {
        juce::StringArray paths;

        for (int i = 0; i < count; ++i)
        {
            const auto file = root().getChildFile ("many/hit " + juce::String (i) + ".wav");
            // 4410 frames is 0.1 s per hit, and the pitch is 100 + i Hz, so every hit differs by
            // one hertz. EXPECT is used because an ASSERT cannot return from a function that
            // yields a value.
            EXPECT_TRUE (writeTone (file, 100.0f + static_cast<float> (i), 4410)) << file.getFullPathName();
            paths.add (file.getFullPathName());
        }

        return paths;
    }

    juce::String featuresOf (const SampleCatalogue& catalogue, const juce::String& path) const
    {
        const auto known = catalogue.find (path);
        // An unknown path and a file without features both give the empty string, so those two
        // cases compare equal.
        return known.has_value() && known->features.has_value() ? known->features->toBlob().toBase64Encoding() : juce::String();
    }

    TemporaryFolder library, cache;
    // The folders above the index may not exist yet. The analyser has to create them, and one test
    // makes that impossible.
    juce::File indexFile = cache.getChild ("Tarnwick/Norvik/sample-index.sqlite");
    // The last pass's index message; empty means there was no problem.
    juce::String problem;
};
} // namespace

TEST_F (SampleIndex, EveryFileGetsOneCategoryFromItsNameOrItsSound)
{
    SampleCatalogue catalogue;
    const auto progress = analyseOnce (catalogue, files());

    EXPECT_FALSE (progress.running);
    // broken.wav counts among the files to analyse and the files analysed even though it cannot be
    // decoded.
    EXPECT_EQ (progress.toAnalyse, 4);
    EXPECT_EQ (progress.analysed, 4);
    EXPECT_TRUE (problem.isEmpty()) << problem;
    EXPECT_EQ (catalogue.size(), 4);

    const auto kick = catalogue.find (files()[0]);
    ASSERT_TRUE (kick.has_value());
    EXPECT_EQ (kick->category, DrumCategory::kick);
    EXPECT_EQ (kick->source, CategorySource::name) << "the file name decides first";
    EXPECT_TRUE (kick->features.has_value()) << "named files are analysed too";

    for (const auto& path : { files()[1], files()[2] })
    {
        const auto known = catalogue.find (path);
        ASSERT_TRUE (known.has_value()) << path;
        EXPECT_EQ (known->source, CategorySource::audio) << path;
        EXPECT_TRUE (known->analysed) << path;
        EXPECT_TRUE (known->features.has_value()) << path;
    }

    const auto broken = catalogue.find (files()[3]);
    ASSERT_TRUE (broken.has_value());
    EXPECT_EQ (broken->category, DrumCategory::other) << "undecodable and unplaced";
    EXPECT_EQ (broken->source, CategorySource::audio);
    EXPECT_FALSE (broken->features.has_value());
}

TEST_F (SampleIndex, ASecondLookReadsTheIndexAndOnlyChangedFilesAreAnalysedAgain)
{
    // Whole seconds: the framework sets file times to the second.
    const auto unchanged = root().getChildFile ("mystery.wav");
    // The file time is fixed so that it can be restored exactly after the file is rewritten.
    const juce::Time time (2026, 0, 1, 12, 0);
    keepModificationTime (unchanged, time);

    SampleCatalogue first;
    analyseOnce (first, files());
    ASSERT_TRUE (indexFile.existsAsFile());

    // The index keeps what each file was found to be, so a reopened library knows at once.
    const auto stored = SampleIndexDatabase (indexFile).entriesBelow (root());
    ASSERT_EQ (stored.count (files()[0]), 1u);
    EXPECT_EQ (stored.at (files()[0]).category, DrumCategory::kick);
    EXPECT_EQ (stored.at (files()[0]).source, CategorySource::name);
    EXPECT_EQ (stored.at (files()[1]).category, first.find (files()[1])->category);
    EXPECT_EQ (stored.at (files()[1]).source, CategorySource::audio);

    // New sound, same size and time: the index is believed, so the old features come back.
    writeTone (unchanged, 5000.0f);
    keepModificationTime (unchanged, time);

    // New sound and a new time: analysed again.
    const auto changed = root().getChildFile ("thing.wav");
    writeTone (changed, 90.0f);
    // Ten seconds past the time just written, so the stamp differs whatever the clock says.
    keepModificationTime (changed, changed.getLastModificationTime() + juce::RelativeTime::seconds (10));

    SampleCatalogue second;
    const auto progress = analyseOnce (second, files());

    // broken.wav is unchanged as well, so it is not decoded again; only thing.wav is.
    EXPECT_EQ (progress.toAnalyse, 1) << "only the changed file is decoded";
    EXPECT_EQ (featuresOf (second, unchanged.getFullPathName()), featuresOf (first, unchanged.getFullPathName()));
    EXPECT_NE (featuresOf (second, changed.getFullPathName()), featuresOf (first, changed.getFullPathName()));
    EXPECT_EQ (second.size(), 4) << "undecodable files are remembered as such, not decoded again";
}

TEST_F (SampleIndex, TheAnalysisFindsSilentFilesAndTheIndexKeepsThemSoASecondLookDecodesNothing)
{
    // Named a kick, and 40 ms of digital silence.
    const auto empty = root().getChildFile ("Kicks/emptySample.wav");
    // 1764 frames at 44100 Hz is 40 ms, and a constant of 0.0 makes every sample zero.
    ASSERT_TRUE (TestAudioFiles::write (empty, 1, 1764, 44100.0, TestAudioFiles::constant (0.0f)));
    const juce::Time time (2026, 0, 1, 12, 0);
    keepModificationTime (empty, time);
    auto paths = files();
    paths.add (empty.getFullPathName());

    // After each pass, this is the only silent path, and its Kicks folder and name do not make it
    // a kick.
    const auto expectSilentOther = [&] (const SampleCatalogue& catalogue)
    {
        EXPECT_EQ (catalogue.silentPaths(), std::vector<juce::String> { empty.getFullPathName() });
        const auto known = catalogue.find (empty.getFullPathName());
        ASSERT_TRUE (known.has_value());
        EXPECT_EQ (known->category, DrumCategory::other) << "whatever its name says";
        EXPECT_EQ (known->source, CategorySource::audio);
    };

    SampleCatalogue first;
    analyseOnce (first, paths);
    expectSilentOther (first);

    // A loud file of the same size and time: only a catalogue read from the index still calls
    // it silent.
    ASSERT_TRUE (TestAudioFiles::write (empty, 1, 1764, 44100.0, TestAudioFiles::constant (0.5f)));
    keepModificationTime (empty, time);

    SampleCatalogue second;
    // Zero means all five entries, broken.wav included, were believed from the index.
    EXPECT_EQ (analyseOnce (second, paths).toAnalyse, 0);
    expectSilentOther (second);
}

TEST_F (SampleIndex, VanishedFilesDropOutOfTheIndex)
{
    SampleCatalogue catalogue;
    analyseOnce (catalogue, files());

    auto remaining = files();
    // remaining[2] is thing.wav; it is removed from the disk and from the list.
    ASSERT_TRUE (juce::File (remaining[2]).deleteFile());
    remaining.remove (2);
    // The same catalogue is reused, so a catalogue size of 3 shows that the pass also dropped the
    // file from it.
    analyseOnce (catalogue, remaining);

    SampleIndexDatabase index (indexFile);
    const auto entries = index.entriesBelow (root());
    EXPECT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries.count (files()[2]), 0u);
    EXPECT_EQ (catalogue.size(), 3);
}

TEST_F (SampleIndex, OnlyPathsBelowTheFolderAreItsEntries)
{
    SampleCatalogue catalogue;
    analyseOnce (catalogue, files());

    // "Drums0" and "Drums-2" sort right next to "Drums/" but are other folders.
    SampleIndexDatabase index (indexFile);
    // Fields in order: size, modification time in ms, features blob (empty here), category and
    // source. These paths lie in the library but outside Drums.
    SampleIndexDatabase::Entry entry { 1, 1, {}, DrumCategory::kick, CategorySource::name };
    ASSERT_TRUE (index.store ({ { library.getChild ("Drums0/a.wav").getFullPathName(), entry },
                                { library.getChild ("Drums-2/b.wav").getFullPathName(), entry } }));

    // Only the four fixture files count. In byte order, '-' (0x2D) and '0' (0x30) sit on either
    // side of '/' (0x2F), so a plain prefix match on "Drums" would take in both extra rows.
    EXPECT_EQ (index.entriesBelow (root()).size(), 4u);
    // Kicks holds only kick 1.wav.
    EXPECT_EQ (index.entriesBelow (root().getChildFile ("Kicks")).size(), 1u);
}

TEST_F (SampleIndex, AReopenedIndexGivesBackEveryCategorySourceAndSoundInPathOrder)
{
    SampleFeatureValues values;
    // One blob is shared by every entry, so each entry's features must read back as exactly this
    // blob.
    const auto features = SoundFeatures::fromValues (values.next()).toBlob();
    std::vector<std::pair<juce::String, SampleIndexDatabase::Entry>> entries;

    // Every identifier the table holds, in paths with a character of two bytes.
    for (auto category : DrumCategories::all)
        for (auto source : { CategorySource::name, CategorySource::folder, CategorySource::audio })
            entries.emplace_back (root().getChildFile (juce::String (DrumCategories::identifier (category)) + "/"
                                                       + juce::String::fromUTF8 ("\xc3\xa9") + DrumCategories::identifier (source) + ".wav")
                                      .getFullPathName(),
                                  SampleIndexDatabase::Entry { 11, 22, features, category, source });

    // Stored in reverse, so any sorted order read back cannot come from the order of insertion.
    std::reverse (entries.begin(), entries.end());
    SampleIndexDatabase index (indexFile);
    ASSERT_TRUE (index.store (entries));

    const auto indexed = LibrarySurvey::catalogueFromIndex (index, root());
    ASSERT_EQ (indexed.catalogued.size(), entries.size());
    ASSERT_EQ (indexed.stamps.size(), entries.size());

    // Sorted by UTF-8 bytes, as strcmp compares them; the two bytes of é lie above every ASCII
    // byte.
    EXPECT_TRUE (std::is_sorted (indexed.catalogued.begin(), indexed.catalogued.end(), [] (const auto& a, const auto& b)
                                 { return std::strcmp (a.first.toRawUTF8(), b.first.toRawUTF8()) < 0; }));

    for (size_t i = 0; i < indexed.catalogued.size(); ++i)
    {
        const auto& [path, known] = indexed.catalogued[i];
        const auto stored = std::find_if (entries.begin(), entries.end(), [&path = path] (const auto& entry) { return entry.first == path; });
        ASSERT_NE (stored, entries.end()) << path;
        EXPECT_EQ (known.category, stored->second.category) << path;
        EXPECT_EQ (known.source, stored->second.source) << path;
        // An entry stored with a features blob comes back marked as analysed.
        EXPECT_TRUE (known.analysed) << path;
        ASSERT_TRUE (known.features.has_value()) << path;
        EXPECT_EQ (known.features->toBlob(), features) << path;
        // stamps[i] belongs to catalogued[i]; the two are matched by position.
        EXPECT_EQ (indexed.stamps[i].size, 11) << path;
        EXPECT_EQ (indexed.stamps[i].modifiedMs, 22) << path;
    }
}

TEST_F (SampleIndex, TheSurveyBelievesOnlyUnchangedEntriesWhoseSoundStillReadsBack)
{
    // Whole seconds: the framework reads and sets file times to the second.
    const juce::Time time (2026, 0, 1, 12, 0);

    // All four files share one whole-second time, so each stored stamp can be built from it.
    for (const auto& path : files())
        keepModificationTime (juce::File (path), time);

    // The stamp of an unchanged file: its current size and the fixed time in milliseconds.
    const auto stampOf = [time] (const juce::String& path) { return std::pair { juce::File (path).getSize(), time.toMilliseconds() }; };

    SampleFeatureValues values;
    const auto readable = SoundFeatures::fromValues (values.next()).toBlob();
    // A blob of another layout: the sound was analysed, but no longer reads back.
    const juce::MemoryBlock otherLayout (readable.getData(), readable.getSize() - sizeof (float));
    // This path is in the index but never on disk, so it must be reported as vanished.
    const auto gone = root().getChildFile ("gone.wav").getFullPathName();

    struct Case
    {
        juce::String path;
        // Added to the stored size. A change of 1 makes the entry stale.
        juce::int64 sizeChange;
        juce::MemoryBlock features;
        bool analysedAgain;
    };

    const std::vector<Case> cases {
        { files()[0], 0, readable, false },    // unchanged: what the index knows is believed
        { files()[1], 0, otherLayout, true },  // unchanged, but its sound no longer reads back
        { files()[2], 1, readable, true },     // changed since it was stored
        { files()[3], 0, {}, false },          // unchanged and known to be undecodable
    };

    std::vector<std::pair<juce::String, SampleIndexDatabase::Entry>> entries;

    for (const auto& row : cases)
    {
        const auto [size, modifiedMs] = stampOf (row.path);
        // Every row is stored as a tom found from audio, so a believed entry's category shows
        // whether the name was applied again.
        entries.emplace_back (row.path, SampleIndexDatabase::Entry { size + row.sizeChange, modifiedMs, row.features,
                                                                     DrumCategory::tom, CategorySource::audio });
    }

    // This stamp is never compared because no such file exists.
    entries.emplace_back (gone, SampleIndexDatabase::Entry { 1, 1, readable, DrumCategory::tom, CategorySource::audio });
    SampleIndexDatabase index (indexFile);
    ASSERT_TRUE (index.store (entries));

    // Passed a callable that always returns false. The optional result must hold a value.
    const auto result = LibrarySurvey::survey (root(), files(), LibrarySurvey::catalogueFromIndex (index, root()), [] { return false; });
    ASSERT_TRUE (result.has_value());

    std::set<juce::String> analysedAgain;

    for (const auto& file : result->toAnalyse)
        analysedAgain.insert (file.path);

    for (const auto& row : cases)
        EXPECT_EQ (analysedAgain.count (row.path), row.analysedAgain ? 1u : 0u) << row.path;

    EXPECT_EQ (result->vanished, juce::StringArray (gone));

    // All four files are catalogued, including those queued for another analysis.
    ASSERT_EQ (result->catalogued.size(), cases.size());
    // The test takes the first catalogued entry to be kick 1.wav, the row whose stored sound is
    // believed.
    const auto& believed = result->catalogued[0].second;
    ASSERT_TRUE (believed.features.has_value());
    EXPECT_EQ (believed.features->toBlob(), readable) << "the stored sound, not a new analysis";
    EXPECT_EQ (believed.category, DrumCategory::kick) << "the name still decides";
}

TEST_F (SampleIndex, AnInterruptedIndexStopsReadingAtOnceWithoutAProblem)
{
    std::vector<std::pair<juce::String, SampleIndexDatabase::Entry>> entries;

    // Fifty featureless rows, so the read would go on well past the first one.
    for (int i = 0; i < 50; ++i)
        entries.emplace_back (root().getChildFile ("hit " + juce::String (i) + ".wav").getFullPathName(),
                              SampleIndexDatabase::Entry { 1, 1, {}, DrumCategory::perc, CategorySource::audio });

    SampleIndexDatabase index (indexFile);
    ASSERT_TRUE (index.store (entries));

    // The analyser's destroying thread interrupts while the analysis thread reads.
    int read = 0;
    index.readEntriesBelow (root(), [&] (juce::String, const SampleIndexDatabase::EntryView&)
    {
        // On the first row, another thread calls interrupt and is joined before the callback
        // returns, so the interrupt has landed before a second row could be read.
        if (++read == 1)
            std::thread ([&index] { index.interrupt(); }).join();
    });

    EXPECT_EQ (read, 1);
    // An interrupt is not reported as a problem, and it leaves the connection open.
    EXPECT_TRUE (index.getProblem().isEmpty()) << index.getProblem();
    EXPECT_TRUE (index.isOpen());
    EXPECT_TRUE (index.entriesBelow (root()).empty()) << "a read starting after the interrupt stops too";
}

TEST_F (SampleIndex, ADamagedIndexIsRebuiltWithAMessage)
{
    ASSERT_TRUE (indexFile.getParentDirectory().createDirectory());
    // 8192 random bytes from a fixed seed, so the same bytes every run, written where the index
    // should be.
    juce::MemoryBlock garbage (8192);
    juce::Random (7).fillBitsRandomly (garbage.getData(), garbage.getSize());
    ASSERT_TRUE (indexFile.replaceWithData (garbage.getData(), garbage.getSize()));

    SampleCatalogue catalogue;
    const auto progress = analyseOnce (catalogue, files());

    EXPECT_EQ (problem, "Sample index was damaged: rebuilt");
    EXPECT_EQ (progress.analysed, 4);
    EXPECT_EQ (catalogue.size(), 4);
    // Checked through a new connection after the rebuild.
    EXPECT_EQ (SampleIndexDatabase (indexFile).entriesBelow (root()).size(), 4u) << "the rebuilt index holds the results";
}

TEST_F (SampleIndex, AnIndexThatCannotBeOpenedIsBypassedWithAMessage)
{
    // The index's folder is a plain file: nothing can be created there.
    ASSERT_TRUE (cache.getChild ("Tarnwick").replaceWithText ("in the way"));

    SampleCatalogue catalogue;
    const auto progress = analyseOnce (catalogue, files());

    EXPECT_EQ (problem, "Sample index unavailable: analysing without it");
    EXPECT_EQ (progress.analysed, 4);
    EXPECT_EQ (catalogue.size(), 4);
    // Features are still computed without an index.
    EXPECT_TRUE (catalogue.find (files()[1])->features.has_value());
}

TEST_F (SampleIndex, AnIndexLockedByAnotherProgramCostsOnlyTheResultsItCouldNotKeep)
{
    {
        // Opened and closed in this scope, so the index file exists before the other connection
        // opens it.
        SampleIndexDatabase create (indexFile);
        ASSERT_TRUE (create.isOpen());
    }

    // Another program holds the write lock for longer than the analysis waits for it.
    sqlite3* other = nullptr;
    // A raw SQLite connection; BEGIN EXCLUSIVE holds the lock until the ROLLBACK below.
    ASSERT_EQ (sqlite3_open (indexFile.getFullPathName().toRawUTF8(), &other), SQLITE_OK);
    ASSERT_EQ (sqlite3_exec (other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

    SampleCatalogue catalogue;
    const auto progress = analyseOnce (catalogue, files());

    EXPECT_EQ (problem, "Sample index busy: results not kept");
    // Every file is still analysed and catalogued; only storing was lost.
    EXPECT_EQ (progress.analysed, 4);
    EXPECT_EQ (catalogue.size(), 4);

    // Releases the lock; the return values are not checked.
    sqlite3_exec (other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close (other);

    // Once free, the next look stores everything.
    analyseOnce (catalogue, files());
    EXPECT_TRUE (problem.isEmpty()) << problem;
    EXPECT_EQ (SampleIndexDatabase (indexFile).entriesBelow (root()).size(), 4u);
}

namespace
{
/** Refuses this process's writes past a file size until it goes, as a quota does: the
    index's files cannot grow. */
class FileSizeLimit
{
public:
    // Saves the current limit and the SIGXFSZ handler, then lowers only the soft limit and keeps
    // the hard one. applied is true only if setrlimit succeeded; getrlimit is not checked.
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &previous);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
        // process.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        const rlimit limit { bytes, previous.rlim_max };
        applied = setrlimit (RLIMIT_FSIZE, &limit) == 0;
    }

    // Puts back the saved limit first, then the handler.
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool applied = false;

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

/** Makes files' permissions hold for this thread, and the threads it starts, even for root:
    drops the capability to override them until it goes. */
class PermissionsEnforced
{
public:
    PermissionsEnforced()
    {
        // If the capabilities cannot be read, applied stays false and the destructor does nothing.
        if (syscall (SYS_capget, &header, saved.data()) != 0)
            return;

        auto dropped = saved;
        // Only the first 32-bit word's effective set is changed, which is enough because all three
        // capabilities are numbered below 32. DAC_OVERRIDE and DAC_READ_SEARCH bypass file
        // permission checks, and FOWNER bypasses owner checks.
        dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        applied = syscall (SYS_capset, &header, dropped.data()) == 0;
    }

    ~PermissionsEnforced()
    {
        // Restores only what was actually dropped.
        if (applied)
            syscall (SYS_capset, &header, saved.data());
    }

    bool applied = false;

private:
    // Version 3 headers with pid 0 act on the calling thread.
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> saved {};
};
} // namespace

TEST_F (SampleIndex, AnIndexThatCannotGrowCostsOnlyTheResultsItCouldNotKeepAndDamagesNothing)
{
    // Enough results for several batches. The index is created before the limit is set, so opening
    // it does not fail.
    const auto many = writeHits (300);
    ASSERT_TRUE (SampleIndexDatabase (indexFile).isOpen());

    SampleCatalogue catalogue;
    LibraryAnalyser::Progress progress;

    {
        // Room for the first few batches' results, not for all of them.
        const FileSizeLimit overQuota (50000);
        ASSERT_TRUE (overQuota.applied);
        progress = analyseOnce (catalogue, many);
    }

    // The analysis finishes every file without the index.
    EXPECT_EQ (problem, "Sample index failed writing (disk I/O error): analysing without it");
    EXPECT_EQ (progress.analysed, 300);
    EXPECT_EQ (catalogue.size(), 300);
    EXPECT_TRUE (catalogue.find (many[299])->features.has_value());

    // What was kept reads back whole, and once there is room the next look keeps the rest.
    const auto kept = SampleIndexDatabase (indexFile).entriesBelow (root()).size();
    EXPECT_GT (kept, 0u);
    EXPECT_LT (kept, 300u);

    const auto next = analyseOnce (catalogue, many);
    EXPECT_TRUE (problem.isEmpty()) << problem;
    // Exactly the files that are missing from the index are analysed again, so every kept entry is
    // believed.
    EXPECT_EQ (next.toAnalyse, 300 - static_cast<int> (kept));
    EXPECT_EQ (SampleIndexDatabase (indexFile).entriesBelow (root()).size(), 300u);
}

TEST_F (SampleIndex, AReadOnlyIndexIsBypassedWithAMessage)
{
    {
        SampleIndexDatabase create (indexFile);
        ASSERT_TRUE (create.isOpen());
    }

    // Kept as strings for chmod.
    const auto folder = indexFile.getParentDirectory().getFullPathName();
    const auto index = indexFile.getFullPathName();
    SampleCatalogue catalogue;
    LibraryAnalyser::Progress progress;

    {
        // Puts write permission back even if an ASSERT below returns early, so the temporary
        // folders can still be removed.
        const juce::ScopeGuard writableAgain { [&]
        {
            chmod (folder.toRawUTF8(), 0755);
            chmod (index.toRawUTF8(), 0644);
        } };
        // The file is made read-only first, then its folder, so nothing new can be created beside
        // it.
        ASSERT_EQ (chmod (index.toRawUTF8(), 0444), 0);
        ASSERT_EQ (chmod (folder.toRawUTF8(), 0555), 0);

        // Without this, a process running as root would write anyway and the read-only case would
        // not arise.
        const PermissionsEnforced asAnyUser;
        ASSERT_TRUE (asAnyUser.applied);
        progress = analyseOnce (catalogue, files());
    }

    EXPECT_EQ (problem, "Sample index read-only: analysing without it");
    EXPECT_EQ (progress.analysed, 4);
    EXPECT_EQ (catalogue.size(), 4);
    EXPECT_TRUE (catalogue.find (files()[1])->features.has_value());
    // Read after the permissions have been restored.
    EXPECT_TRUE (SampleIndexDatabase (indexFile).entriesBelow (root()).empty()) << "nothing was written";
}

TEST_F (SampleIndex, TwoAnalysersShareOneIndex)
{
    SampleCatalogue first, second;
    // Both analysers work on the same index file at the same time, each with its own catalogue.
    LibraryAnalyser a (first, indexFile), b (second, indexFile);
    a.analyse (root(), files());
    b.analyse (root(), files());
    a.waitUntilIdle();
    b.waitUntilIdle();

    EXPECT_TRUE (a.getIndexProblem().isEmpty()) << a.getIndexProblem();
    EXPECT_TRUE (b.getIndexProblem().isEmpty()) << b.getIndexProblem();
    EXPECT_EQ (first.size(), 4);
    EXPECT_EQ (second.size(), 4);
    // Both passes give the same features for mystery.wav.
    EXPECT_EQ (featuresOf (first, files()[1]), featuresOf (second, files()[1]));
}

TEST_F (SampleIndex, AnAnalyserThatGoesMidPassLeavesItsWorkForTheNextOne)
{
    // Four hundred hits, so a pass is still running after 64 files.
    const auto many = writeHits (400);

    int analysedBeforeStop = 0;

    {
        SampleCatalogue catalogue;
        LibraryAnalyser analyser (catalogue, indexFile);
        analyser.analyse (root(), many);

        // Busy-waits until at least 64 files are done. If the analyser stalls, this loop spins
        // forever.
        while (analyser.getProgress().analysed < 64)
            juce::Thread::sleep (1);

        // May already be above 64, because the analysis keeps going while the loop wakes.
        analysedBeforeStop = analyser.getProgress().analysed;
    }

    SampleCatalogue catalogue;
    const auto progress = analyseOnce (catalogue, many);

    // LE rather than EQ because results finished after the count was read may also have been kept.
    EXPECT_LE (progress.toAnalyse, 400 - analysedBeforeStop);
    EXPECT_EQ (catalogue.size(), 400);
    // The next pass completes the index with all 400 entries.
    EXPECT_EQ (SampleIndexDatabase (indexFile).entriesBelow (root()).size(), 400u);
}

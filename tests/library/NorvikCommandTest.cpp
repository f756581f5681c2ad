/*
 * Runs the built command-line program as a child process against throwaway sample folders and
 * checks its classify, render and export commands from outside: exit status, standard output,
 * standard error, the sample index left in its cache, and the audio files it writes. runNorvik
 * points HOME and the XDG folders into a per-test home, so each run sees only that test's kits and
 * index, and runs within one test share that home and so its warm index. The helpers write short
 * WAV, FLAC and MIDI files whose lengths and first frames make frame positions and gains
 * predictable. The groove tests also drive the audio processor in-process and compare its output
 * block by block with the program's render of the same notes.
 */
#include "HostileHeaders.h"
#include "TestAudioFiles.h"
#include "ValtorineAudioProcessor.h"
#include "grooves/GrooveLibrary.h"
#include "kit/KitDocument.h"
#include "kit/ProcessorKitBridge.h"
#include "playing/GmDrumMap.h"
#include "library/SampleIndexDatabase.h"
#include "library/SoundFeatures.h"
#include "values/DrumCategory.h"
#include "picking/SampleFolderScanner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

// The test process's environment, copied into each child's environment apart from the names
// runNorvik overrides.
extern char** environ;

namespace
{
// One run's result: exitStatus keeps -1 when the spawn itself fails, holds the exit code after a
// normal exit, and holds 128 plus the signal number when a signal ended the child.
struct Finished
{
    int exitStatus = -1;
    juce::String out;
    juce::String err;
};

/** Runs the built norvik program with HOME and the XDG folders inside home, so it never reads or
    writes the user's own kits or caches. Standard output and error go to files in home. */
Finished runNorvik (const juce::StringArray& arguments, const juce::File& home)
{
    // Both files sit in home and are truncated when the child opens them, so out and err hold the
    // text of this run alone.
    const auto outFile = home.getChildFile ("stdout.txt");
    const auto errFile = home.getChildFile ("stderr.txt");

    // argv[0] is the program path, which posix_spawn uses as given, with no search of PATH.
    std::vector<std::string> argumentStrings { NORVIK_CLI_PATH };
    for (const auto& argument : arguments)
        argumentStrings.push_back (argument.toStdString());

    // These three names replace the parent's values; every other variable passes through
    // unchanged.
    const std::map<std::string, std::string> overrides {
        { "HOME", home.getFullPathName().toStdString() },
        { "XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toStdString() },
        { "XDG_CACHE_HOME", home.getChildFile (".cache").getFullPathName().toStdString() },
    };

    std::vector<std::string> environment;
    // Keeps each NAME=value entry whose name is not overridden; an entry without '=' counts its
    // whole text as the name, since find gives npos and substr then takes everything.
    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string variable (*entry);
        if (overrides.count (variable.substr (0, variable.find ('='))) == 0)
            environment.push_back (variable);
    }
    // The overrides go in last, once each, so the child never sees two values for one name.
    for (const auto& [name, value] : overrides)
        environment.push_back (name + "=" + value);

    // Builds the null-terminated char* arrays posix_spawn takes; the pointers point into the
    // strings themselves, so argumentStrings and environment must outlive the spawn and must not
    // be resized after this.
    auto pointersTo = [] (std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (auto& s : strings)
            pointers.push_back (s.data());
        pointers.push_back (nullptr);
        return pointers;
    };

    auto argv = pointersTo (argumentStrings);
    auto envp = pointersTo (environment);

    // The file actions open the two files in the child on descriptors 1 and 2 before the program
    // starts, leaving the test process's own output untouched.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, outFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, errFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    Finished finished;
    pid_t child = 0;

    // Waits only when the spawn succeeded; otherwise exitStatus keeps its -1.
    if (posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
    {
        int status = 0;
        ::waitpid (child, &status, 0);
        // A normal exit gives its code; a child killed by signal 11, say, gives 128 + 11 = 139.
        finished.exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    }

    // The files are read only after waitpid has returned, so they hold everything the child wrote.
    posix_spawn_file_actions_destroy (&actions);
    finished.out = outFile.loadFileAsString();
    finished.err = errFile.loadFileAsString();
    return finished;
}

// Splits on newlines only, with no quote characters, and drops empty strings but not
// whitespace-only ones, so a trailing newline adds no line and "a\n\nb\n" gives two lines.
juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens (text, "\n", {});
    lines.removeEmptyStrings (false);
    return lines;
}

/** A hit's length in frames: 10 ms at 48 kHz. Under 5 ms it would be silent, and never picked. */
constexpr int hitLength = 480;

/** A mono 48 kHz file (float but for FLAC) whose first frame is first and the rest 0.1, of the given length. */
void writeHit (const juce::File& file, int length, float first = 0.9f)
{
    // FLAC gets 24 bits and every other extension 32; frame 0 holds first and every later frame
    // 0.1, so the first frame of a hit in a render shows the gain applied to it.
    ASSERT_TRUE (TestAudioFiles::write (file, 1, length, 48000.0, [first] (int, int frame) { return frame == 0 ? first : 0.1f; },
                                        file.hasFileExtension ("flac") ? 24 : 32));
}

/** One note-on per entry at the given tick; 960 ticks per quarter at the default 120 bpm, so a
    tick is 1/1920 s, 25 frames at 48 kHz. */
void writeMidi (const juce::File& file, std::initializer_list<std::pair<int, int>> ticksAndNotes)
{
    juce::MidiMessageSequence track;
    for (const auto& [tick, note] : ticksAndNotes)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (127)), tick);
        // Each note-off comes 100 ticks after its note-on.
        track.addEvent (juce::MidiMessage::noteOff (1, note), tick + 100);
    }
    // Links each note-on to its note-off before the track is copied into the file.
    track.updateMatchedPairs();

    juce::MidiFile midi;
    // With no tempo event the file plays at the MIDI default of 120 bpm, so tick 1001 lands at
    // 1001 × 25 = 25025 frames at 48 kHz.
    midi.setTicksPerQuarterNote (960);
    midi.addTrack (track);

    // A JUCE FileOutputStream on an existing file writes after its old contents, so the old file
    // is deleted first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (midi.writeTo (stream));
}

// Gives each test a fresh temporary folder holding home and samples; the member initialisers only
// name the two folders and SetUp creates them.
class NorvikCommand : public ::testing::Test
{
protected:
    TemporaryFolder temporary;
    juce::File home = temporary.getChild ("home");
    juce::File samples = temporary.getChild ("samples");

    void SetUp() override
    {
        ASSERT_TRUE (home.createDirectory());
        ASSERT_TRUE (samples.createDirectory());
    }

    // Every run in one test shares home, so later runs see the index and kits that earlier runs or
    // the test left there.
    Finished run (const juce::StringArray& arguments) const { return runNorvik (arguments, home); }
};
} // namespace

TEST_F (NorvikCommand, ClassifyPrintsOneEscapedLinePerFileInScanOrderAndCountsOnStandardError)
{
    // A second folder checks that classify takes several folders and lists the first folder's
    // files before the second's.
    const auto second = temporary.getChild ("second");
    writeHit (samples.getChildFile ("Kicks/01.wav"), hitLength);
    // A name holding a tab, a backslash and a newline checks the escaping: the output must stay
    // one line per file with tab-separated fields.
    writeHit (samples.getChildFile ("Snare\tA\\B\nC.wav"), hitLength);
    writeHit (samples.getChildFile ("Loops/Take.wav"), hitLength);
    // Neither this name nor its folder names a drum, so its category comes from its sound; only
    // the source field and the path are checked for it.
    writeHit (samples.getChildFile ("Take 1.wav"), hitLength);
    writeHit (second.getChildFile ("Ride Bell.flac"), hitLength);

    const auto result = run ({ "classify", samples.getFullPathName(), second.getFullPathName() });
    ASSERT_EQ (result.exitStatus, 0) << result.err;

    // Each line is category, then what decided it (folder, name or audio), then the escaped path;
    // the map holds the first two fields with their tabs.
    const std::map<juce::String, juce::String> expectedStart {
        { "01.wav", "kick\tfolder\t" },
        { "Snare\tA\\B\nC.wav", "snare\tname\t" },
        { "Take.wav", "other\tfolder\t" },
        { "Ride Bell.flac", "ride\tname\t" },
    };

    // The expected order is the scanner's own order over each folder, folders in the order given
    // on the command line.
    auto expectedFiles = SampleFolderScanner::findSampleFiles (samples);
    expectedFiles.addArray (SampleFolderScanner::findSampleFiles (second));
    const auto lines = linesOf (result.out);
    ASSERT_EQ (lines.size(), expectedFiles.size()) << result.out;

    for (int i = 0; i < lines.size(); ++i)
    {
        const juce::File file (expectedFiles[i]);
        // Backslashes are doubled first so the backslashes added by the tab and newline escapes
        // are not doubled again: Snare<tab>A\B<newline>C.wav becomes Snare\tA\\B\nC.wav.
        const auto escapedPath = file.getFullPathName().replace ("\\", "\\\\").replace ("\t", "\\t").replace ("\n", "\\n");

        if (file.getFileName() == "Take 1.wav")
        {
            EXPECT_TRUE (lines[i].endsWith ("\taudio\t" + escapedPath)) << lines[i];
            continue;
        }

        EXPECT_EQ (lines[i], expectedStart.at (file.getFileName()) + escapedPath);
    }

    // Checked on the raw text too, so the escaped name is seen whole with its newline ending the
    // line.
    EXPECT_TRUE (result.out.contains ("Snare\\tA\\\\B\\nC.wav\n")) << result.out;

    // Standard error holds one count line per category in category order: kick at index 0, snare
    // at 1 and ride at 9, one file each here.
    const auto counts = linesOf (result.err);
    ASSERT_EQ (counts.size(), DrumCategories::count) << result.err;
    EXPECT_EQ (counts[0], "kick\t1");
    EXPECT_EQ (counts[1], "snare\t1");
    EXPECT_EQ (counts[9], "ride\t1");
}

TEST_F (NorvikCommand, ClassifyIgnoringNamesDecidesEveryFileBySound)
{
    writeHit (samples.getChildFile ("Kicks/Kick 1.wav"), hitLength);
    // Text saved as .wav is still listed by the scan and must still get a line.
    samples.getChildFile ("Snare broken.wav").replaceWithText ("not audio");

    const auto result = run ({ "classify", "--ignore-names", samples.getFullPathName() });
    ASSERT_EQ (result.exitStatus, 0) << result.err;

    const auto lines = linesOf (result.out);
    ASSERT_EQ (lines.size(), 2);

    // The second tab-separated field is the source; with --ignore-names it is audio on every line,
    // even for a kick inside a Kicks folder.
    for (const auto& line : lines)
        EXPECT_EQ (juce::StringArray::fromTokens (line, "\t", {})[1], "audio") << line;

    // A file that cannot be decoded is other.
    EXPECT_TRUE (result.out.contains ("other\taudio\t" + samples.getChildFile ("Snare broken.wav").getFullPathName() + "\n")) << result.out;
}

namespace
{
/** A classify run's output line for the file, without its path. */
juce::String lineFor (const Finished& result, const juce::File& file)
{
    // Matches the tab before the full path, so a path that merely ends another file's path does
    // not match; the returned text is category and source joined by a tab.
    for (const auto& line : linesOf (result.out))
        if (line.endsWith ("\t" + file.getFullPathName()))
            return line.dropLastCharacters (file.getFullPathName().length() + 1);

    // An empty string when no line names the file, which then fails any comparison with an
    // expected line.
    return {};
}

/** Replaces a file's bytes with as many that decode to nothing, keeping its size and
    modification time: only an index that is read can still know its sound. */
void spoilKeepingStamps (const juce::File& file)
{
    // The framework sets modification times to the second; the index compares milliseconds.
    const std::filesystem::path path (file.getFullPathName().toStdString());
    // Read through std::filesystem, which keeps the stamp's full precision, so restoring it below
    // puts back exactly the time the index stored.
    const auto modified = std::filesystem::last_write_time (path);
    // The same byte count as the file, so size and stamp both still match what was indexed and
    // only reading the bytes could tell the difference.
    juce::MemoryBlock noise (static_cast<size_t> (file.getSize()), false);
    noise.fillWith (0x5a);
    ASSERT_TRUE (file.replaceWithData (noise.getData(), noise.getSize()));
    // Restored after the write, which had moved the modification time.
    std::filesystem::last_write_time (path, modified);
}
} // namespace

TEST_F (NorvikCommand, ClassifyKeepsWhatItAnalysesInTheSampleIndexAndReadsItBackWhileFilesAreUnchanged)
{
    const auto kick = samples.getChildFile ("Kicks/Kick 1.wav"); // the names settle it
    const auto crashRide = samples.getChildFile ("Crash Ride.wav"); // the names leave crash or ride open
    const auto take = samples.getChildFile ("Take 1.wav"); // the names say nothing
    writeHit (kick, hitLength);
    // 3000 frames with a first frame of 0.2 make a sound whose own category differs from the one
    // names and sound give together, which the soundOnly check below relies on.
    writeHit (crashRide, 3000, 0.2f);
    writeHit (take, 2000);
    samples.getChildFile ("broken.wav").replaceWithText ("not audio");
    // The index lives in the cache folder under home, so it belongs to this test alone.
    const auto indexFile = home.getChildFile (".cache/Tarnwick/Norvik/sample-index.sqlite");

    const auto first = run ({ "classify", samples.getFullPathName() });
    ASSERT_EQ (first.exitStatus, 0) << first.err;

    // Every file is decoded, even one its names settle, as a silent one is other whatever it is
    // called; each is kept under the category the plug-in would give it.
    auto indexed = SampleIndexDatabase (indexFile).entriesBelow (samples);
    // Four entries: the broken text file is indexed beside the three hits.
    EXPECT_EQ (indexed.size(), 4u);
    EXPECT_EQ (indexed.count (kick.getFullPathName()), 1u);
    ASSERT_EQ (indexed.count (take.getFullPathName()), 1u);
    EXPECT_FALSE (indexed.at (take.getFullPathName()).features.isEmpty());
    // The stored size is the file's byte count, one of the stamps an entry is checked against.
    EXPECT_EQ (indexed.at (take.getFullPathName()).size, take.getSize());

    // A warm index gives --ignore-names the same answers as none: the category stored beside a
    // sound was decided with the names, and this file shows that it differs from the sound's own.
    const auto otherHome = temporary.getChild ("other home");
    // A second home holds no index, so a run there decodes every file afresh and gives the
    // sound-only answers from scratch.
    ASSERT_TRUE (otherHome.createDirectory());
    const auto soundOnly = run ({ "classify", "--ignore-names", samples.getFullPathName() });
    const auto soundOnlyWithoutIndex = runNorvik ({ "classify", "--ignore-names", samples.getFullPathName() }, otherHome);
    ASSERT_EQ (soundOnly.exitStatus, 0) << soundOnly.err;
    // Equal output shows that a warm index does not leak the names' verdict into --ignore-names.
    EXPECT_EQ (soundOnly.out, soundOnlyWithoutIndex.out);
    // The crash-ride file really does differ between the two modes, so the equality above is not
    // trivial.
    EXPECT_NE (lineFor (soundOnly, crashRide), lineFor (first, crashRide));

    // The kick is kept as its names say, as the plug-in reads it, whichever run decoded it.
    indexed = SampleIndexDatabase (indexFile).entriesBelow (samples);
    ASSERT_EQ (indexed.count (kick.getFullPathName()), 1u);
    // The kick keeps its name-decided category and source, even after the sound-only run has read
    // it.
    EXPECT_EQ (indexed.at (kick.getFullPathName()).category, DrumCategory::kick);
    EXPECT_EQ (indexed.at (kick.getFullPathName()).source, CategorySource::name);

    // Unchanged stamps: the sounds come from the index, so spoiling the files changes nothing.
    for (const auto& file : { crashRide, take })
        spoilKeepingStamps (file);

    // Runs once with no option, since removeEmptyStrings drops the blank entry, and once with
    // --ignore-names; each must repeat its earlier output and counts word for word although the
    // spoiled files would now decode to nothing.
    for (const auto* ignoreNames : { "", "--ignore-names" })
    {
        juce::StringArray arguments { "classify", ignoreNames, samples.getFullPathName() };
        arguments.removeEmptyStrings();
        const auto again = run (arguments);
        ASSERT_EQ (again.exitStatus, 0) << again.err;
        EXPECT_EQ (again.out, *ignoreNames == 0 ? first.out : soundOnly.out) << ignoreNames;
        EXPECT_EQ (again.err, *ignoreNames == 0 ? first.err : soundOnly.err) << ignoreNames;
    }

    // A new modification time has the file analysed again.
    ASSERT_TRUE (take.setLastModificationTime (take.getLastModificationTime() + juce::RelativeTime::seconds (2)));
    // Two seconds later is past the framework's one-second rounding, so the stamp surely changes;
    // take is decoded again from its spoiled bytes and becomes other by audio, while crashRide
    // still comes from the index.
    const auto changed = run ({ "classify", samples.getFullPathName() });
    EXPECT_EQ (lineFor (changed, take), "other\taudio");
    EXPECT_EQ (lineFor (changed, crashRide), lineFor (first, crashRide));
}

TEST_F (NorvikCommand, ClassifyCallsSilentFilesOtherWhateverTheirNamesAndTheIndexKeepsThemSilent)
{
    const auto kick = samples.getChildFile ("Kicks/Kick 1.wav");
    writeHit (kick, hitLength);

    const auto empty = samples.getChildFile ("HardElectro1/emptySample.flac"); // 40 ms of digital silence
    const auto soft = samples.getChildFile ("Snares/Snare soft.wav");          // a tone at -70 dBFS
    const auto click = samples.getChildFile ("Kicks/Kick click.wav");          // 2 ms
    const auto hat = samples.getChildFile ("Hats/HH 01.wav");                  // 4.2 ms, the playing left to the sound
    // 1920 frames at 48 kHz are the 40 ms of zeros.
    ASSERT_TRUE (TestAudioFiles::write (empty, 1, 1920, 48000.0, TestAudioFiles::constant (0.0f)));
    // -70 dB as a linear gain is about 0.000316, so the sine never rises above that.
    ASSERT_TRUE (TestAudioFiles::write (soft, 1, 24000, 48000.0, [gain = juce::Decibels::decibelsToGain (-70.0f)] (int, int frame)
                                        { return gain * std::sin (0.05f * static_cast<float> (frame)); }));
    // 96 frames at 48 kHz are 2 ms and 200 frames about 4.2 ms, both under the 5 ms below which
    // the hitLength comment calls a hit silent.
    writeHit (click, 96);
    writeHit (hat, 200);

    // Silence must win in both modes: with names, files in Kicks, Snares and Hats folders are
    // still other.
    for (const auto* ignoreNames : { "", "--ignore-names" })
    {
        SCOPED_TRACE (ignoreNames);
        juce::StringArray arguments { "classify", ignoreNames, samples.getFullPathName() };
        arguments.removeEmptyStrings();
        const auto result = run (arguments);
        ASSERT_EQ (result.exitStatus, 0) << result.err;
        // Five lines: the real kick plus the four silent files.
        EXPECT_EQ (linesOf (result.out).size(), 5) << result.out;

        for (const auto& file : { empty, soft, click, hat })
            EXPECT_EQ (lineFor (result, file), "other\taudio") << file.getFileName();

        if (*ignoreNames == 0)
        {
            EXPECT_EQ (lineFor (result, kick), "kick\tname");
            // With names, the four silent files make up the whole other count, while the kick is
            // decided by its name.
            EXPECT_TRUE (linesOf (result.err).contains ("other\t4")) << result.err;
        }
    }

    // The runs above stored each silent file with silent features and category other, so a later
    // read of the index keeps it silent.
    const auto indexed = SampleIndexDatabase (home.getChildFile (".cache/Tarnwick/Norvik/sample-index.sqlite")).entriesBelow (samples);

    for (const auto& file : { empty, soft, click, hat })
    {
        ASSERT_EQ (indexed.count (file.getFullPathName()), 1u) << file.getFileName();
        const auto& entry = indexed.at (file.getFullPathName());
        const auto sound = SoundFeatures::fromBlob (entry.features);
        ASSERT_TRUE (sound.has_value()) << file.getFileName();
        EXPECT_TRUE (sound->silent) << file.getFileName();
        EXPECT_EQ (entry.category, DrumCategory::other) << file.getFileName();
    }

    ASSERT_EQ (indexed.count (kick.getFullPathName()), 1u);
    const auto kickSound = SoundFeatures::fromBlob (indexed.at (kick.getFullPathName()).features);
    ASSERT_TRUE (kickSound.has_value());
    // The kick's stored features are not silent, so the flag follows the sound and not the run.
    EXPECT_FALSE (kickSound->silent);
}

TEST_F (NorvikCommand, FilesWithHostileHeadersAreOtherToClassifyAndNeverPlayedByRender)
{
    const auto scratch = temporary.getChild ("scratch");
    ASSERT_TRUE (scratch.createDirectory());
    juce::StringArray hostilePaths;

    // Each hostile header's bytes are written into samples under its own file name; only the
    // scratch folder is handed to HostileHeaders::all.
    for (const auto& hostile : HostileHeaders::all (scratch))
    {
        const auto file = samples.getChildFile (hostile.fileName);
        ASSERT_TRUE (file.replaceWithData (hostile.bytes.getData(), hostile.bytes.getSize()));
        hostilePaths.add (file.getFullPathName());
    }

    const auto classified = run ({ "classify", samples.getFullPathName() });
    ASSERT_EQ (classified.exitStatus, 0) << classified.err;
    const auto lines = linesOf (classified.out);
    // Every file the scan lists (it lists no .ogg).
    ASSERT_EQ (lines.size(), SampleFolderScanner::findSampleFiles (samples).size()) << classified.out;
    // Guards against the scan listing almost none of the files, which would make the loop below
    // prove little.
    ASSERT_GT (lines.size(), 20);

    // Every file the scan lists must be other, decided by audio.
    for (const auto& line : lines)
        EXPECT_TRUE (line.startsWith ("other\taudio\t")) << line;

    // One good file among them: every pad that picks a hostile file keeps nothing, and the
    // render plays the good file's hits alone.
    writeHit (samples.getChildFile ("good.wav"), hitLength);
    const auto midi = temporary.getChild ("song.mid");
    // Six notes all at tick 0, so six pads sound in the same instant.
    writeMidi (midi, { { 0, 36 }, { 0, 37 }, { 0, 38 }, { 0, 39 }, { 0, 40 }, { 0, 41 } });

    // Three seeds give three random picks; in none may a pad's fourth field, its sample path, be a
    // hostile file.
    for (const auto seed : { "1", "2", "3" })
    {
        const auto rendered = run ({ "render", "--folder", samples.getFullPathName(), "--midi", midi.getFullPathName(),
                                     "--out", temporary.getChild ("out.wav").getFullPathName(), "--seed", seed });
        ASSERT_EQ (rendered.exitStatus, 0) << rendered.err;
        const auto pads = linesOf (rendered.out);
        // Twelve pad lines even though most files in the folder are hostile.
        ASSERT_EQ (pads.size(), 12) << rendered.out;

        for (const auto& pad : pads)
            EXPECT_FALSE (hostilePaths.contains (juce::StringArray::fromTokens (pad, "\t", {})[3])) << pad;
    }
}

TEST_F (NorvikCommand, ErrorsGoToStandardErrorWithAFailingStatus)
{
    // A 100-frame hit, so the folder holds a file for the cases that get past argument checks.
    writeHit (samples.getChildFile ("Kick.wav"), 100);
    const auto midi = temporary.getChild ("song.mid");
    writeMidi (midi, { { 0, 36 } });
    const auto notMidi = temporary.getChild ("notes.mid");
    // Text that begins like a MIDI header but is not one.
    notMidi.replaceWithText ("MThd but not really");
    const auto badKit = temporary.getChild ("bad.json");
    // Valid JSON that is not a kit.
    badKit.replaceWithText ("[1, 2]");
    const auto out = temporary.getChild ("out.wav").getFullPathName();
    // out exists as a file, so the export case can check that an --out naming a file is refused.
    ASSERT_TRUE (juce::File (out).create().wasOk());
    const auto folder = samples.getFullPathName();
    const auto missing = temporary.getChild ("missing").getFullPathName();

    // Each case holds the arguments after the program path and a fragment that standard error must
    // contain.
    struct Case { juce::StringArray arguments; juce::String message; };
    // The seed case is one past the largest signed 64-bit value; home holds only this fixture's
    // output files, so exporting from it finds no pad that sounds.
    const Case cases[] = {
        { {}, "no command" },
        { { "frobnicate" }, "unknown command frobnicate" },
        { { "classify" }, "at least one folder" },
        { { "classify", "--bogus", folder }, "unknown option --bogus" },
        { { "classify", folder, missing }, "no such folder" },
        { { "render", "--midi", midi.getFullPathName(), "--out", out }, "needs --folder" },
        { { "render", "--folder", missing, "--midi", midi.getFullPathName(), "--out", out }, "no such folder" },
        { { "render", "--folder", folder, "--midi", missing, "--out", out }, "cannot read MIDI file" },
        { { "render", "--folder", folder, "--midi", notMidi.getFullPathName(), "--out", out }, "cannot read MIDI file" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--kit", missing + ".json" }, "no such kit file" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--kit", badKit.getFullPathName() }, "not a kit file" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--kit", "No Such Kit" }, "no kit named No Such Kit" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", missing + "/out.wav" }, "cannot write" },
        { { "render", "--folder", missing, "--midi", midi.getFullPathName(), "--out", out }, "no such folder: " + missing + " (given as --folder)" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--rate", "fast" }, "--rate" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--block", "0" }, "--block" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--seed" }, "--seed needs a value" },
        { { "export", "--folder", folder, "--out", temporary.getFolder().getFullPathName() }, "needs --format" },
        { { "export", "--folder", folder, "--format", "akai", "--out", temporary.getFolder().getFullPathName() }, "--format must be" },
        { { "export", "--folder", folder, "--format", "sfz", "--out", missing + "/deeper" }, "no such folder: " + missing + " (to hold --out " },
        { { "export", "--folder", folder, "--format", "sfz", "--out", out }, "--out names a file, not a folder: " + out },
        { { "export", "--folder", folder, "--format", "hydrogen", "--out", temporary.getFolder().getFullPathName(), "--rate", "44100" }, "--rate 44100 applies to --format samples only" },
        { { "export", "--folder", folder, "--format", "sfz", "--out", temporary.getFolder().getFullPathName(), "--name", ".." }, "--name \"..\" leaves nothing" },
        { { "export", "--folder", folder, "--format", "sfz", "--out", temporary.getFolder().getFullPathName(), "--name", "." }, "--name \".\" leaves nothing" },
        { { "export", "--folder", folder, "--format", "sfz", "--out", temporary.getFolder().getFullPathName(), "--name", "  " }, "--name \"  \" leaves nothing" },
        { { "export", "--folder", folder, "--format", "sfz", "--out", temporary.getFolder().getFullPathName(), "--seed", "1", "--seed=2" }, "option --seed given twice: 1 and 2" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--seed", "9223372036854775808" }, "--seed must be a whole number from -9223372036854775808 to 9223372036854775807, not 9223372036854775808" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--rate", "44100", "--rate", "44100" }, "option --rate given twice" },
        { { "export", "--folder", missing, "--format", "sfz", "--out", temporary.getFolder().getFullPathName() }, "no such folder" },
        { { "export", "--folder", folder, "--format", "sfz", "--out", "/proc" }, "cannot write in /proc" },
        { { "export", "--folder", temporary.getChild ("home").getFullPathName(), "--format", "samples", "--out", temporary.getFolder().getFullPathName() }, "no pad has a sample that sounds" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--together", "101" }, "--together must be a whole number of percent, 0 to 100" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--together", "-1" }, "--together must be" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--together", "50%" }, "--together must be" },
        { { "render", "--folder", folder, "--midi", midi.getFullPathName(), "--out", out, "--together", "12.5" }, "--together must be" },
        { { "export", "--folder", folder, "--format", "sfz", "--out", temporary.getFolder().getFullPathName(), "--together", "101" }, "--together must be" },
    };

    for (const auto& c : cases)
    {
        // An empty argument list runs the program with argv holding only its path.
        const auto result = run (c.arguments);
        const auto typed = c.arguments.joinIntoString (" ");
        EXPECT_NE (result.exitStatus, 0) << typed;
        // Every failure must exit nonzero, begin standard error with the program's prefix, contain
        // the case's message, and leave standard output empty.
        EXPECT_TRUE (result.err.startsWith ("norvik: ")) << typed << ": " << result.err;
        EXPECT_TRUE (result.err.contains (c.message)) << typed << ": " << result.err;
        EXPECT_TRUE (result.out.isEmpty()) << typed << ": " << result.out;
    }
}

// Adds a folder of twenty hits and a render call fixed at 48 kHz and 512-frame blocks; each test
// writes its own MIDI file before rendering.
class NorvikRender : public NorvikCommand
{
protected:
    // The length of Hit 7; every other hit is 480 to 499 frames, so this one sets how far a render
    // runs past its last note.
    static constexpr int longestLength = 3000;
    juce::File midi = temporary.getChild ("song.mid");
    juce::File out = temporary.getChild ("out.wav");

    void SetUp() override
    {
        NorvikCommand::SetUp();

        // Twenty files, so a seed has many kits to choose from; all louder than zero at frame 0.
        for (int i = 0; i < 20; ++i)
            writeHit (samples.getChildFile ("Hit " + juce::String (i) + ".wav"), i == 7 ? longestLength : hitLength + i);
    }

    Finished render (juce::StringArray extra) const
    {
        juce::StringArray arguments { "render", "--folder", samples.getFullPathName(), "--midi", midi.getFullPathName(),
                                      "--out", out.getFullPathName(), "--rate", "48000", "--block", "512" };
        // Extra arguments go after the fixed ones, so a test can add --kit, --seed or
        // --match-levels.
        arguments.addArray (extra);
        return run (arguments);
    }

    std::unique_ptr<juce::AudioFormatReader> readOutput() const
    {
        // The reader takes ownership of the stream; null means out is missing or not a readable
        // WAV.
        return std::unique_ptr<juce::AudioFormatReader> (juce::WavAudioFormat().createReaderFor (out.createInputStream().release(), true));
    }
};

TEST_F (NorvikRender, WritesAFloatWavRunningToTheLastNotePlusTheLongestPadAndPrintsTheKit)
{
    writeMidi (midi, { { 40, 37 }, { 1001, 38 } }); // the last note starts at frame 25025

    const auto result = render ({ "--seed", "1" });
    ASSERT_EQ (result.exitStatus, 0) << result.err;

    const auto reader = readOutput();
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    // 25025 + 3000 = 28025 frames: the start of the last note plus the longest pad's length.
    EXPECT_EQ (reader->lengthInSamples, 25025 + longestLength);

    const auto lines = linesOf (result.out);
    ASSERT_EQ (lines.size(), 12) << result.out;
    // Pads 0 to 11 are named by pitch class from C to B.
    const char* notes[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Each line is the pad index, its note name, a known category identifier, and a sample path
    // inside the folder.
    for (int pad = 0; pad < 12; ++pad)
    {
        const auto fields = juce::StringArray::fromTokens (lines[pad], "\t", {});
        ASSERT_EQ (fields.size(), 4) << lines[pad];
        EXPECT_EQ (fields[0], juce::String (pad));
        EXPECT_EQ (fields[1], notes[pad]);
        EXPECT_TRUE (DrumCategories::fromIdentifier (fields[2]).has_value()) << lines[pad];
        EXPECT_TRUE (juce::File (fields[3]).isAChildOf (samples)) << lines[pad];
    }
}

TEST_F (NorvikRender, AKitFileWinsOverTheRandomPickAndItsNoteLandsOnItsFrame)
{
    const auto chosen = samples.getChildFile ("Chosen/Kick.wav");
    writeHit (chosen, 100, 0.5f);
    writeMidi (midi, { { 1001, 36 } }); // pad 0 at frame 25025, not on a block boundary

    KitDocument kit;
    kit.pads.resize (12);
    kit.pads[0].samplePath = chosen.getFullPathName();
    const auto kitFile = temporary.getChild ("mine.json");
    ASSERT_TRUE (kitFile.replaceWithText (kit.toJson()));

    const auto result = render ({ "--kit", kitFile.getFullPathName() });
    ASSERT_EQ (result.exitStatus, 0) << result.err;
    // The kit's file fills pad 0, printed with category kick, before any other line.
    EXPECT_TRUE (result.out.startsWith ("0\tC\tkick\t" + chosen.getFullPathName() + "\n")) << result.out;

    const auto reader = readOutput();
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> audio (2, 4);
    // Reads frames 25023 to 25026 of both channels; the note's first frame is the third of them.
    ASSERT_TRUE (reader->read (&audio, 0, 4, 25023, true, true));

    // Frames before the note stay zero; at 25025 the file's 0.5 comes out as tanh(0.7 × 0.5), and
    // the next frame's 0.1 as tanh(0.7 × 0.1) on the right channel too, so the mono hit plays in
    // both channels and starts on its exact frame, not at the start of its block.
    EXPECT_EQ (audio.getSample (0, 0), 0.0f);
    EXPECT_EQ (audio.getSample (0, 1), 0.0f);
    EXPECT_NEAR (audio.getSample (0, 2), std::tanh (0.7f * 0.5f), 1e-6f);
    EXPECT_NEAR (audio.getSample (1, 3), std::tanh (0.7f * 0.1f), 1e-6f);
}

TEST_F (NorvikRender, AKitNamedFromTheUsersKitsFolderWins)
{
    writeMidi (midi, { { 0, 36 } });
    const auto chosen = samples.getChildFile ("Hit 3.wav");

    KitDocument kit;
    kit.pads.resize (12);
    kit.pads[0].samplePath = chosen.getFullPathName();
    // The kit is saved under the config folder's kits folder, and --kit with the bare name Live
    // Set must find it there.
    const auto kitFile = home.getChildFile (".config/Tarnwick/Norvik/kits/Live Set.json");
    ASSERT_TRUE (kitFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (kitFile.replaceWithText (kit.toJson()));

    const auto result = render ({ "--kit", "Live Set" });
    ASSERT_EQ (result.exitStatus, 0) << result.err;
    EXPECT_TRUE (result.out.startsWith ("0\tC\t")) << result.out;
    // Pad 0's line ends with the kit's file, not a random pick.
    EXPECT_TRUE (linesOf (result.out)[0].endsWith ("\t" + chosen.getFullPathName())) << result.out;
}

TEST_F (NorvikRender, TheSameSeedGivesTheSameKitAndAnotherSeedAnother)
{
    writeMidi (midi, { { 0, 36 } });

    const auto first = render ({ "--seed", "7" });
    const auto again = render ({ "--seed", "7" });
    const auto other = render ({ "--seed", "8" });

    ASSERT_EQ (first.exitStatus, 0) << first.err;
    EXPECT_EQ (linesOf (first.out).size(), 12);
    // The same seed must give the same twelve pad lines.
    EXPECT_EQ (first.out, again.out);
    // Another seed must give a different kit among the twenty files.
    EXPECT_NE (first.out, other.out);
}

TEST_F (NorvikRender, PlaysAKitsMixAndMatchesLevelsByRole)
{
    // Two 80 Hz kicks 26 dB apart, each 0.1 s: long enough to measure. They start at their
    // peak, so the first frame shows each one's gain.
    const auto quiet = samples.getChildFile ("Levels/quiet kick.wav");
    const auto loud = samples.getChildFile ("Levels/loud kick.wav");
    // A cosine is at its peak at frame 0, so the render's first frame equals the peak times the
    // pad's gain.
    const auto kick = [] (float peak) { return [peak] (int, int frame) { return peak * std::cos (2.0f * juce::MathConstants<float>::pi * 80.0f * frame / 48000.0f); }; };
    ASSERT_TRUE (TestAudioFiles::write (quiet, 1, 4800, 48000.0, kick (0.02f), 32));
    ASSERT_TRUE (TestAudioFiles::write (loud, 1, 4800, 48000.0, kick (0.4f), 32));
    writeMidi (midi, { { 0, 36 } });

    /** The first frame of the render with pad 0 playing file, as a kick, with mix. */
    const auto firstFrame = [this] (const juce::File& file, const PadMix& mix, bool matchLevels)
    {
        KitDocument kit;
        kit.pads.resize (12);
        kit.pads[0].samplePath = file.getFullPathName();
        kit.pads[0].role = DrumCategory::kick;
        kit.pads[0].mix = mix;
        // The kit file is rewritten on every call, and every call renders into the same out.wav.
        const auto kitFile = temporary.getChild ("mix.json");
        EXPECT_TRUE (kitFile.replaceWithText (kit.toJson()));

        juce::StringArray extra { "--kit", kitFile.getFullPathName() };

        if (matchLevels)
            extra.add ("--match-levels");

        const auto result = render (extra);
        EXPECT_EQ (result.exitStatus, 0) << result.err;
        const auto reader = readOutput();
        juce::AudioBuffer<float> audio (2, 1);
        EXPECT_TRUE (reader != nullptr && reader->read (&audio, 0, 1, 0, true, true));
        return std::atanh (audio.getSample (0, 0)) / 0.7f; // the mix before the soft clip
    };

    PadMix sixDbDown;
    sixDbDown.levelDb = -6.0f;
    // -6 dB is a gain of 0.5011872, so the loud kick's first frame should be 0.4 × 0.5011872 ≈
    // 0.2005.
    EXPECT_NEAR (firstFrame (loud, sixDbDown, false), 0.4f * 0.5011872f, 1e-5f) << "the kit's level plays";
    // Without --match-levels each file keeps its own level: 0.4 / 0.02 = 20, about 26 dB.
    EXPECT_NEAR (firstFrame (loud, {}, false) / firstFrame (quiet, {}, false), 20.0f, 1e-3f);

    const auto matchedQuiet = firstFrame (quiet, {}, true);
    const auto matchedLoud = firstFrame (loud, {}, true);
    // With --match-levels both kicks land at the same level whatever their peaks.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (matchedLoud / matchedQuiet), 0.0f, 0.01f) << "both kicks at the kick's level";
    // The kit's -6 dB still applies on top of the matched level.
    EXPECT_NEAR (firstFrame (loud, sixDbDown, true) / matchedLoud, 0.5011872f, 1e-4f) << "the level moves a matched pad from its trim";
}

TEST_F (NorvikRender, ExportWritesEachFormatUnderAFreeNameAndSaysWhatItLeftOut)
{
    // Pad 1 muted by the kit; the other pads pick from the folder.
    KitDocument kit;
    kit.pads.resize (12);
    kit.pads[0].samplePath = samples.getChildFile ("Hit 3.wav").getFullPathName();
    kit.pads[1].samplePath = samples.getChildFile ("Hit 4.wav").getFullPathName();
    // Pad index 1 is muted; messages count pads from 1, so it is reported as pad 2.
    kit.pads[1].mix.mute = true;
    const auto kitFile = temporary.getChild ("Live Set.json");
    ASSERT_TRUE (kitFile.replaceWithText (kit.toJson()));
    const auto exports = temporary.getChild ("exports");
    ASSERT_TRUE (exports.createDirectory());

    struct Case { const char* format; juce::StringArray wrote; };
    // Each format takes the first free name in exports: hydrogen takes Live Set and Live
    // Set.h2drumkit, so sfz gets Live Set (2) and samples Live Set (3).
    const Case cases[] = {
        { "hydrogen", { "Live Set", "Live Set.h2drumkit" } },
        { "sfz", { "Live Set (2)/Live Set (2).sfz" } },
        { "samples", { "Live Set (3)" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        const auto result = run ({ "export", "--folder", samples.getFullPathName(), "--seed", "3", "--kit", kitFile.getFullPathName(),
                                   "--format", c.format, "--out", exports.getFullPathName() });
        ASSERT_EQ (result.exitStatus, 0) << result.err;

        juce::StringArray expected;
        for (const auto& path : c.wrote)
            expected.add ("wrote " + exports.getChildFile (path).getFullPathName());
        // Every format reports the muted pad.
        expected.add ("left out pad 2: muted");

        const auto lines = linesOf (result.out);
        for (const auto& line : expected)
            EXPECT_TRUE (lines.contains (line)) << line << "\n" << result.out;

        if (juce::String (c.format) == "samples")
        {
            // For samples the output must be exactly the wrote and left-out lines, with no note
            // lines.
            EXPECT_EQ (lines.size(), expected.size()) << "every setting is in the samples themselves:\n" << result.out;
        }

        // Any other format may add lines starting with note:, but nothing else.
        for (const auto& line : lines)
            EXPECT_TRUE (expected.contains (line) || line.startsWith ("note: ")) << line;

        EXPECT_TRUE (exports.getChildFile (c.wrote[0]).exists());
    }

    // Eleven WAV files: one per pad except the muted one.
    EXPECT_EQ (exports.getChildFile ("Live Set (3)").getNumberOfChildFiles (juce::File::findFiles, "*.wav"), 11);
}

TEST_F (NorvikRender, ALockedPadOfAKitKeepsItsFileOrIsLeftOutAndNamedNeverFilledAtRandom)
{
    // Every pad locked; the first five are broken each in its own way.
    const auto gone = samples.getChildFile ("gone/Kick.wav");
    const auto truncated = temporary.getChild ("Truncated.wav");
    // A full second of audio cut to its first 2000 bytes, so the header promises more than the
    // file holds.
    writeHit (truncated, 48000);
    juce::MemoryBlock whole;
    ASSERT_TRUE (truncated.loadFileAsData (whole));
    ASSERT_TRUE (truncated.replaceWithData (whole.getData(), 2000));
    const auto empty = temporary.getChild ("Empty.wav");
    // A zero-byte file.
    ASSERT_TRUE (empty.create().wasOk());
    const auto silent = temporary.getChild ("Silent.wav");
    // 16-bit zeros: readable but silent.
    ASSERT_TRUE (TestAudioFiles::write (silent, 1, 4800, 48000.0, TestAudioFiles::constant (0.0f), 16));

    KitDocument kit;
    kit.gmKit = true;
    kit.pads.resize (12);
    kit.pads[0].samplePath = gone.getFullPathName();
    kit.pads[1].samplePath = truncated.getFullPathName();
    kit.pads[2].samplePath = empty.getFullPathName();
    kit.pads[3].samplePath = silent.getFullPathName();

    for (size_t pad = 5; pad < 12; ++pad)
        kit.pads[pad].samplePath = samples.getChildFile ("Hit " + juce::String (pad) + ".wav").getFullPathName();

    // With every pad locked, a pad whose file fails must stay empty rather than be refilled from
    // the folder.
    for (auto& pad : kit.pads)
        pad.locked = true;

    const auto kitFile = temporary.getChild ("Broken.json");
    ASSERT_TRUE (kitFile.replaceWithText (kit.toJson()));

    struct Case { int pad; juce::String reason; };
    // Pad numbers here count from 1: kit index 0 is pad 1, and index 4, given no sample, is pad 5.
    const Case leftOut[] = {
        { 1, "sample missing: " + gone.getFullPathName() },
        { 2, "cannot read " + truncated.getFullPathName() },
        { 3, "cannot read " + empty.getFullPathName() },
        { 4, "silent sample: " + silent.getFullPathName() },
        { 5, "no sample" },
    };

    // --out is made when the folder it goes in is there.
    const auto exports = temporary.getChild ("new folder");
    juce::StringArray firstRun;

    // Three exports into the same place pick Broken, Broken (2) and Broken (3) from the kit file's
    // name; the first run also creates new folder itself.
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE ("run " + juce::String (run + 1));
        const auto result = NorvikCommand::run ({ "export", "--folder", samples.getFullPathName(), "--format", "samples", "--kit",
                                                  kitFile.getFullPathName(), "--gm-kit", "--out", exports.getFullPathName() });
        ASSERT_EQ (result.exitStatus, 0) << result.err;

        for (const auto& c : leftOut)
            EXPECT_TRUE (linesOf (result.out).contains ("left out pad " + juce::String (c.pad) + ": " + c.reason)) << c.pad << "\n" << result.out;

        const auto folder = exports.getChildFile (run == 0 ? "Broken" : "Broken (" + juce::String (run + 1) + ")");
        juce::StringArray files;
        // Name and byte size of each WAV, sorted, so two runs compare equal only when they wrote
        // the same files.
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.wav"))
            files.add (file.getFileName() + " " + juce::String (file.getSize()));
        files.sort (false);

        // Seven files, one per working sample Hit 5 to Hit 11, on pads 6 to 12.
        EXPECT_EQ (files.size(), 7) << files.joinIntoString ("\n");
        if (run == 0)
            firstRun = files;
        else
            EXPECT_EQ (files, firstRun) << "the same files every run";
    }

    // The render keeps the same pads silent and says which; a seed of 19 digits is a seed.
    writeMidi (midi, { { 0, 36 } });
    // With --gm-kit, note 36 reaches the kick pad, index 0, whose file is gone; the seed is the
    // largest signed 64-bit value, accepted where the value one above it is refused.
    const auto rendered = render ({ "--kit", kitFile.getFullPathName(), "--gm-kit", "--seed", "9223372036854775807" });
    ASSERT_EQ (rendered.exitStatus, 0) << rendered.err;
    const auto errors = linesOf (rendered.err);
    EXPECT_TRUE (errors.contains ("norvik: pad 1 is silent: sample missing: " + gone.getFullPathName())) << rendered.err;
    EXPECT_TRUE (errors.contains ("norvik: pad 2 is silent: cannot read " + truncated.getFullPathName())) << rendered.err;
    EXPECT_TRUE (errors.contains ("norvik: pad 3 is silent: cannot read " + empty.getFullPathName())) << rendered.err;
    EXPECT_TRUE (errors.contains ("norvik: pad 5 is silent: the kit gives it no sample")) << rendered.err;
    // Pad 1's line still shows the missing path, not a replacement.
    EXPECT_TRUE (linesOf (rendered.out)[0].endsWith (gone.getFullPathName())) << "the kit's reference is kept:\n" << rendered.out;

    auto reader = readOutput();
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> audio (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    // The whole render is zero, so nothing took the missing kick's place.
    EXPECT_EQ (audio.getMagnitude (0, audio.getNumSamples()), 0.0f) << "the kick's pad plays nothing";
}

TEST_F (NorvikCommand, TogetherKeepsTheKitInOnePackAroundTheKitsLockedPad)
{
    // Three kits' folders, fifteen named files each, and loose percussion that is no kit.
    for (const auto* pack : { "Kit A", "Kit B", "Kit C" })
        for (const auto* sound : { "Kick", "Snare", "Hat", "Tom", "Crash" })
            for (int i = 1; i <= 3; ++i)
                writeHit (samples.getChildFile (pack).getChildFile (juce::String (sound) + " " + juce::String (i) + ".wav"), hitLength + i);

    for (int i = 1; i <= 10; ++i)
        writeHit (samples.getChildFile ("Loose/Shaker " + juce::String (i) + ".wav"), hitLength);

    const auto midi = temporary.getChild ("song.mid");
    writeMidi (midi, { { 0, 36 } });
    // Renders with the given options and returns the set of parent folder names of the pads'
    // samples, so one entry means every pad came from one folder.
    const auto renderKit = [&] (juce::StringArray extra)
    {
        juce::StringArray arguments { "render", "--folder", samples.getFullPathName(), "--midi", midi.getFullPathName(),
                                      "--out", temporary.getChild ("out.wav").getFullPathName() };
        arguments.addArray (extra);
        const auto result = run (arguments);
        EXPECT_EQ (result.exitStatus, 0) << result.err;
        std::set<juce::String> packs;

        for (const auto& line : linesOf (result.out))
            packs.insert (juce::File (line.fromLastOccurrenceOf ("\t", false, false)).getParentDirectory().getFileName());

        return packs;
    };

    std::set<juce::String> chosen;

    for (const auto* seed : { "1", "2", "3", "4", "5" })
    {
        const auto packs = renderKit ({ "--seed", seed, "--together", "100" });
        // At 100 % every pad must come from a single pack.
        EXPECT_EQ (packs.size(), 1u) << "seed " << seed;
        chosen.insert (*packs.begin());
    }

    // Across five seeds more than one pack must be chosen, so together does not keep falling on
    // the same one.
    EXPECT_GT (chosen.size(), 1u) << "seeds choose different kits";
    EXPECT_GT (renderKit ({ "--seed", "1", "--together", "0" }).size(), 1u) << "at 0 % each pad picks on its own";

    KitDocument kit;
    kit.pads.resize (12);
    // Pad 0 is given Kit B's Snare 2 with its second field set to true; folderPath lets the other
    // pads be picked from samples.
    kit.pads[0] = { samples.getChildFile ("Kit B/Snare 2.wav").getFullPathName(), true };
    kit.folderPath = samples.getFullPathName();
    const auto kitFile = temporary.getChild ("locked.json");
    ASSERT_TRUE (kitFile.replaceWithText (kit.toJson()));

    // Every seed must then keep all pads in Kit B, the pack of that pad.
    for (const auto* seed : { "1", "2", "3" })
        EXPECT_EQ (renderKit ({ "--seed", seed, "--together", "100", "--kit", kitFile.getFullPathName() }),
                   std::set<juce::String> { "Kit B" }) << "seed " << seed;
}

namespace
{
/** A kit of twelve short drums named for what they are, each shorter than the rest every
    groove below leaves after its last hit, so only the MIDI file's notes sound in a render. */
class NorvikGroove : public NorvikCommand
{
protected:
    juce::File kitFile = temporary.getChild ("kit.json");
    juce::File midi = temporary.getChild ("groove.mid");
    juce::File out = temporary.getChild ("out.wav");

    // Writes twelve stereo decaying sines, each with its own frequency and length, and a kit that
    // locks pad i to the file named names[i]; with gmKit each pad also takes the role GmDrumMap
    // gives that index, and the kit is saved to kitFile.
    KitDocument writeKit (bool gmKit)
    {
        // The names follow the order of gmNotes in writeGrooveMidi, so pad i's name matches the
        // drum note it plays in GM kit mode.
        const char* names[] = { "Kick", "Rim", "Snare", "Clap", "Crash", "Tom Low", "Closed Hat", "Tom Mid", "Pedal Hat", "Tom High", "Open Hat", "Ride" };
        KitDocument kit;
        kit.folderPath = samples.getFullPathName();
        kit.gmKit = gmKit;

        for (int pad = 0; pad < 12; ++pad)
        {
            const auto file = samples.getChildFile (juce::String (names[pad]) + ".wav");
            // Pad 0 turns at 0.02 radians a frame and each later pad 0.011 more; the right channel
            // runs at twice the left's rate, so a swapped pad or channel shows in a comparison.
            const auto rate = 0.02 + 0.011 * pad;
            // Lengths run from 2400 frames for pad 0 to 2400 + 200 × 11 = 4600 for pad 11.
            EXPECT_TRUE (TestAudioFiles::write (file, 2, 2400 + 200 * pad, 48000.0,
                                                [rate] (int channel, int frame)
                                                { return static_cast<float> (0.8 * std::sin (frame * rate * (channel + 1)) * std::exp (-frame / 900.0)); },
                                                32));
            kit.pads.push_back ({ file.getFullPathName(), true, gmKit ? PadRole (GmDrumMap::roles()[static_cast<size_t> (pad)]) : PadRole() });
        }

        EXPECT_TRUE (kitFile.replaceWithText (kit.toJson()));
        return kit;
    }
};

/** The groove's notes for pads chosen as given, written as a MIDI file by hand: 960 ticks a beat. */
void writeGrooveMidi (const juce::File& file, const Groove& groove, int loops, int bpm, const GroovePadChoice::PadsByRole& pads, bool gmKit)
{
    // General MIDI drum notes for pads 0 to 11 in GM kit mode; otherwise pad p plays note 60 + p.
    const int gmNotes[] = { 36, 37, 38, 39, 49, 41, 42, 45, 44, 48, 46, 51 };
    juce::MidiMessageSequence track;
    // Microseconds per quarter note: at 120 bpm, 60,000,000 / 120 = 500,000.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (60'000'000 / bpm), 0);

    for (int loop = 0; loop < loops; ++loop)
        for (const auto& hit : groove.hits)
            if (const auto pad = pads[static_cast<size_t> (hit.role)]; pad >= 0)
                track.addEvent (juce::MidiMessage::noteOn (1, gmKit ? gmNotes[pad] : 60 + pad, hit.velocity), loop * groove.lengthInTicks() + hit.tick);

    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (960);
    midiFile.addTrack (track);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (midiFile.writeTo (stream));
}
} // namespace

TEST_F (NorvikGroove, APlayingGrooveSoundsAsRenderOfItsNotesAsAMidiFileAtEveryRateAndBlockSize)
{
    struct Case
    {
        const char* groove;
        double rate;
        int block;
        bool gmKit;
    };

    // Rock's sixteenths fall on half frames at 44.1 kHz; Shuffle plays triplets; Funk in GM
    // kit mode brings the hi-hat choke.
    const Case cases[] = {
        { "Rock", 44100.0, 1, false },     { "Rock", 44100.0, 64, false },   { "Rock", 44100.0, 512, false },
        { "Rock", 44100.0, 2048, false },  { "Rock", 48000.0, 1, false },    { "Rock", 48000.0, 100, false },
        { "Rock", 48000.0, 2048, false },  { "Rock", 96000.0, 1, false },    { "Rock", 96000.0, 333, false },
        { "Rock", 96000.0, 2048, false },  { "Shuffle", 96000.0, 777, false }, { "Funk", 44100.0, 256, true },
        { "Funk", 48000.0, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.groove) + " at " + juce::String (c.rate) + " Hz in blocks of " + juce::String (c.block));
        const auto kit = writeKit (c.gmKit);
        // indexOf finds the groove by name; the same index sets the processor's groove below.
        const auto& groove = GrooveLibrary::all()[static_cast<size_t> (GrooveLibrary::indexOf (c.groove))];

        // An in-process processor set up like the command's: same rate and block size, and the kit
        // applied with the command's kit policy.
        ValtorineAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (c.rate, c.block);
        processor.prepareToPlay (c.rate, c.block);
        ProcessorKitBridge::apply (kit, processor, KitApplyPolicy::kitFileForCommand());
        // Waits until the library analysis is idle, so nothing is still running when
        // chooseGroovePads is called.
        processor.libraryAnalyser.waitUntilIdle();
        processor.setGroove (GrooveLibrary::indexOf (c.groove));
        processor.setGroovePlaying (true);

        // The pads the processor picks for each role become the notes the MIDI file carries, for
        // one loop at the groove's default tempo.
        writeGrooveMidi (midi, groove, 1, groove.defaultBpm, processor.chooseGroovePads(), c.gmKit);
        const auto result = run ({ "render", "--folder", samples.getFullPathName(), "--kit", kitFile.getFullPathName(), "--midi", midi.getFullPathName(),
                                   "--out", out.getFullPathName(), "--rate", juce::String (static_cast<int> (c.rate)), "--block", juce::String (c.block) });
        ASSERT_EQ (result.exitStatus, 0) << result.err;

        const std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (out.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        // The program's output length sets how many frames the processor plays.
        const auto length = static_cast<int> (reader->lengthInSamples);
        juce::AudioBuffer<float> expected (2, length);
        ASSERT_TRUE (reader->read (&expected, 0, length, 0, true, true));

        juce::AudioBuffer<float> played (2, length);
        played.clear();

        // Plays the groove with no MIDI in blocks of the render's size, the last one shorter; each
        // block is a view into played's channels at start, so processBlock writes in place.
        for (int start = 0; start < length; start += c.block)
        {
            juce::AudioBuffer<float> block (played.getArrayOfWritePointers(), 2, start, std::min (c.block, length - start));
            juce::MidiBuffer noMidi;
            // Holds the processor's callback lock around each block.
            const juce::ScopedLock renderLock (processor.getCallbackLock());
            processor.processBlock (block, noMidi);
        }

        int differing = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int frame = 0; frame < length; ++frame)
                if (std::abs (played.getSample (channel, frame) - expected.getSample (channel, frame)) > 1.0e-6f && differing++ < 3)
                    ADD_FAILURE() << "channel " << channel << " frame " << frame << ": " << played.getSample (channel, frame) << " vs " << expected.getSample (channel, frame);

        EXPECT_EQ (differing, 0);
        // The render must also be loud, so two silent buffers cannot pass as a match.
        EXPECT_GT (expected.getMagnitude (0, length), 0.1f);
    }
}

TEST_F (NorvikGroove, RenderPlaysANamedGrooveForItsBarsAndListsThem)
{
    writeKit (false);
    // --list-grooves alone prints one line per groove: name, bars and default tempo.
    const auto listed = run ({ "render", "--list-grooves" });
    ASSERT_EQ (listed.exitStatus, 0) << listed.err;
    const auto lines = linesOf (listed.out);
    ASSERT_EQ (lines.size(), static_cast<int> (GrooveLibrary::all().size()));
    EXPECT_EQ (lines[0], GrooveLibrary::all()[0].name + "\t" + juce::String (GrooveLibrary::all()[0].bars) + " bars\t"
                             + juce::String (GrooveLibrary::all()[0].defaultBpm) + " bpm");

    // House's last hit of two bars is the sixteenth before bar 3: 7440 ticks, 3.72 s at 125 bpm.
    const auto result = run ({ "render", "--folder", samples.getFullPathName(), "--kit", kitFile.getFullPathName(), "--groove", "house",
                               "--bars", "2", "--out", out.getFullPathName(), "--rate", "48000" });
    ASSERT_EQ (result.exitStatus, 0) << result.err;
    const std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (out.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    // At 125 bpm a tick is 60 / 125 / 960 = 0.0005 s, so 7440 ticks are 178560 frames at 48 kHz,
    // plus 4600 for the longest pad.
    EXPECT_EQ (reader->lengthInSamples, 178560 + 2400 + 200 * 11);

    const auto folder = samples.getFullPathName();
    const auto wav = out.getFullPathName();
    // Each pair holds arguments and a fragment that standard error must contain.
    const std::pair<juce::StringArray, juce::String> errors[] = {
        { { "render", "--folder", folder, "--groove", "Polka", "--out", wav }, "no groove named \"Polka\"" },
        { { "render", "--folder", folder, "--groove", "House", "--bpm", "241", "--out", wav }, "--bpm must be a whole number of beats per minute, 40 to 240" },
        { { "render", "--folder", folder, "--groove", "House", "--bars", "0", "--out", wav }, "--bars must be" },
        { { "render", "--folder", folder, "--groove", "House", "--midi", midi.getFullPathName(), "--out", wav }, "render needs --midi or --groove, one of them" },
        { { "render", "--folder", folder, "--out", wav }, "render needs --midi or --groove" },
        { { "render", "--list-grooves", "--folder", folder }, "--list-grooves takes no other option" },
    };

    for (const auto& [arguments, message] : errors)
    {
        const auto failed = run (arguments);
        // Each case must exit nonzero with its message; standard output is not checked here.
        EXPECT_NE (failed.exitStatus, 0) << arguments.joinIntoString (" ");
        EXPECT_TRUE (failed.err.contains (message)) << arguments.joinIntoString (" ") << ": " << failed.err;
    }
}

#include "EditorTestSupport.h"

#include <algorithm>
#include <map>
#include <thread>

using EditorTest::EditorFixture;

namespace
{
constexpr int numPads = PluginEditor::numPads;
constexpr double hostRate = 44100.0;
// 600 kB of 16-bit mono: one such file is already large work for the window.
constexpr int largeFileFrames = 300000;

/** Waits, bounded, until no pad of the processor is loading. */
bool waitUntilLoaded (const ValtorineAudioProcessor& processor)
{
    for (int i = 0; i < 1000 && processor.padsLoading() != 0; ++i)
        juce::Thread::sleep (10);

    return processor.padsLoading() == 0;
}

/** Large files, each a constant level of its own, so a pad's audio tells which file it plays. */
class BackgroundLoads : public EditorFixture
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (hostRate, 512);
        processor.seedRandomPicks (3);
        folder = temp.getChild ("Loops");

        for (int i = 0; i < 16; ++i)
        {
            const auto level = 0.02f * static_cast<float> (i + 1);
            const auto file = folder.getChildFile ("Loop " + juce::String (i).paddedLeft ('0', 2) + ".wav");
            ASSERT_TRUE (TestAudioFiles::write (file, 1, largeFileFrames, hostRate, TestAudioFiles::constant (level)));
            levelOfFile[file.getFileNameWithoutExtension()] = level;
        }

        processor.setSampleFolder (folder);
        openEditor();
    }

    /** The level the pad plays, as the audio thread sees it. */
    float playedLevel (int pad) const { return processor.padBuffers[pad].getSample (0, 1000); }

    /** The level of the file the pad names. */
    float namedLevel (int pad) const { return levelOfFile.at (processor.padSampleNames[pad]); }

    /** Ticks the window until it shows the pads' loads as they are: a tick that finds a loader
        worker holding the pads' lock for a moment leaves it to the next. */
    void tickUntilShown()
    {
        for (int i = 0; i < 200; ++i)
        {
            tick();

            if (std::none_of (std::begin (editor->pads), std::end (editor->pads), [] (const auto& pad) { return pad->isLoading(); }))
                return;

            juce::Thread::sleep (5);
        }
    }

    juce::StringArray padPaths() const { return { processor.padSamplePaths, numPads }; }

    juce::File folder;
    std::map<juce::String, float> levelOfFile;
};

TEST_F (BackgroundLoads, LargeRandomizeReturnsAtOnceTheOldSamplesPlayAndTheNewestRollWins)
{
    for (int pad = 0; pad < numPads; ++pad)
        ASSERT_NEAR (playedLevel (pad), namedLevel (pad), 1.0e-4f) << "loaded within the processor's own call";

    const auto before = padPaths();
    juce::StringArray firstRoll;

    {
        // Finished decodes wait for the pads' lock, so nothing can be installed meanwhile: had
        // Randomize loaded within the click, this thread (which holds the lock) would have.
        const juce::ScopedLock holdInstalls (processor.padStateLock);
        float levelsBefore[numPads];

        for (int pad = 0; pad < numPads; ++pad)
            levelsBefore[pad] = playedLevel (pad);

        editor->randomizeButton.onClick();
        firstRoll = padPaths();
        EXPECT_NE (firstRoll, before);
        EXPECT_EQ (processor.padsLoading(), (1u << numPads) - 1);

        tick();

        for (int pad = 0; pad < numPads; ++pad)
        {
            EXPECT_EQ (playedLevel (pad), levelsBefore[pad]) << "pad " << pad << " plays its old sample meanwhile";
            EXPECT_TRUE (editor->pads[pad]->isLoading());
            EXPECT_EQ (editor->pads[pad]->sampleName, processor.padSampleNames[pad]);
        }

        // A second click before the first roll arrived: its files are the ones that end up playing.
        editor->randomizeButton.onClick();
    }

    const auto secondRoll = padPaths();
    EXPECT_NE (secondRoll, firstRoll);

    // A save made while the pads load already names their new files.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    ASSERT_TRUE (waitUntilLoaded (processor));
    tickUntilShown();
    EXPECT_EQ (padPaths(), secondRoll);

    for (int pad = 0; pad < numPads; ++pad)
    {
        EXPECT_NEAR (playedLevel (pad), namedLevel (pad), 1.0e-4f) << "pad " << pad;
        EXPECT_FALSE (editor->pads[pad]->isLoading());
    }

    ValtorineAudioProcessor restored;
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (juce::StringArray (restored.padSamplePaths, numPads), secondRoll);
}

TEST_F (BackgroundLoads, UndoAndAHostRestoreTakeOverFromLoadsStillRunning)
{
    const auto before = padPaths();
    juce::MemoryBlock beforeState;
    processor.getStateInformation (beforeState);

    // Undo: the pads go back to what they play, without loading anything again.
    {
        const juce::ScopedLock holdInstalls (processor.padStateLock);
        editor->randomizeButton.onClick();
        ASSERT_NE (processor.padsLoading(), 0u);
        editor->undoButton.onClick();
        EXPECT_EQ (processor.padsLoading(), 0u);
        EXPECT_EQ (padPaths(), before);
    }

    // The host's restore, on its own thread while the window's loads run: its pads are loaded
    // when the call returns, and the window's loads never land on top of them.
    {
        const juce::ScopedLock holdInstalls (processor.padStateLock);
        editor->randomizeButton.onClick();
        ASSERT_NE (processor.padsLoading(), 0u);
    }

    std::thread hostThread ([&] { processor.setStateInformation (beforeState.getData(), static_cast<int> (beforeState.getSize())); });
    hostThread.join();
    EXPECT_EQ (padPaths(), before);

    ASSERT_TRUE (waitUntilLoaded (processor));
    juce::Thread::sleep (50);
    EXPECT_EQ (padPaths(), before);

    for (int pad = 0; pad < numPads; ++pad)
        EXPECT_NEAR (playedLevel (pad), namedLevel (pad), 1.0e-4f) << "pad " << pad;
}

TEST_F (BackgroundLoads, UndoAndRedoOfLargeFilesLoadInTheBackgroundAndAFileGoneBadIsMarkedMissing)
{
    const auto before = padPaths();
    editor->randomizeButton.onClick();
    ASSERT_TRUE (waitUntilLoaded (processor));
    const auto rolled = padPaths();

    {
        const juce::ScopedLock holdInstalls (processor.padStateLock);
        float rolledLevels[numPads];

        for (int pad = 0; pad < numPads; ++pad)
            rolledLevels[pad] = playedLevel (pad);

        editor->undoButton.onClick();
        EXPECT_EQ (padPaths(), before);
        EXPECT_NE (processor.padsLoading(), 0u);

        for (int pad = 0; pad < numPads; ++pad)
            EXPECT_EQ (playedLevel (pad), rolledLevels[pad]) << "pad " << pad << " plays the roll until undo's file is ready";
    }

    ASSERT_TRUE (waitUntilLoaded (processor));

    for (int pad = 0; pad < numPads; ++pad)
        EXPECT_NEAR (playedLevel (pad), namedLevel (pad), 1.0e-4f) << "pad " << pad;

    // A pad the roll moved to a file no pad held before; that file stops being audio.
    int spoiled = 0;

    while (spoiled < numPads && before.contains (rolled[spoiled]))
        ++spoiled;

    ASSERT_LT (spoiled, numPads);
    ASSERT_TRUE (juce::File (rolled[spoiled]).replaceWithData (juce::MemoryBlock (600000, true).getData(), 600000));

    editor->redoButton.onClick();
    ASSERT_TRUE (waitUntilLoaded (processor));
    EXPECT_EQ (padPaths(), rolled);

    for (int pad = 0; pad < numPads; ++pad)
    {
        if (pad == spoiled)
            continue;

        EXPECT_FALSE (processor.padSampleMissing[pad]);
        EXPECT_NEAR (playedLevel (pad), namedLevel (pad), 1.0e-4f) << "pad " << pad;
    }

    // Silent under the file's name, as a redo that cannot load a file leaves a pad.
    EXPECT_TRUE (processor.padSampleMissing[spoiled]);
    EXPECT_EQ (processor.padLengths[spoiled], 0);
    EXPECT_EQ (processor.padSampleNames[spoiled], juce::File (rolled[spoiled]).getFileNameWithoutExtension());
}

TEST_F (BackgroundLoads, AFailedLoadShowsThePadAsBeforeAndSaysWhy)
{
    for (int pad = 1; pad < numPads; ++pad)
        processor.setPadLocked (pad, true);

    // The folder's only file is bytes that are not audio, named as a sample: large enough to
    // load in the background, or small enough to load within the click.
    for (const auto bytes : { 600000, 2000 })
    {
        SCOPED_TRACE (bytes);
        const auto folderName = "Broken " + juce::String (bytes);
        auto broken = temp.getChild (folderName + "/Loop 99.wav");
        broken.getParentDirectory().createDirectory();
        ASSERT_TRUE (broken.replaceWithData (juce::MemoryBlock (static_cast<size_t> (bytes), true).getData(), static_cast<size_t> (bytes)));

        processor.sampleFolder = broken.getParentDirectory();
        processor.scanSampleFolder();
        editor->sampleCountLabel.setVisible (false);

        tick();
        const auto name = processor.padSampleNames[0];
        const auto level = playedLevel (0);

        editor->randomizeButton.onClick();
        ASSERT_TRUE (waitUntilLoaded (processor));
        tickUntilShown();

        EXPECT_EQ (processor.padSampleNames[0], name);
        EXPECT_EQ (editor->pads[0]->sampleName, name);
        EXPECT_FALSE (processor.padSampleMissing[0]);
        EXPECT_EQ (playedLevel (0), level);
        EXPECT_TRUE (editor->sampleCountLabel.isVisible());
        EXPECT_EQ (editor->sampleCountLabel.getText(), "Could not load \"Loop 99.wav\": unreadable, or too long for a pad");
    }
}

TEST_F (BackgroundLoads, ALargePadsNewTuneIsBuiltInTheBackgroundAndUndoOrAFailureTakesItBack)
{
    const auto name = processor.padSampleNames[0];
    const auto untunedLength = processor.padLengths[0];
    PadMix octaveUp, fifthUp;
    octaveUp.tuneSemitones = 12;
    fifthUp.tuneSemitones = 7;

    {
        const juce::ScopedLock holdInstalls (processor.padStateLock);
        editor->mixChanges.change (0, octaveUp);
        EXPECT_EQ (processor.padMixes[0], octaveUp);
        EXPECT_EQ (processor.padsLoading(), 1u);
        EXPECT_EQ (processor.padLengths[0], untunedLength) << "plays its audio as it was meanwhile";
        tick();
        EXPECT_TRUE (editor->pads[0]->isLoading());
    }

    ASSERT_TRUE (waitUntilLoaded (processor));
    EXPECT_NEAR (processor.padLengths[0], untunedLength / 2, 2);
    EXPECT_NEAR (playedLevel (0), namedLevel (0), 1.0e-3f);
    EXPECT_EQ (processor.padSampleNames[0], name);

    // Undo before the rebuild arrives: the pad plays on as it is, and its mix says so.
    const auto octaveLength = processor.padLengths[0];

    {
        const juce::ScopedLock holdInstalls (processor.padStateLock);
        editor->mixChanges.change (0, fifthUp);
        ASSERT_EQ (processor.padsLoading(), 1u);
        editor->undoButton.onClick();
        EXPECT_EQ (processor.padsLoading(), 0u);
        EXPECT_EQ (processor.padMixes[0], octaveUp);
        EXPECT_EQ (processor.padLengths[0], octaveLength);
    }

    // The file stopped being audio: the rebuild fails, the tune goes back to what plays.
    ASSERT_TRUE (juce::File (processor.padSamplePaths[0]).replaceWithData (juce::MemoryBlock (600000, true).getData(), 600000));
    editor->mixChanges.change (0, fifthUp);
    ASSERT_TRUE (waitUntilLoaded (processor));
    tickUntilShown();

    EXPECT_EQ (processor.padMixes[0], octaveUp);
    EXPECT_EQ (processor.padLengths[0], octaveLength);
    EXPECT_EQ (processor.padSampleNames[0], name);
    EXPECT_FALSE (processor.padSampleMissing[0]);
    EXPECT_EQ (editor->sampleCountLabel.getText(), "Could not load \"" + name + ".wav\": unreadable, or too long for a pad");
}

TEST (BackgroundLoadRule, ASmallPadsNewTuneIsBuiltWithinTheCall)
{
    TemporaryFolder temp;
    const auto hit = temp.getChild ("Hit.wav");
    ASSERT_TRUE (TestAudioFiles::write (hit, 1, BackgroundPadLoader::largeReshapeFrames / 2, hostRate, TestAudioFiles::constant (0.5f)));

    ValtorineAudioProcessor processor;
    processor.prepareToPlay (hostRate, 512);
    ASSERT_TRUE (processor.loadSampleFromFile (0, hit));
    const ValtorineAudioProcessor::BackgroundLoads fromTheWindow (processor);
    PadMix octaveUp;
    octaveUp.tuneSemitones = 12;

    ASSERT_TRUE (processor.setPadMix (0, octaveUp));
    EXPECT_EQ (processor.padsLoading(), 0u);
    EXPECT_NEAR (processor.padLengths[0], BackgroundPadLoader::largeReshapeFrames / 4, 2);
}

TEST_F (BackgroundLoads, AnOfflineBlockWaitsForPadsStillLoadingAndARealtimeOneNever)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer everyPad;

    for (int pad = 0; pad < numPads; ++pad)
        everyPad.addEvent (juce::MidiMessage::noteOn (1, 60 + pad, static_cast<juce::uint8> (127)), 0);

    // In real time: no load can end while this thread holds the pads, and the block returns anyway.
    {
        const juce::ScopedLock holdInstalls (processor.padStateLock);
        editor->randomizeButton.onClick();
        processor.processBlock (buffer, everyPad);
        EXPECT_NE (processor.padsLoading(), 0u);
    }

    ASSERT_TRUE (waitUntilLoaded (processor));

    // Offline, on a thread holding the callback lock as the plug-in clients do: the block right
    // after a click already plays every pad's new file.
    editor->randomizeButton.onClick();
    ASSERT_NE (processor.padsLoading(), 0u);
    const auto rolled = padPaths();
    processor.setNonRealtime (true);

    std::thread audioThread ([&]
    {
        const juce::ScopedLock renderLock (processor.getCallbackLock());
        processor.processBlock (buffer, everyPad);
    });
    audioThread.join();

    EXPECT_EQ (processor.padsLoading(), 0u);
    EXPECT_EQ (padPaths(), rolled);
    float sum = 0.0f;

    for (int pad = 0; pad < numPads; ++pad)
    {
        EXPECT_NEAR (playedLevel (pad), namedLevel (pad), 1.0e-4f) << "pad " << pad;
        sum += playedLevel (pad);
    }

    EXPECT_NEAR (buffer.getSample (0, 100), std::tanh (0.7f * sum), 1.0e-4f);
}

TEST_F (BackgroundLoads, ClosingTheWindowAndDeletingTheProcessorMidLoadAreClean)
{
    auto other = std::make_unique<ValtorineAudioProcessor>();
    other->prepareToPlay (hostRate, 512);
    other->setSampleFolder (folder);
    auto otherEditor = std::make_unique<PluginEditor> (*other);

    otherEditor->randomizeButton.onClick();
    editor->randomizeButton.onClick();

    ASSERT_NE (other->padsLoading(), 0u) << "twelve 600 kB decodes cannot have ended yet";
    otherEditor.reset();
    other.reset();

    // The window closes mid-load; the loads finish into the processor alone.
    editor.reset();
    ASSERT_TRUE (waitUntilLoaded (processor));

    for (int pad = 0; pad < numPads; ++pad)
        EXPECT_NEAR (playedLevel (pad), namedLevel (pad), 1.0e-4f) << "pad " << pad;
}

TEST_F (BackgroundLoads, AFolderTooLargeToListWithinTheClickIsScannedInTheBackground)
{
    // More entries than a click may read: empty notes beside a few small hits.
    auto huge = temp.getChild ("Huge");
    huge.createDirectory();

    for (int i = 0; i < 21000; ++i)
        ASSERT_TRUE (huge.getChildFile ("note " + juce::String (i) + ".txt").create());

    EditorTest::writeSamples (huge, EditorTest::numberedSampleNames (14));
    juce::StringArray namesBefore { processor.padSampleNames, numPads };

    {
        // The scan's end waits for the pads' lock.
        const juce::ScopedLock holdScanEnd (processor.padStateLock);
        editor->filesDropped ({ huge.getFullPathName() }, 0, 0);

        ASSERT_TRUE (processor.folderScanProgress().has_value());
        EXPECT_TRUE (processor.sampleFiles.isEmpty());
        EXPECT_EQ (processor.sampleFolder, huge);
        EXPECT_EQ (juce::StringArray (processor.padSampleNames, numPads), namesBefore) << "the pads play on meanwhile";
        EXPECT_TRUE (editor->sampleCountLabel.getText().startsWith ("Scanning ")) << editor->sampleCountLabel.getText();
    }

    for (int i = 0; i < 1000 && processor.folderScanProgress().has_value(); ++i)
        juce::Thread::sleep (10);

    ASSERT_FALSE (processor.folderScanProgress().has_value());
    ASSERT_TRUE (waitUntilLoaded (processor));

    // A tick that meets the scan's thread holding the pads leaves it to the next.
    for (int i = 0; i < 200 && editor->sampleCountLabel.getText().startsWith ("Scanning"); ++i)
    {
        tick();
        juce::Thread::sleep (5);
    }

    EXPECT_EQ (processor.sampleFiles.size(), 14);
    EXPECT_EQ (editor->sampleCountLabel.getText(), "14 samples loaded");

    for (int pad = 0; pad < numPads; ++pad)
    {
        EXPECT_TRUE (processor.padSamplePaths[pad].startsWith (huge.getFullPathName())) << pad;
        EXPECT_GT (processor.padLengths[pad], 0) << pad;
        EXPECT_EQ (editor->pads[pad]->sampleName, processor.padSampleNames[pad]);
    }

    // Rescan from the pad menu lists the folder in the background too, and re-rolls nothing.
    EditorTest::writeSamples (huge, { "Extra.wav" });
    const juce::StringArray rolled { processor.padSamplePaths, numPads };

    {
        const juce::ScopedLock holdScanEnd (processor.padStateLock);
        editor->padMenu.callbacks.rescanChosen();
        EXPECT_TRUE (processor.folderScanProgress().has_value());
    }

    for (int i = 0; i < 1000 && processor.folderScanProgress().has_value(); ++i)
        juce::Thread::sleep (10);

    EXPECT_EQ (processor.sampleFiles.size(), 15);
    EXPECT_EQ (juce::StringArray (processor.padSamplePaths, numPads), rolled);
}

TEST (BackgroundLoadRule, WorkIsLargeBySizeWithCompressedFilesCountingMore)
{
    TemporaryFolder temp;
    const auto limit = BackgroundPadLoader::largeWorkBytes;

    auto fileOf = [&] (const juce::String& name, juce::int64 bytes)
    {
        auto file = temp.getChild (name);
        juce::MemoryBlock data (static_cast<size_t> (bytes), true);
        EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        return file;
    };

    const struct
    {
        juce::Array<juce::File> files;
        bool large;
    } cases[] = {
        { {}, false },
        { { fileOf ("a.wav", limit) }, false },
        { { fileOf ("b.wav", limit + 1) }, true },
        { { fileOf ("c.wav", limit / 2), fileOf ("d.aiff", limit / 2 + 1) }, true },
        { { fileOf ("e.flac", limit / 8) }, false },
        { { fileOf ("f.flac", limit / 8 + 1) }, true },
        { { fileOf ("g.mp3", limit / 4) }, true },
        { { temp.getChild ("gone.wav") }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BackgroundPadLoader::isLargeWork (c.files), c.large) << c.files.getFirst().getFileName();
}
} // namespace

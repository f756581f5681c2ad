#pragma once

#include "kit/KitApplyPolicy.h"
#include "kit/KitModel.h"
#include "kit/PadUndoSteps.h"
#include "kit/RollHistory.h"
#include "library/LibraryAnalyser.h"
#include "library/SampleCatalogue.h"
#include "library/UserSettings.h"
#include "pads/BackgroundLoadScope.h"
#include "pads/PadRateChange.h"
#include "pads/PadSlots.h"
#include "picking/SampleFolderListing.h"
#include "picking/CategoryCorrections.h"
#include "picking/NeverPickList.h"
#include "picking/PadPicks.h"
#include "values/GrooveSettings.h"
#include "values/PadRoles.h"
#include "grooves/GrooveKitWatch.h"
#include "grooves/GroovePlayer.h"
#include "playing/PadEngine.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

/** Norvik's audio processor: twelve pads, each playing one sample file picked at random from a
    folder of drum samples, among the files of the pad's role when it has one. MIDI note n
    plays pad n % 12 at gain velocity / 127; in GM kit mode notes follow the General MIDI drum
    map instead, and closed and pedal hi-hats cut the open one. */
class ValtorineAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numPads = 12;

    ValtorineAudioProcessor();
    ~ValtorineAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Makes folder the sample folder, rescans it and re-rolls every unlocked pad. */
    void setSampleFolder (const juce::File& folder);
    /** Rebuilds sampleFiles from sampleFolder and has the library analyse them in the background. */
    void scanSampleFolder();
    /** Loads a random file of sampleFiles into the pad, preferring files no other pad holds.
        A pad with a role picks among the catalogue's files of that category, those the names
        decided first while one of them is free; while there are none (none in the folder, or
        not analysed yet) it picks from every file and padRoleFellBack says so. Ignores the
        pad's lock: callers that re-roll skip locked pads themselves. */
    void loadRandomSample (int padIndex);
    /** Makes every later random pick a function of seed and the set of files, whatever order
        the file system lists them in. Unseeded picks use a time-seeded generator. */
    void seedRandomPicks (juce::int64 seed);
    /** Re-rolls every unlocked pad: each picks as loadRandomSample does, then all load in
        parallel. Randomize. */
    void rerollUnlockedPads();
    /** Re-rolls the unlocked pads whose file is known to be of another category than their role
        (padPicks.padsOutsideTheirRoles), as turning GM kit mode on asks; gives the locked pads
        left outside their roles, one bit each. */
    std::uint32_t rollPadsIntoTheirRoles();
    /** The pads with a role whose file is known to be of another category, one bit each. */
    std::uint32_t padsOutsideTheirRoles();
    /** The pack the last roll above 0 % Together drew, and the pads it filled from elsewhere. */
    KitRollPlanner::RollPack lastRollPack();
    /** Decodes the whole file into the pad, converted to the host's rate. A file that cannot be
        decoded leaves the pad as it was and gives false. */
    bool loadSampleFromFile (int padIndex, const juce::File& file);

    /** With relinking on (a user setting), loads into the pad the one file under the sample
        folder named as the vanished missingPath (and of knownSize bytes, unless -1), and gives
        true; otherwise changes nothing. Under padStateLock. */
    bool relinkSample (int padIndex, const juce::String& missingPath, juce::int64 knownSize = -1);

    /** Locks or unlocks the pad, under padStateLock. */
    void setPadLocked (int padIndex, bool shouldBeLocked);

    /** On: the pads take the General MIDI kit's roles and notes follow the General MIDI drum
        map, with the hi-hat choke. Off: every pad's role becomes any and note n plays pad
        n % 12. Neither re-rolls a pad. */
    void setGmKitMode (bool shouldBeOn);
    bool isGmKitMode() const noexcept;
    /** Gives one pad a role, in either mode; under padStateLock. */
    void setPadRole (int padIndex, PadRole role);

    /** Moves the pad to the nearest-sounding file of its role (any file for any), passing over
        files other pads hold, never-picked files and the pad's last few files. False when the
        current file's sound is unknown or nothing qualifies. */
    bool loadSimilarSample (int padIndex);
    /** Leaves the pad's file out of every later pick, in every instance, and re-rolls the pad
        (which keeps its file only when the folder has nothing else). */
    void neverPickPadSample (int padIndex);
    void clearNeverPickList();
    /** Records that the pad's file is of this category; the user's word wins over the library's. */
    void correctPadCategory (int padIndex, DrumCategory category);
    /** The file's category: the user's correction, else the library's once it knows. */
    std::optional<DrumCategory> categoryOf (const juce::String& path);

    /** A click on the pad in the window: at once the same start as a note-on of velocity 127
        (position 0, gain 1.0, one more trigger, in that order), so the window can flash it; from
        the next block the rest of a note's start follows on the audio thread (the hi-hat
        choke). Message thread. */
    void auditionPad (int padIndex);

    /** Runs action as one step of rollHistory: if it changed the pads, the pads as they were
        before become the step Undo goes back to, and Redo's steps end. A call made inside
        another's action belongs to the outer step. Message thread. */
    void recordPadsStep (const std::function<void()>& action);
    /** Gives the pad mix settings, under padStateLock. Level, pan, velocity amount, choke
        group, mute and solo reach the audio thread at once; a new tune, length or reverse
        rebuilds the pad's audio from its decoded original. False, with the settings as they
        were, when the rebuilt audio would not fit a pad. */
    bool setPadMix (int padIndex, const PadMix& mix);
    /** How much a roll keeps to one pack, 0 to 100 % (KitRollPlanner); under padStateLock.
        Re-rolls nothing. */
    void setTogether (int percent);
    int getTogether() const;
    /** Turns level matching on or off, under padStateLock: each pad's trim was measured when
        its sample loaded. */
    void setMatchLevels (bool shouldMatch);
    /** The pad's level as a gain: its audio's highest sample over the last 1/30 s it played,
        at the gains it plays at. Read by the window's meters from the audio and the pad's
        position, so metering costs the audio thread nothing. Under padStateLock. */
    float takePadPeak (int padIndex);
    /** The mix's highest level before the soft clip since the last call, as a gain. */
    float takeOutputPeak();

    /** Play and Stop of the built-in grooves (GrooveLibrary): from the next block the groove
        plays the pads through the notes' own path, following the host's transport while it
        runs, never in an offline render. Never saved: a groove sounds only after Play in this
        session. Message thread. */
    void setGroovePlaying (bool shouldPlay);
    bool isGroovePlaying() const noexcept;
    /** Chooses the groove by its place in GrooveLibrary::all(); its tempo becomes the groove's
        own. Message thread; takes padStateLock. */
    void setGroove (int grooveIndex);
    int getGroove() const;
    /** The groove's tempo while no host transport runs, GrooveSettings::minBpm to maxBpm. */
    void setGrooveTempo (int bpm);
    int getGrooveTempo() const;
    /** Bars between the rolls Randomize makes at a bar line while the groove plays: 0 (off),
        1, 2 or 4. */
    void setRollEveryBars (int bars);
    int getRollEveryBars() const;
    /** The groove's settings as states and kits keep them. Takes padStateLock. */
    GrooveSettings grooveSettings() const;
    /** Works out again which pad plays each of the groove's drums, from the pads' files, their
        categories and roles as they are now (GroovePadChoice), and gives the choice. Message
        thread; takes padStateLock. */
    GroovePadChoice::PadsByRole chooseGroovePads();
    /** What the groove's watch does a few times a second while it plays, under padStateLock if
        free at once: the pads follow the kit, and with Roll every on, the roll due at the next
        bar line is made in the bar before it, as Randomize does (locks, Together, roles; one
        undo step each), its pads' audio held back to swap in on the bar line's frame. A pad
        still loading then keeps playing its previous sample until its load ends. Message
        thread. */
    void followGroove();
    /** How many rolls Roll every has made, so a window notices them. Any thread. */
    int grooveRollCount() const noexcept { return grooveRolls.load(); }

    /** A BackgroundLoadScope for this processor's loads. */
    struct BackgroundLoads : private BackgroundLoadScope
    {
        explicit BackgroundLoads (const ValtorineAudioProcessor& owner) : BackgroundLoadScope (&owner) {}
    };

    /** The files found so far while a folder too large to list within a click from the window
        is listed in the background; nothing when no such scan runs. Meanwhile sampleFiles is
        empty and the pads play what they had; when the scan ends, the unlocked pads re-roll.
        Under padStateLock. */
    std::optional<int> folderScanProgress() const;

    /** The pads whose new sample is still on its way, one bit each. */
    std::uint32_t padsLoading() const;
    /** True while prepareToPlay converts the pads for a new rate, without the pads' lock. */
    bool isConvertingForNewRate() const noexcept { return padRateChange.isConverting(); }
    /** The names of the files that failed to load since the last call, in the background or
        within an action of the window. */
    juce::StringArray takeLoadFailures();

    /** Takes the pads back to before the latest step of rollHistory, keeping the present pads
        for redo; false when there is no step. Under padStateLock. */
    bool undoPadsStep();
    /** Takes the pads forward to the latest undone step, keeping the present pads for undo;
        false when there is none. Under padStateLock. */
    bool redoPadsStep();
    /** Whether undoPadsStep or redoPadsStep has a step to take. Message thread; takes padStateLock. */
    bool canUndo() const;
    bool canRedo() const;

    /** How far the library's analysis of sampleFiles has come. Any thread. */
    LibraryAnalyser::Progress analysisProgress() const;
    /** Why the library analyses without its index, or empty. Any thread. */
    juce::String sampleIndexProblem() const;
    /** The user's Relink missing samples setting, shared by every instance. Message thread;
        takes padStateLock. */
    bool relinksMissingSamples();
    /** Records the setting and saves it; false when it could not be saved (it still holds in
        this instance). Message thread; takes padStateLock. */
    bool setRelinksMissingSamples (bool shouldRelink);
    /** Whether the never-pick list is empty. Message thread; takes padStateLock. */
    bool isNeverPickListEmpty();

    /** The pads' samples, names, locks, roles, missing marks, the folder, its flag and the
        mode, under padStateLock. */
    KitModel capturePads() const;
    /** Makes the pads what the snapshot holds, under padStateLock: applyKit with the undo
        policy. A changed folder is rescanned without re-rolling a pad; only pads whose file
        differs from the snapshot's (or is missing) load it again; a file that cannot be loaded
        any more leaves its pad silent and marked missing under the snapshot's name and path. */
    void restorePads (const KitModel& snapshot);
    /** The one way pads are set from a kit, whatever its source (the host's state, a kit file,
        undo), under padStateLock: first the mode and roles, then the folder, then the listed
        pads' samples and locks, each step by the source's policy. */
    KitApplied applyKit (const KitModel& kit, const KitApplyPolicy& policy);

    // Thread contract. The pad data below, the file list, the undo history and what padSlots
    // keeps of each pad are touched only under padStateLock: on the message thread, on the
    // host's thread (prepareToPlay, setStateInformation), on a loader worker installing a
    // finished background load and on the folder scan's thread handing its list over. Workers
    // decode from copies, and a rate change converts from views padSlots keeps alive, without it.
    // The audio thread never waits for it: padBuffers and padLengths are only replaced by
    // swapping a finished buffer in under getCallbackLock(), which the plug-in clients hold
    // around processBlock; only an offline block tries padStateLock, to install the loads it
    // waits for. padPositions, padGains and padTriggerCounts are atomics the audio thread also
    // writes; the routing, the choke and the mix gains reach the engine as atomics. Decoding,
    // converting, allocating and freeing happen outside the callback lock.
    juce::CriticalSection padStateLock;
    bool padLocked[numPads] {};
    juce::String padSampleNames[numPads];
    juce::String padSamplePaths[numPads];
    /** The restored state named a file that could not be loaded: the pad is silent and keeps
        the stored name and path, so a later save keeps the reference. */
    bool padSampleMissing[numPads] {};
    /** What each pad picks from; all any unless set or in GM kit mode. */
    PadRole padRoles[numPads];
    /** The pad's last pick found no file of its role and took one from the whole folder. */
    bool padRoleFellBack[numPads] {};
    /** Each pad's mix settings: they belong to the pad and stay when its sample changes. */
    PadMix padMixes[numPads];
    /** The trim in dB that brings each pad's sample to its role's level, measured once when
        the sample loaded, so that two renders of one project match; 0 when unknown. */
    float padLevelTrims[numPads] {};
    bool matchLevels = false;
    juce::File sampleFolder;
    juce::StringArray sampleFiles;
    bool folderLoaded = false;
    /** The steps Undo and Redo take through the pads, kept here so that they outlive every
        window a host closes and opens again. A restored host state clears them: undo must not
        bring back what the host replaced. */
    RollHistory rollHistory;
    /** Counts the states restored, so an open window notices a restore from the host's thread. */
    std::atomic<int> stateRestoreCount { 0 };
    /** How many pads the last restored state relinked to a file of the same name, until a
        window takes the count to show it. */
    std::atomic<int> samplesRelinkedAtRestore { 0 };
    juce::AudioFormatManager formatManager;
    juce::AudioBuffer<float> padBuffers[numPads];
    int padLengths[numPads] {};
    std::atomic<int> padPositions[numPads];
    std::atomic<float> padGains[numPads];
    std::atomic<int> padTriggerCounts[numPads];

    /** What the library knows of sampleFiles, filled in the background by libraryAnalyser
        (declared after it, so the analysis stops before the catalogue goes). */
    SampleCatalogue sampleCatalogue;
    LibraryAnalyser libraryAnalyser { sampleCatalogue };

    /** The user's own lists, shared with every instance through files beside the kits; used
        under padStateLock. */
    NeverPickList neverPickList;
    CategoryCorrections categoryCorrections;
    UserSettings userSettings;

private:
    /** The processor's side of applying a kit (KitTarget), forwarding to its own steps. */
    class KitSteps;

    /** padSlots.loadPads, in the background where this thread is in a BackgroundLoads. */
    std::uint32_t loadPads (const std::vector<PadSlots::PadLoad>& loads);
    /** Gives up the background loads and the folder scan still running, each pad showing again
        the sample it plays. */
    void revertBackgroundLoads();

    /** Re-rolls the pads given, one bit each, as padPicks plans them; all load at once. */
    void rerollPads (std::uint32_t pads);
    /** setSampleFolder, leaving sparedPads as they are. */
    void setSampleFolderSparing (const juce::File& folder, std::uint32_t sparedPads);
    /** The background scan ended: its thread is no window's, so the roll's files load in the
        background whatever their size. */
    void rerollAfterScan (std::uint32_t pads);
    /** Makes files the folder's list, for the picks and the library. */
    void useFolderList (juce::StringArray&& files);
    /** Whether the thread at hand is in a BackgroundLoads of this processor. */
    bool mayWorkInBackground() const { return BackgroundLoadScope::covers (this); }
    /** Hands the pads' mix settings (and the trims while levels are matched) to the engine. */
    void publishMix();
    /** Makes settings the groove's, under padStateLock, and hands them to the player. */
    void takeGrooveSettings (const GrooveSettings& settings);
    /** What the groove plays in this block, into grooveHits; none offline or stopped. barFrame:
        where the bar line of a roll falls in the block, or -1. */
    int grooveHitsFor (int numFrames, int& barFrame);
    /** Drops a roll waiting for its bar line; the pads it loaded are heard at once. Under
        padStateLock. */
    void cancelBarRoll();

    static BusesProperties busesFor (WrapperType format);

    PadPicks padPicks { sampleCatalogue, categoryCorrections, neverPickList,
                        { padRoles, padSamplePaths, padLocked, padRoleFellBack, sampleFiles, sampleFolder } };
    PadUndoSteps undoSteps { padStateLock, rollHistory,
                             { [this] { return capturePads(); }, [this] (const KitModel& kit) { restorePads (kit); } } };
    /** Plays the pads from the buffers and atomics above; its routing is published whenever
        the mode or the roles change. */
    PadEngine padEngine { { padBuffers, padLengths, padPositions, padGains, padTriggerCounts } };

    /** Each pad's audio: originals, loads in the background, installs. Its background loads
        stop, waiting for a decode they run, before anything they install into goes; the
        destructor stops them first of all. */
    PadSlots padSlots { { padStateLock, getCallbackLock(), padBuffers, padLengths, padPositions, padSampleNames,
                          padSamplePaths, padSampleMissing, padMixes, padLevelTrims, padRoles, formatManager },
                        { [this] { publishMix(); }, [this] (const juce::String& path) { return categoryOf (path); } } };
    std::unique_ptr<KitSteps> kitSteps;

    /** The groove's settings, under padStateLock; the player has its own copy in atomics. */
    GrooveSettings groove;
    GroovePlayer groovePlayer;
    /** The block's groove hits: room made once, so the audio thread never allocates. */
    std::array<PadHit, GroovePlayer::maxHitsPerBlock> grooveHits {};
    /** While the groove plays: its pads follow the kit. Never waits for the pads' lock. */
    /** The bar the last roll at a bar line was made for, so one bar gets one roll. */
    std::int64_t rolledForBar = -1;
    std::atomic<int> grooveRolls { 0 };
    GrooveKitWatch grooveKitWatch { [this] { followGroove(); } };
    /** Converts the pads at a change of rate. */
    PadRateChange padRateChange { padStateLock, padSlots, padEngine };
    /** The folder's list of files, from within the call or a background scan. */
    SampleFolderListing folderListing { padStateLock, sampleFolder,
                                        [this] (juce::StringArray&& files) { useFolderList (std::move (files)); },
                                        [this] (std::uint32_t pads) { rerollAfterScan (pads); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValtorineAudioProcessor)
};

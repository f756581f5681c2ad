#pragma once

#include "loading/BackgroundPadLoader.h"
#include "loading/SampleLoader.h"
#include "threading/HostLevelWriter.h"

#include <functional>
#include "values/PadMix.h"

#include <cstdint>
#include <optional>

/** Takes pad loads that run in the background from their start to the pad. A
    pad shows its new file's name and path at once and plays its earlier audio until the new
    audio is installed; offline, a block waiting for it installs it itself. A load that fails
    shows the pad as before (or silent and marked missing) and is reported; one that anything
    else overtakes is dropped. Works on the pads' names, paths, missing marks and mixes through
    references, under the pads' lock, and gives the pads their audio through the steps of the
    pads' owner (PadAudio), so that it knows nothing of who owns them. */
class BackgroundPadLoads
{
public:
    /** What a pad shows when its load fails: what it showed before (a roll), or silence under
        the new file's name, marked missing (a kit or an undo step, which name files the pad
        must not seem to play). */
    enum class OnFailure
    {
        showBefore,
        markMissing
    };

    static constexpr int numPads = 12;

    /** What a pad shows, which a load changes at once and a failure changes back. */
    struct ShownPads
    {
        juce::CriticalSection& lock;
        /** Held by the plug-in clients around every block: a load is installed under it. */
        const juce::CriticalSection& callbackLock;
        juce::String (&names)[numPads];
        juce::String (&paths)[numPads];
        bool (&missing)[numPads];
        PadMix (&mixes)[numPads];
    };

    /** The pads' owner's steps a load ends with; each called under the pads' lock. */
    struct PadAudio
    {
        /** Makes the prepared file the pad's sample. */
        std::function<void (int pad, const juce::File& file, PreparedSample&& prepared)> takePrepared;
        /** Makes the pad's audio again from its original, for the rate and mix of now. */
        std::function<void (int pad)> remakeForNow;
        /** Makes the pad silent under the name and path it shows. */
        std::function<void (int pad)> silenceAsMissing;
        /** Lets go of a file prepared ahead for the pad: a newer load replaces it. */
        std::function<void (int pad)> forgetPrepared;
        /** The rate the pads' audio is made for; 0 before the host gave one. */
        std::function<double()> rateNow;
    };

    BackgroundPadLoads (PadAudio padAudio, ShownPads shown, SampleLoadPool& pool);

    /** Gives the pad the file's name and path and prepares the file for the mix in the
        background. playingShape: the tune, length and reverse of the audio the pad plays
        meanwhile, when its mix already says otherwise; the pad's mix otherwise. */
    void start (int pad, const juce::File& file, const PadMix& mix, OnFailure onFailure,
                std::optional<PadMix> playingShape = {});
    /** How the pad's load still running, if any, ends when it fails. */
    std::optional<OnFailure> failureOf (int pad) const;
    /** The pad's audio was shaped again while its load runs: shown again as such if the load
        fails. */
    void notePlayingShape (int pad, const PadMix& shape);

    /** The pad's load, if any, will never be installed: something else took the pad. */
    void supersede (int pad);
    /** Gives up every load still running, each pad showing again the sample it plays. */
    void revertAll();
    /** An offline block's wait, bounded by maximumOfflineWaitMs, for the pads still loading;
        on the thread holding the callback lock. */
    void installForOfflineBlock();

    /** The pads whose new sample is still on its way, one bit each. */
    std::uint32_t padsLoading() const { return loader.padsLoading(); }
    /** A file that failed to load within a window's action, reported with the background
        loads' failures; under padStateLock. */
    void reportFailure (const juce::File& file) { failures.add (file.getFileName()); }
    /** The names of the files that failed to load since the last call; under padStateLock. */
    juce::StringArray takeFailures() { return std::exchange (failures, {}); }

    /** Returns once nothing finishes into the pads any more. */
    void shutDown() { loader.shutDown(); }

    /** The longest an offline block waits for pads still loading; a file that takes longer is
        heard from a later block. */
    static constexpr double maximumOfflineWaitMs = 2000.0;

private:
    /** What a pad showed before its load gave it a new file's name or its mix a new shape. */
    struct ShownSample
    {
        juce::String name, path;
        bool missing = false;
        OnFailure onFailure = OnFailure::showBefore;
        /** The tune, length and reverse of the audio the pad plays meanwhile. */
        PadMix shape;
    };

    /** A decoded load waiting for the callback lock to be installed. */
    struct ReadyLoad
    {
        BackgroundPadLoader::Ticket ticket;
        SampleLoadPool::Request request;
        PreparedSample prepared;
    };

    /** A load's result, on a loader worker: handed to installs, and returns once taken. */
    void finish (int pad, BackgroundPadLoader::Ticket ticket, const SampleLoadPool::Request& request,
                 std::optional<PreparedSample>&& prepared);
    /** On installs' thread: installed unless superseded meanwhile. */
    void takeResult (int pad, BackgroundPadLoader::Ticket ticket, const SampleLoadPool::Request& request,
                     std::optional<PreparedSample>&& prepared);
    void showFailure (int pad, const SampleLoadPool::Request& request);
    /** Installs the pad's ready load; under padStateLock and the callback lock. */
    void install (int pad);
    void showAgain (int pad, const ShownSample& shown);

    PadAudio audio;
    ShownPads pads;
    std::optional<ShownSample> shownBefore[numPads];
    std::optional<ReadyLoad> ready[numPads];
    juce::StringArray failures;
    /** Where a finished load takes the pads' state: the window takes that lock too, so it is
        never held by a loader worker, whose low priority a busy machine would make the
        window's wait. Before the loader, whose workers hand their results to it. */
    HostLevelWriter installs { "Norvik installs" };
    /** Last, so that it stops, waiting for a decode it is running, before anything it finishes
        into goes. */
    BackgroundPadLoader loader;

    JUCE_DECLARE_NON_COPYABLE (BackgroundPadLoads)
};

#pragma once

#include "values/PadMix.h"
#include "loading/BackgroundPadLoader.h"

#include <cstdint>
#include <optional>

class ValtorineAudioProcessor;

/** Takes a processor's pad loads that run in the background from their start to the pad. A
    pad shows its new file's name and path at once and plays its earlier audio until the new
    audio is installed; offline, a block waiting for it installs it itself. A load that fails
    shows the pad as before (or silent and marked missing) and is reported; one that anything
    else overtakes is dropped. Reaches into the processor's pad data as its friend, under
    padStateLock, as KitApplier does. */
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

    BackgroundPadLoads (ValtorineAudioProcessor& processor, SampleLoadPool& pool);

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

    /** Returns once nothing finishes into the processor any more. */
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

    static constexpr int maximumPads = BackgroundPadLoader::maximumPads;

    /** A load's result, on a loader worker: installed unless superseded meanwhile. */
    void finish (int pad, BackgroundPadLoader::Ticket ticket, const SampleLoadPool::Request& request,
                 std::optional<PreparedSample>&& prepared);
    void showFailure (int pad, const SampleLoadPool::Request& request);
    /** Installs the pad's ready load; under padStateLock and the callback lock. */
    void install (int pad);
    void showAgain (int pad, const ShownSample& shown);

    ValtorineAudioProcessor& processor;
    std::optional<ShownSample> shownBefore[maximumPads];
    std::optional<ReadyLoad> ready[maximumPads];
    juce::StringArray failures;
    /** Last, so that it stops, waiting for a decode it is running, before anything it finishes
        into goes. */
    BackgroundPadLoader loader;

    JUCE_DECLARE_NON_COPYABLE (BackgroundPadLoads)
};

#pragma once

#include "loading/SampleLoadPool.h"
#include "loading/SampleLoader.h"
#include "pads/BackgroundPadLoads.h"
#include "values/PadMix.h"
#include "values/PadRoles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/** The one owner of each pad's audio: the decoded originals, the files prepared ahead, the
    audio played, installed, replaced, retired, silenced or marked missing, worked out again for
    a rate or a shape, and the loads (within the call, or in the background through
    BackgroundPadLoads). It works on the processor's pad arrays through references, as
    PadVoices does for the engine. Under the pads' lock (PadData::lock), on the threads the
    processor's thread contract names. */
class PadSlots
{
public:
    static constexpr int numPads = 12;

    /** The processor's pad data this owner reads and writes. */
    struct PadData
    {
        juce::CriticalSection& lock;
        /** Held by the plug-in clients around every block: a pad's audio is swapped under it. */
        const juce::CriticalSection& callbackLock;
        juce::AudioBuffer<float> (&buffers)[numPads];
        int (&lengths)[numPads];
        std::atomic<int> (&positions)[numPads];
        juce::String (&names)[numPads];
        juce::String (&paths)[numPads];
        bool (&missing)[numPads];
        PadMix (&mixes)[numPads];
        float (&levelTrims)[numPads];
        PadRole (&roles)[numPads];
        /** The calling thread's: must not be shared across threads. */
        juce::AudioFormatManager& formats;
    };

    /** What a load asks of the rest of the processor. */
    struct Hooks
    {
        /** The mix or a trim changed: the engine is to hear it. */
        std::function<void()> mixChanged;
        /** The file's category, for the level match's trim. */
        std::function<std::optional<DrumCategory> (const juce::String& path)> categoryOf;
    };

    PadSlots (PadData pads, Hooks hooks);

    /** A file for a pad, prepared for the mix it will play with. */
    struct PadLoad
    {
        int pad;
        juce::File file;
        PadMix mix;
    };

    /** Loads each file into its pad: in the background when inBackground (a window's action)
        and the files are large, else within the call, in parallel. Gives the pads loaded or on
        their way, one bit each. */
    std::uint32_t loadPads (const std::vector<PadLoad>& loads, bool inBackground);
    /** Whether loadPads would hand these loads to the background. */
    bool loadsInBackground (const std::vector<PadLoad>& loads, bool inBackground) const;
    /** Prepares the files in parallel; loadFile then takes each pad's result instead
        of decoding again. Gives the pads whose file could be prepared, one bit each. */
    std::uint32_t prefetch (const std::vector<PadLoad>& loads);
    /** Lets go of every file prepared ahead that no pad took. */
    void dropAllPrefetched();
    /** Decodes the whole file into the pad (or takes what prefetch prepared), converted to the
        host's rate; false, the pad as it was, when the file cannot be decoded. */
    bool loadFile (int pad, const juce::File& file);

    /** Makes the pad's audio follow its mix's new tune, length or reverse, its audio so far
        shaped as playingShape: within the call, or (inBackground) for a large sample or a pad
        still loading in the background from the pad's file, the pad playing its audio as it
        was meanwhile. False, with nothing changed, when the audio would not fit a pad. */
    bool reshape (int pad, const PadMix& playingShape, bool inBackground);

    /** Gives the pad new mix settings: a new tune, length or reverse reshapes its audio
        (reshape), and the mix reaches the engine (Hooks::mixChanged). False, with the settings
        as they were, when the reshaped audio would not fit a pad. */
    bool setMix (int pad, const PadMix& mix, bool inBackground);

    /** Frees the pad's audio, so it plays nothing. */
    void silence (int pad);
    void markSampleMissing (int pad);

    BackgroundPadLoads& backgroundLoads() { return background; }
    const BackgroundPadLoads& backgroundLoads() const { return background; }

    // The steps of a change of rate (PadRateChange).

    /** The audio a pad is to play after a change of rate or shape, worked out without changing
        the pad, so that several pads can be worked out at once. */
    struct PlayableUpdate
    {
        enum class Kind
        {
            none,                  // the pad plays what it should already
            refused,               // the shaped audio would not fit a pad
            install,               // audio replaces the pad's
            playOriginal,          // the decoded original itself is played, moved in
            installKeepingOriginal // audio replaces the pad's, whose buffer was the original
        };

        Kind kind = Kind::none;
        juce::AudioBuffer<float> audio;
    };

    /** The update from the given original, playing audio and mix, for rate. */
    static PlayableUpdate playableUpdateFrom (const DecodedSample& decoded, const juce::AudioBuffer<float>& playing,
                                              const PadMix& mix, double rate);
    bool applyPlayableUpdate (int pad, PlayableUpdate&& update);
    bool installPlayable (int pad);
    /** Keeps a copy of the pad's original where its mix shapes it and it plays the original. */
    void keepOriginalIfShaped (int pad);
    const DecodedSample& originalOf (int pad) const { return decoded[pad]; }
    const juce::AudioBuffer<float>& playingAudioOf (int pad) const { return pads.buffers[pad]; }
    const PadMix& mixOf (int pad) const { return pads.mixes[pad]; }
    SampleLoadPool& loadPool() { return *pool; }
    /** Raised whenever the pad's audio is replaced: a rate change drops the audio it converted
        for a pad replaced meanwhile. */
    std::uint32_t generationOf (int pad) const { return generations[pad]; }

    double hostRate() const { return rate.load(); }
    void setHostRate (double newRate) { rate = newRate; }
    /** While kept, audio a pad lets go of is kept, not freed: a conversion may be reading it. */
    void keepRetiredAudio (bool shouldKeep) { keepingRetired = shouldKeep; }
    /** The audio kept meanwhile, to be freed outside the pads' lock. */
    std::vector<juce::AudioBuffer<float>> takeRetiredAudio() { return std::exchange (retired, {}); }

    /** Returns once no background load finishes into the pads any more. */
    void shutDown() { background.shutDown(); }

    /** Holds back the next install of each pad given, one bit each: its audio waits beside
        the pad, which plays what it had, until swapStaged (a roll landing on a bar line) or
        releaseHold. Under the pads' lock. */
    void holdInstalls (std::uint32_t padsToHold) { heldPads = padsToHold; }
    /** Ends the hold: audio still waiting is installed now, later installs go straight to
        their pads, and the audio the swaps replaced is let go. Under the pads' lock. */
    void releaseHold();
    /** Swaps every pad's waiting audio in, stopping the pad. Audio thread, under the callback
        lock the plug-in clients hold around a block; neither allocates nor frees. */
    void swapStaged() noexcept;

private:
    /** Makes the prepared file the pad's sample. */
    void installPrepared (int pad, const juce::File& file, PreparedSample&& prepared);

    /** Swaps playable in as the pad's audio under the callback lock, stops the pad, and returns
        the audio it replaced. */
    juce::AudioBuffer<float> installSample (int pad, juce::AudioBuffer<float>&& playable);
    /** Gives the pad new audio and original in place of all it had, a background load still on
        its way included; what it had is retired. */
    void replacePadAudio (int pad, juce::AudioBuffer<float>&& playable, DecodedSample&& original);
    /** installSample, retiring the audio it replaced. */
    void replaceSample (int pad, juce::AudioBuffer<float>&& playable);
    /** Frees audio a pad let go of, or keeps it while a rate change may be converting from it. */
    void retire (juce::AudioBuffer<float>&& audio);
    bool reshapesInBackground (int pad) const;

    PadData pads;
    Hooks hooks;
    std::atomic<double> rate { 0.0 };
    DecodedSample decoded[numPads];

    /** Files prepared ahead by prefetch, until the pad loads them (or the action ends). */
    struct Prefetch
    {
        juce::String path;
        /** A host may change the rate while a restore prepares its files unlocked: a file
            prepared for another rate is decoded again. */
        double hostRate;
        std::optional<PreparedSample> sample;
    };

    std::optional<Prefetch> prefetched[numPads];
    std::uint32_t generations[numPads] {};
    /** Pads whose next install waits (under the pads' lock); pads whose audio waits in staged,
        and pads whose staged slot holds the audio a swap replaced (under the callback lock). */
    std::uint32_t heldPads = 0, stagedPads = 0, swappedPads = 0;
    juce::AudioBuffer<float> staged[numPads];
    bool keepingRetired = false;
    std::vector<juce::AudioBuffer<float>> retired;
    juce::SharedResourcePointer<SampleLoadPool> pool;
    /** Last, so that it stops, waiting for a decode it is running, before anything it installs
        into goes. */
    BackgroundPadLoads background { { [this] (int pad, const juce::File& file, PreparedSample&& prepared)
                                      { installPrepared (pad, file, std::move (prepared)); },
                                      [this] (int pad) { installPlayable (pad); },
                                      [this] (int pad) { markSampleMissing (pad); },
                                      [this] (int pad) { prefetched[pad].reset(); },
                                      [this] { return rate.load(); } },
                                    { pads.lock, pads.callbackLock, pads.names, pads.paths, pads.missing, pads.mixes },
                                    *pool };

    JUCE_DECLARE_NON_COPYABLE (PadSlots)
};

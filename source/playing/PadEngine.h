#pragma once

#include "values/PadRoles.h"
#include "playing/GmDrumMap.h"
#include "playing/HatChoke.h"
#include "playing/MixGains.h"
#include "playing/PadHit.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** The pads' playing state, owned by the processor (its window and tests read it there) and
    played by the PadEngine: the audio each pad plays, its length, where the pad is in it (-1 or
    the length when stopped), its gain and how often it was started. */
struct PadVoices
{
    juce::AudioBuffer<float>* buffers;
    int* lengths;
    std::atomic<int>* positions;
    std::atomic<float>* gains;
    std::atomic<int>* triggerCounts;
};

/** What a PadEngine's owner does at a frame of a block, before the notes of that frame start:
    a roll landing on a bar line swaps its pads' audio in. run must neither allocate nor lock. */
struct PadFrameAction
{
    int frame = -1;
    void (*run) (void* context) noexcept = nullptr;
    void* context = nullptr;
};

/** Plays the pads: routes each note-on to its pad, starts the pad at the note's frame with the
    gain its velocity and velocity amount give, applies the hi-hat choke and the choke groups,
    mixes every sounding pad at its level and pan, meters the mix, and soft-clips it into the
    output. The pads' meters cost the block nothing: the window reads a pad's level from where
    the pad is in its audio.

    render runs on the audio thread and neither allocates nor locks. The routing (mode and
    hi-hat pads), the mix and the rate are published from any thread through atomics; audition
    and the meters' reads come from the message thread. The buffers and lengths may only change while render cannot run
    (the owner swaps them under the callback lock the plug-in clients hold around a block). */
class PadEngine
{
public:
    static constexpr int numPads = GmDrumMap::numPads;

    explicit PadEngine (PadVoices voices);

    void setSampleRate (double sampleRate) noexcept;

    /** Chooses the note routing (the General MIDI drum map or note mod 12) and tells the choke
        which pads are hi-hats; the choke cuts only in GM kit mode. */
    void setRouting (const PadRole (&roles)[numPads], bool gmKitMode) noexcept;
    bool isGmKitMode() const noexcept;

    /** Publishes the pads' mix: the gains their settings give (MixGains, with trimsDb, the level
        match's trim per pad, 0 when off or unknown), their velocity amounts and choke groups. */
    void setMix (const PadMix (&mixes)[numPads], const std::array<float, numPads>& trimsDb);
    /** The gains the pad is mixed at now. */
    MixGains::Stereo mixGainsOf (int padIndex) const noexcept;
    /** The pad's level as a gain: the highest sample of its audio over the last 1/30 s it
        played, at the gains it plays at; 0 while stopped. Message thread, while the pads' audio
        cannot be swapped. */
    float recentPeak (int padIndex, double sampleRate) const noexcept;
    /** The highest level of the mix before the soft clip since the last call, as a gain: above
        1 the clipper bends the sound audibly. */
    float takeOutputPeak() noexcept;

    /** Starts the pad at once as a note-on of velocity 127 does (position 0, gain 1.0, one
        more trigger, in that order), so a window can show it; the choke the start brings
        follows with the next block. */
    void audition (int padIndex) noexcept;

    /** Renders one block: numOutputs is 1 (the mix folded to mono) or 2; further channels of
        the buffer are cleared. hits, in frame order and within the block, start their pads as
        note-ons of their velocity do, after the MIDI notes of the same frame. action, when its
        frame is within the block, runs once there. */
    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numOutputs,
                 const PadHit* hits = nullptr, int numHits = 0, PadFrameAction action = {}) noexcept;

private:
    void startPad (int padIndex, float gain) noexcept;
    /** Fades out the pads that a start of padIndex cuts. */
    void cutPadsChokedBy (int padIndex) noexcept;
    void renderPads (float* left, float* right, int startFrame, int endFrame, bool endsBlock) noexcept;

    PadVoices voices;
    HatChoke hatChoke;
    /** Read once per block to choose the note routing. */
    std::atomic<bool> gmKitMode { false };
    std::atomic<float> gainsLeft[numPads], gainsRight[numPads], velocityAmounts[numPads];
    std::atomic<float> outputPeak { 0.0f };
    /** Pads auditioned since the last block, one bit each, whose choke the next block applies. */
    std::atomic<std::uint32_t> pendingAuditions { 0 };
};

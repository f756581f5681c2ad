#pragma once

#include "grooves/GroovePadChoice.h"
#include "playing/PadHit.h"

#include <atomic>
#include <cstdint>
#include <optional>

/** Plays the built-in grooves as pad hits on the audio thread. Stopped, it plays nothing; a
    start (message thread) takes effect at the next block, whose first frame is the groove's
    first beat. Alone it runs at its own tempo, counting frames; while the host's transport
    runs it follows the host's beat position and tempo instead, jumps and loops included, the
    groove's bar 1 on the host's beat 0.

    A hit's frame is worked out from its beat alone, as a MIDI file's note is (its time in
    seconds at the file's tempo, times the rate, rounded), so the groove sounds exactly as the
    MIDI file of its notes does. The groove, tempo, pads and play state cross to the audio
    thread as atomics; hitsFor neither allocates nor locks. */
class GroovePlayer
{
public:
    /** More than any block holds: the densest groove has about 20 hits a beat. */
    static constexpr int maxHitsPerBlock = 4096;

    struct HostPosition
    {
        double beats; // quarter notes since the host's start
        double bpm;
    };

    GroovePlayer();

    // Message thread (any thread, in fact).
    void setGroove (int grooveIndex) noexcept;
    void setTempo (double bpm) noexcept;
    void setPads (const GroovePadChoice::PadsByRole& pads) noexcept;
    void start() noexcept;
    void stop() noexcept;
    bool isPlaying() const noexcept;

    /** Audio thread: the hits of the next numFrames frames, in frame order, into hits (room
        for maxHitsPerBlock), and how many. host: the host's position at the block's first
        frame while its transport runs, else nothing. barFrame: the frame of the block the armed
        bar line falls on (frame 0 for one the groove jumped past), else -1. */
    int hitsFor (int numFrames, double sampleRate, std::optional<HostPosition> host, PadHit* hits, int& barFrame) noexcept;
    int hitsFor (int numFrames, double sampleRate, std::optional<HostPosition> host, PadHit* hits) noexcept
    {
        int barFrame = -1;
        return hitsFor (numFrames, sampleRate, host, hits, barFrame);
    }

    /** Asks hitsFor for the frame the bar line starting bar (counted from 0, the groove's first
        bar, or the host's) falls on; once met, takeReachedBar gives it. Any thread. */
    void armBar (std::int64_t bar) noexcept;
    /** The bar armed and not met yet, or -1. */
    std::int64_t armedBarNow() const noexcept;
    /** The armed bar met since the last call, or -1. */
    std::int64_t takeReachedBar() noexcept;
    /** Where the groove was at the end of the last block, in bars (a fraction within one). */
    double barsPlayed() const noexcept;

private:
    /** Hits of beats [fromTick, toTick), each at frameOfTick (tick), kept within [0, numFrames). */
    static constexpr double ticksPerBar = 4.0 * 960.0;

    /** The frame of the armed bar line if this block meets it; marks it met. */
    template <typename FrameOfTick>
    int armedBarFrame (double endTick, int numFrames, FrameOfTick&& frameOfTick) noexcept;
    template <typename FrameOfTick>
    int collect (double fromTick, double toTick, int numFrames, FrameOfTick&& frameOfTick, PadHit* hits) noexcept;

    std::atomic<int> grooveIndex { 0 };
    std::atomic<double> tempo { 120.0 };
    std::atomic<bool> playing { false };
    /** Counts the starts, so the audio thread sees a stop and start between two blocks. */
    std::atomic<std::uint32_t> starts { 0 };
    std::atomic<std::int8_t> padsByRole[GrooveRoles::count];
    std::atomic<std::int64_t> armedBar { -1 }, reachedBar { -1 };
    /** In ticks, at the end of the last block. */
    std::atomic<double> position { 0.0 };

    // Audio thread only.
    std::uint32_t startsSeen = 0;
    /** Frames played since the start, and the point (frame, tick) the free-running groove's
        times count from: a new tempo or rate starts a new count where the groove is. */
    std::int64_t framesPlayed = 0, originFrame = 0;
    double originTick = 0.0, originSecondsPerTick = 0.0, originRate = 0.0;
    /** Where the last block that followed the host ended, so a block that starts there again
        plays on without a hit twice or none. */
    std::optional<double> hostEndTick;
};

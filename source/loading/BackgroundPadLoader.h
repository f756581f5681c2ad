#pragma once

#include "loading/SampleLoadPool.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

/** Prepares pads' files on the shared loader's workers while the caller goes on, for work too
    large to finish within a click. The newest request for a pad wins: an older one still
    waiting is dropped before it decodes, and one already decoding finishes into nothing. At
    most as many decodes run at once as the pool has workers; the rest wait in order.

    A finished decode is handed to onFinished on the worker, with the request's ticket. The
    owner checks isCurrent under the same lock it requests and cancels under, so a result that
    was superseded meanwhile is never installed; once it has taken a result it cancels the
    pad's request, which ends the pad's loading. */
class BackgroundPadLoader
{
public:
    using Ticket = std::uint64_t;
    using Finished = std::function<void (int pad, Ticket, const SampleLoadPool::Request&, std::optional<PreparedSample>&&)>;

    static constexpr int maximumPads = 32;

    BackgroundPadLoader (SampleLoadPool& pool, Finished onFinished);
    ~BackgroundPadLoader();

    /** Asks for the file to be prepared for the pad, superseding the pad's earlier request. */
    Ticket request (int pad, const SampleLoadPool::Request& request);
    /** The pad's request, if any, is dropped or finishes into nothing; the pad is no longer loading. */
    void cancel (int pad);
    bool isCurrent (int pad, Ticket ticket) const;
    /** The pads with a request neither finished nor cancelled, one bit each. */
    std::uint32_t padsLoading() const;

    /** Cancels every request and returns once no decode of this loader runs any more, so that
        nothing finishes into an owner that is going away. Must not be called under the lock
        onFinished takes. Requests made afterwards are ignored. */
    void shutDown();

    /** Whether loading these files is large work, to be done in the background: decided by
        their sizes, known up front, never by a clock, so the same files always go the same
        way. A compressed file counts several times its size, as it decodes to more. */
    static bool isLargeWork (const juce::Array<juce::File>& files);
    /** The weighted bytes above which loading goes to the background: loading this much on
        the message thread stays well within one frame (16 ms) here; see bench/KitLoadBench. */
    static constexpr juce::int64 largeWorkBytes = 512 * 1024;

    /** Whether shaping a pad's decoded audio of this many frames anew (a new tune, length or
        reverse) is large work: a tune of largeReshapeFrames (1.5 s at 44.1 kHz) takes about
        5 ms here, most of it setting the filter up, and a 30 s loop's about 21 ms
        (bench/PadShapeBench); installing it adds the first touch of its new memory. */
    static bool isLargeReshape (int frames) { return frames > largeReshapeFrames; }
    static constexpr int largeReshapeFrames = 65536;

private:
    struct Job
    {
        int pad;
        Ticket ticket;
        SampleLoadPool::Request request;
    };

    /** A worker's loop: takes waiting jobs until none is left. */
    void work();
    bool isCurrentLocked (int pad, Ticket ticket) const { return currentTickets[pad] == ticket; }

    SampleLoadPool& pool;
    const Finished onFinished;
    const int maximumRunning;

    mutable std::mutex mutex;
    std::condition_variable workersIdle;
    std::deque<Job> waiting;
    /** Each pad's newest request; 0 when it has none. */
    Ticket currentTickets[maximumPads] {};
    Ticket lastTicket = 0;
    int workersRunning = 0;
    bool shutDownCalled = false;

    JUCE_DECLARE_NON_COPYABLE (BackgroundPadLoader)
};

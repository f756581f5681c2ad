#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

/** Hands the paths a folder walk finds from the walking thread to a thread that makes them into
    strings, in batches, in the order found: the walk waits on the file system and the strings
    on memory, so on two cores the two overlap. */
class FoundPathBatches
{
public:
    /** Walking thread. */
    void add (const char* path, size_t length);
    /** Walking thread: no more paths; take() gives what is left, then false. */
    void finish();
    /** The paths added so far; walking thread. */
    int pathsAdded() const noexcept { return added; }

    /** Waits for the next batch; false once finish() was called and every batch was taken. */
    bool take (std::string& batch);

    /** Calls use (path, length) for each path of a batch, in order. */
    template <typename Use>
    static void forEach (const std::string& batch, Use&& use)
    {
        for (size_t at = 0; at < batch.size();)
        {
            size_t length;
            std::memcpy (&length, batch.data() + at, sizeof length);
            at += sizeof length;
            use (batch.data() + at, length);
            at += length;
        }
    }

private:
    void handOver();

    /** Big enough that the hand-overs cost nothing beside the paths, small enough that the
        strings start at once. */
    static constexpr size_t batchBytes = 64 * 1024;

    std::mutex mutex;
    std::condition_variable batchReady;
    std::deque<std::string> ready;
    bool finished = false;
    std::string filling; // walking thread only
    int added = 0;       // walking thread only
};

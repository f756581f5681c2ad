/*
 * Packs each path as its length's raw bytes, then its characters, into filling; the walking thread
 * queues it under the mutex at batchBytes or at finish, and take() blocks until a batch or the end
 * arrives.
 */
#include "FoundPathBatches.h"

void FoundPathBatches::add (const char* path, size_t length)
{
    filling.append (reinterpret_cast<const char*> (&length), sizeof length);
    filling.append (path, length);
    ++added;

    if (filling.size() >= batchBytes)
        handOver();
}

void FoundPathBatches::finish()
{
    handOver();
    const std::lock_guard<std::mutex> lock (mutex);
    finished = true;
    batchReady.notify_one();
}

void FoundPathBatches::handOver()
{
    if (filling.empty())
        return;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        ready.push_back (std::move (filling));
    }

    batchReady.notify_one();
    // The moved-from string is reset and reserved again, so the next batch rarely reallocates
    // while it fills.
    filling = {};
    filling.reserve (batchBytes + 4096);
}

bool FoundPathBatches::take (std::string& batch)
{
    std::unique_lock<std::mutex> lock (mutex);
    batchReady.wait (lock, [this] { return ! ready.empty() || finished; });

    if (ready.empty())
        return false;

    batch = std::move (ready.front());
    ready.pop_front();
    return true;
}

#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

/** Runs short writes under a lock that the host's own threads take too, on a thread of the
    level of the thread that made it (make it on the message thread), for a background thread
    of lower priority.

    A thread at nice 19 that holds such a lock when a busy machine stops it makes the host's
    thread that waits for the lock wait until every ordinary thread has had its turn: tens of
    milliseconds on a loaded machine. Written from a thread of the host's level, the lock is
    held only for the write's own time, as any of the host's threads would hold it.

        HostLevelWriter writes ("Norvik catalog");
        writes.write ([&] { catalogue.add (batch); }); // from the low-priority thread */
class HostLevelWriter : private juce::Thread
{
public:
    /** name: the thread's, at most 15 characters. */
    explicit HostLevelWriter (const juce::String& name);
    ~HostLevelWriter() override;

    /** Runs write on the writer's thread and returns when it has run. One caller at a time
        is served; others wait their turn. */
    void write (const std::function<void()>& write);

private:
    void run() override;

    std::mutex callers;
    std::atomic<const std::function<void()>*> pending { nullptr };
    juce::WaitableEvent written;
};

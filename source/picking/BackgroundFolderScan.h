#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

/** Lists a folder's samples on a thread of its own, for a folder too large to list within a
    click, counting the files found as it goes so the window can show it. A newer scan replaces
    one still running, which stops at its next check. The list goes to onScanned on the scan's
    thread with the number start gave it, for the owner to drop a result it no longer wants. */
class BackgroundFolderScan : private juce::Thread
{
public:
    using Scanned = std::function<void (int scanNumber, juce::StringArray&& files)>;

    explicit BackgroundFolderScan (Scanned onScanned);
    ~BackgroundFolderScan() override;

    /** Stops a scan running and waits until nothing more will be handed over. Must not be
        called under a lock onScanned takes. */
    void shutDown();

    void start (const juce::File& folder, int scanNumber);
    /** Stops the scan running, if any; its list is never handed over. */
    void cancel();
    /** The files the latest scan has found so far. */
    int filesFound() const;

private:
    void run() override;

    const Scanned onScanned;
    mutable std::mutex mutex;
    std::optional<std::pair<juce::File, int>> requested;
    juce::WaitableEvent requestArrived;
    std::atomic<int> found { 0 };
    /** Raised by start and cancel to stop the scan running. */
    std::atomic<bool> superseded { false };
};

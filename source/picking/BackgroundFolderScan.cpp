/*
 * Runs folder scans on one low-priority thread that sleeps on requestArrived until a request is
 * waiting. start stores the folder and its number under the mutex and raises superseded, which the
 * scanner's progress callback reads to stop a scan in progress; cancel clears the request the same
 * way. run takes the request, lowers superseded and the count, scans, and hands the list to
 * onScanned only if nothing superseded it meanwhile.
 */
#include "BackgroundFolderScan.h"

#include "SampleFolderScanner.h"
#include "threading/BackgroundThreadPriority.h"

BackgroundFolderScan::BackgroundFolderScan (Scanned whenScanned)
    : juce::Thread ("Norvik scan"), // at most 15 characters, or Linux keeps no name at all
      onScanned (std::move (whenScanned))
{
}

BackgroundFolderScan::~BackgroundFolderScan()
{
    shutDown();
}

void BackgroundFolderScan::shutDown()
{
    signalThreadShouldExit();
    // Raised before the wake, so a scan in progress stops at its next progress callback instead of
    // running to its end.
    superseded = true;
    requestArrived.signal();
    // A timeout of -1 waits without limit, so onScanned cannot still be running once this returns.
    stopThread (-1);
}

void BackgroundFolderScan::start (const juce::File& folder, int scanNumber)
{
    // Once shutDown has asked the thread to exit, no new scan starts it again.
    if (threadShouldExit())
        return;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        requested = std::make_pair (folder, scanNumber);
        superseded = true;
    }

    requestArrived.signal();

    if (! isThreadRunning())
        startThread (juce::Thread::Priority::low);
}

void BackgroundFolderScan::cancel()
{
    const std::lock_guard<std::mutex> lock (mutex);
    requested.reset();
    superseded = true;
}

int BackgroundFolderScan::filesFound() const
{
    return found.load();
}

void BackgroundFolderScan::run()
{
    BackgroundThreadPriority::applyToCallingThread (BackgroundThreadPriority::Level::low);

    while (! threadShouldExit())
    {
        std::optional<std::pair<juce::File, int>> next;

        {
            const std::lock_guard<std::mutex> lock (mutex);
            next = std::exchange (requested, std::nullopt);
            superseded = false;
            found = 0;
        }

        if (! next.has_value())
        {
            requestArrived.wait (-1);
            continue;
        }

        auto files = SampleFolderScanner::findSampleFiles (next->first, [this] (int filesSoFar, size_t)
        {
            found = filesSoFar;
            return ! superseded.load();
        });

        // A newer scan or a cancel came in meanwhile: this list is not wanted. One that comes in
        // after this check is told apart by its number.
        if (superseded.load() || threadShouldExit() || ! files.has_value())
            continue;

        onScanned (next->second, std::move (*files));
    }
}

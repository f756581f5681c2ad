/*
 * Lists the sample folder on the calling thread or, when a window request meets too many entries,
 * through a background scan whose list returns via finish and takeList. Each list call bumps
 * scanNumber and cancels any running scan. A list that arrives for an earlier number is therefore
 * dropped in takeList, and padsAwaitingScan marks a scan whose pads still need re-rolling.
 */
#include "SampleFolderListing.h"

#include "picking/SampleFolderScanner.h"

#include <utility>

SampleFolderListing::SampleFolderListing (juce::CriticalSection& lock, const juce::File& folderToList,
                                          std::function<void (juce::StringArray&&)> useList,
                                          std::function<void (std::uint32_t)> rollPadsAfterScan)
    : padStateLock (lock), folder (folderToList), use (std::move (useList)), rollAfterScan (std::move (rollPadsAfterScan))
{
}

bool SampleFolderListing::list (std::uint32_t padsToRollAfterBackgroundScan, bool fromWindow)
{
    ++scanNumber;
    // Cancelling clears the pads awaiting a scan, so a list still arriving from the earlier scan
    // is ignored by takeList.
    cancel();

    if (! fromWindow)
    {
        use (SampleFolderScanner::findSampleFiles (folder));
        return true;
    }

    // Stopped after a few thousand entries: a larger folder is listed on the scan's own
    // thread, and the pads re-roll when it ends.
    auto listed = SampleFolderScanner::findSampleFiles (folder, [] (int, size_t entriesSeen)
                                                        { return entriesSeen < entriesWithinAction; });

    if (listed.has_value())
    {
        use (std::move (*listed));
        return true;
    }

    // The folder counts as empty until the background scan's list arrives.
    use ({});
    padsAwaitingScan = padsToRollAfterBackgroundScan;
    backgroundScan.start (folder, scanNumber);
    return false;
}

void SampleFolderListing::cancel()
{
    padsAwaitingScan.reset();
    backgroundScan.cancel();
}

std::optional<int> SampleFolderListing::progress() const
{
    if (! padsAwaitingScan.has_value())
        return std::nullopt;

    return backgroundScan.filesFound();
}

void SampleFolderListing::shutDown()
{
    backgroundScan.shutDown();
}

void SampleFolderListing::finish (int number, juce::StringArray&& files)
{
    handOver.write ([&] { takeList (number, std::move (files)); });
}

void SampleFolderListing::takeList (int number, juce::StringArray&& files)
{
    const juce::ScopedLock padStateWriter (padStateLock);

    if (number != scanNumber || ! padsAwaitingScan.has_value())
        return;

    // The exchange clears the awaiting state before use and rollAfterScan run, so a second
    // hand-over for the same number does nothing.
    const auto pads = *std::exchange (padsAwaitingScan, std::nullopt);
    use (std::move (files));
    rollAfterScan (pads);
}

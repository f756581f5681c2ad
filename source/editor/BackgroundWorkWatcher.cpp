/*
 * Turns each tick's readings of the processor's background work into what the window should
 * change, reporting only differences from the previous look.
 */
#include "BackgroundWorkWatcher.h"

BackgroundWorkWatcher::Seen BackgroundWorkWatcher::look()
{
    Seen seen;

    if (const auto loading = work.loadingPads(); loading != padsShownLoading)
        seen.padsLoading = padsShownLoading = loading;

    seen.filesScanned = work.filesScanned();
    // An end counts once: on the look after a running scan's progress turns empty.
    seen.scanEnded = ! seen.filesScanned.has_value() && scanShown;
    scanShown = seen.filesScanned.has_value();

    if (const auto failedFiles = work.failedLoads(); ! failedFiles.isEmpty())
        seen.failureNotice = (failedFiles.size() == 1 ? "Could not load \"" + failedFiles[0] + "\""
                                                      : "Could not load " + juce::String (failedFiles.size()) + " samples")
                             + ": unreadable, or too long for a pad";

    return seen;
}

#include "BackgroundWorkWatcher.h"

#include "ValtorineAudioProcessor.h"

BackgroundWorkWatcher::Seen BackgroundWorkWatcher::look()
{
    Seen seen;

    if (const auto loading = processor.padsLoading(); loading != padsShownLoading)
        seen.padsLoading = padsShownLoading = loading;

    seen.filesScanned = processor.folderScanProgress();
    seen.scanEnded = ! seen.filesScanned.has_value() && scanShown;
    scanShown = seen.filesScanned.has_value();

    if (const auto failedFiles = processor.takeLoadFailures(); ! failedFiles.isEmpty())
        seen.failureNotice = (failedFiles.size() == 1 ? "Could not load \"" + failedFiles[0] + "\""
                                                      : "Could not load " + juce::String (failedFiles.size()) + " samples")
                             + ": unreadable, or too long for a pad";

    return seen;
}

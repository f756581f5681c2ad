#include "SampleFolderListing.h"

#include "ValtorineAudioProcessor.h"
#include "picking/SampleFolderScanner.h"

#include <utility>

SampleFolderListing::SampleFolderListing (ValtorineAudioProcessor& processorToList) : processor (processorToList) {}

bool SampleFolderListing::list (std::uint32_t padsToRollAfterBackgroundScan)
{
    ++scanNumber;
    cancel();

    if (! processor.mayWorkInBackground())
    {
        use (SampleFolderScanner::findSampleFiles (processor.sampleFolder));
        return true;
    }

    // Stopped after a few thousand entries: a larger folder is listed on the scan's own
    // thread, and the pads re-roll when it ends.
    auto listed = SampleFolderScanner::findSampleFiles (processor.sampleFolder, [] (int, size_t entriesSeen)
                                                        { return entriesSeen < entriesWithinAction; });

    if (listed.has_value())
    {
        use (std::move (*listed));
        return true;
    }

    use ({});
    padsAwaitingScan = padsToRollAfterBackgroundScan;
    backgroundScan.start (processor.sampleFolder, scanNumber);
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

void SampleFolderListing::use (juce::StringArray&& files)
{
    processor.sampleFiles = std::move (files);
    processor.libraryAnalyser.analyse (processor.sampleFolder, processor.sampleFiles);
    processor.padFilePicker.folderScanned (processor.sampleFiles);
}

void SampleFolderListing::finish (int number, juce::StringArray&& files)
{
    const juce::ScopedLock padStateWriter (processor.padStateLock);

    if (number != scanNumber || ! padsAwaitingScan.has_value())
        return;

    const auto pads = *std::exchange (padsAwaitingScan, std::nullopt);
    use (std::move (files));

    // This thread is no window's: the roll's files load in the background whatever their size.
    const ValtorineAudioProcessor::BackgroundLoads inBackground (processor);
    processor.rerollPads (processor.unlockedPads() & pads);
}

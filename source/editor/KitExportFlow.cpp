#include "editor/KitExportFlow.h"

#include "export/ProcessorKitCapture.h"
#include "threading/BackgroundThreadPriority.h"

KitExportFlow::KitExportFlow (ValtorineAudioProcessor& p, std::function<void (const juce::String&)> notice,
                              std::function<juce::String()> name)
    : processor (p), showNotice (std::move (notice)), kitName (std::move (name))
{
}

KitExportFlow::~KitExportFlow()
{
    if (worker.joinable())
        worker.join();
}

void KitExportFlow::start (KitExporter::Format format)
{
    // The folder of the last export, else home: a new home may have no Documents folder.
    chooser = std::make_unique<juce::FileChooser> ("Export kit into folder",
                                                   lastFolder.isDirectory() ? lastFolder : juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    const auto flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

    chooser->launchAsync (flags, [self = juce::WeakReference<KitExportFlow> (this), format] (const juce::FileChooser& chosen)
    {
        if (self == nullptr || chosen.getResult() == juce::File())
            return;

        self->exportTo (chosen.getResult(), format);
    });
}

bool KitExportFlow::exportTo (const juce::File& folder, KitExporter::Format format)
{
    if (exporting.load())
    {
        showNotice ("An export is still being written");
        return false;
    }

    if (worker.joinable())
        worker.join();

    // Taken here, under the pads' lock on the message thread, so the export is the kit as it
    // was when asked for, whatever the user changes while it writes.
    lastFolder = folder;
    KitExporter::Request request { ProcessorKitCapture::capture (processor), format, folder,
                                   kitName ? kitName() : juce::String(), ProcessorKitCapture::playingRate (processor) };
    exporting = true;
    showNotice ("Exporting...");

    worker = std::thread ([self = juce::WeakReference<KitExportFlow> (this), request = std::move (request), this]
    {
        BackgroundThreadPriority::applyToCallingThread (BackgroundThreadPriority::Level::low);
        auto exported = KitExporter::run (request);
        exporting = false;

        // The destructor joins this thread, so the flow is alive until the result is posted;
        // the posted call checks again, as the window may close before it runs.
        juce::MessageManager::callAsync ([self, exported = std::move (exported)]() mutable
        {
            if (self != nullptr)
                self->finished (std::move (exported));
        });
    });

    return true;
}

void KitExportFlow::finished (ExportResult finishedResult)
{
    result = std::move (finishedResult);
    showNotice (result.summary());
}

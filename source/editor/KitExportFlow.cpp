#include "editor/KitExportFlow.h"

#include "editor/KitExportDialog.h"
#include "export/ProcessorKitCapture.h"
#include "threading/BackgroundThreadPriority.h"

KitExportFlow::KitExportFlow (ValtorineAudioProcessor& p, std::function<void (const juce::String&)> notice,
                              std::function<juce::String()> name, std::function<void (const ExportResult&)> resultShown)
    : processor (p), showNotice (std::move (notice)), kitName (std::move (name)), showResult (std::move (resultShown))
{
}

KitExportFlow::~KitExportFlow()
{
    // The dialog would hand its choice to a flow that is gone.
    if (auto* open = dialog.getComponent())
        delete open;

    if (worker.joinable())
        worker.join();
}

void KitExportFlow::start (KitExporter::Format format)
{
    if (auto* open = dialog.getComponent())
        return open->toFront (true);

    // The folder of the last export, else home: a new home may have no Documents folder.
    const auto folder = lastFolder.isDirectory() ? lastFolder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto name = kitName ? kitName() : juce::String();

    auto content = std::make_unique<KitExportDialog> (format, name.isNotEmpty() ? name : juce::String ("Norvik Kit"), folder,
                                                      [self = juce::WeakReference<KitExportFlow> (this)] (const KitExportDialog::Choice& choice)
    {
        if (self != nullptr)
            self->exportTo (choice.folder, choice.format, choice.name);
    });

    dialog = KitExportDialog::launch (std::move (content), dialogParent.getComponent());
}

bool KitExportFlow::exportTo (const juce::File& folder, KitExporter::Format format, const juce::String& name)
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
                                   name.isNotEmpty() ? name : (kitName ? kitName() : juce::String()),
                                   ProcessorKitCapture::playingRate (processor) };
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

    if (showResult)
        showResult (result);
    else
        showNotice (result.summary());
}

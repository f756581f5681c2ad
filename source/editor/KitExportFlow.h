#pragma once

#include "export/ExportResult.h"
#include "export/KitExporter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <thread>

class ValtorineAudioProcessor;

/** The window's Export kit: asks for the format, the name and the folder in one dialog, takes
    the kit as it plays at that moment, and exports it on a thread of its own, so the window
    stays responsive and the audio thread is never involved; the result goes to the window. One
    export at a time. Message thread, but for the export itself. */
class KitExportFlow
{
public:
    /** showNotice gets short news ("Exporting..."), and the one-line result unless showResult
        takes the whole result; kitName gives the name to export under. */
    KitExportFlow (ValtorineAudioProcessor& processor, std::function<void (const juce::String&)> showNotice,
                   std::function<juce::String()> kitName, std::function<void (const ExportResult&)> showResult = {});
    /** Waits for an export still writing: its files must not be left half-written. */
    ~KitExportFlow();

    /** The window the dialog appears over. */
    void centreDialogOn (juce::Component* window) { dialogParent = window; }

    /** Opens the export dialog on format, the kit's name and the last folder used, else home;
        its Export starts the export. */
    void start (KitExporter::Format format);

    /** Exports the kit as it plays now into folder, in the background, under name (the kit's
        own when empty). False, with a notice, while an export still runs. */
    bool exportTo (const juce::File& folder, KitExporter::Format format, const juce::String& name = {});

    /** The dialog start opened, while it is open. */
    juce::DialogWindow* openDialog() const { return dialog.getComponent(); }

    bool isExporting() const { return exporting.load(); }

    /** What the last export that ended did, for tests. */
    const ExportResult& lastResult() const { return result; }

private:
    void finished (ExportResult finishedResult);

    ValtorineAudioProcessor& processor;
    std::function<void (const juce::String&)> showNotice;
    std::function<juce::String()> kitName;
    std::function<void (const ExportResult&)> showResult;
    juce::Component::SafePointer<juce::DialogWindow> dialog;
    juce::Component::SafePointer<juce::Component> dialogParent;
    /** Where the last export went: the next one's dialog opens there. */
    juce::File lastFolder;
    std::thread worker;
    std::atomic<bool> exporting { false };
    ExportResult result;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KitExportFlow)
};

#pragma once

#include "export/KitExporter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Everything an export asks, in one dialog: the format, the kit's name and a folder that exists,
    browsed from the last one used (else home), with a button that makes a new folder there.
    Export hands the three on and closes the dialog; Cancel and Escape close it. Message thread. */
class KitExportDialog : public juce::Component,
                        private juce::FileBrowserListener
{
public:
    struct Choice
    {
        KitExporter::Format format;
        juce::String name;
        juce::File folder;
    };

    KitExportDialog (KitExporter::Format format, const juce::String& kitName, const juce::File& startFolder,
                     std::function<void (const Choice&)> onExport);
    ~KitExportDialog() override;

    /** Shows the dialog in a window of its own, centred on the window given, and returns it;
        the window deletes itself when closed. */
    static juce::DialogWindow* launch (std::unique_ptr<KitExportDialog> dialog, juce::Component* centreAround);

    /** The folder the export goes into now: the selected folder, else the one browsed. */
    juce::File chosenFolder() const;
    /** Shows the new folder's name field below the browser, its text selected for typing over;
        Return there makes the folder, Escape puts the field away. */
    void askForNewFolder();
    /** Makes name in the folder browsed and browses into it; false, with the reason shown, if
        the name is not a folder name or the folder cannot be made. */
    bool makeNewFolder (const juce::String& name);

    void resized() override;
    void paint (juce::Graphics&) override;

    static constexpr int width = 600, height = 460;

    juce::Label formatCaption, nameCaption, folderCaption, problem;
    juce::ComboBox format;
    juce::TextEditor name;
    juce::Label folderPath;
    juce::FileBrowserComponent browser;
    juce::TextButton newFolderButton { "New folder..." }, exportButton { "Export" }, cancelButton { "Cancel" };
    juce::Label newFolderCaption;
    juce::TextEditor newFolderName;
    juce::TextButton makeFolderButton { "Make folder" };

private:
    void exportChosen();
    void close();
    void showFolder();

    void selectionChanged() override { showFolder(); }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override {}
    void browserRootChanged (const juce::File&) override { showFolder(); }

    void showNewFolderRow (bool shouldShow);

    std::function<void (const Choice&)> onExport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KitExportDialog)
};

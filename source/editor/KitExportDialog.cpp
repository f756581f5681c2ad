/*
 * Builds the export form: the format list, the name field, the folder line above a file browser, a
 * hidden new folder row, and Export and Cancel. The browser reports selection and root changes
 * through the listener, and each refreshes the shortened folder line; chosenFolder picks the
 * target from the selection or the root. exportChosen checks the name and the folder, hands a
 * Choice to onExport and closes the window; each refusal is written into the problem label
 * instead, and typing in the name field clears it. close looks for a DialogWindow among the
 * parents, so the form must sit inside the window that launch makes.
 */
#include "editor/KitExportDialog.h"

#include "editor/PathElision.h"
#include "editor/PlainFont.h"
#include "export/ExportFileNames.h"

namespace
{
// Layout sizes in pixels.
constexpr int margin = 16, rowHeight = 26, captionWidth = 90;
constexpr float textHeight = 15.0f;

struct FormatEntry
{
    KitExporter::Format format;
    const char* text;
};

// The order here sets the order in the list; ids come from the enum value, not from the position.
const FormatEntry formats[] = { { KitExporter::Format::hydrogen, "Hydrogen drum kit (folder and .h2drumkit)" },
                                { KitExporter::Format::sfz, "SFZ (an .sfz file with its samples)" },
                                { KitExporter::Format::samples, "Samples (one WAV file per pad, as it plays)" } };

// Id is the enum value + 1, since id 0 means no selection: a format whose value is 2 gets id 3,
// and exportChosen subtracts the 1.
int itemIdOf (KitExporter::Format format) { return static_cast<int> (format) + 1; }

void setUpCaption (juce::Label& caption, const juce::String& text)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (PlainFont::withHeight (textHeight));
    caption.setJustificationType (juce::Justification::centredLeft);
}
} // namespace

KitExportDialog::KitExportDialog (KitExporter::Format chosenFormat, const juce::String& kitName, const juce::File& startFolder,
                                  std::function<void (const Choice&)> exportCallback)
    : browser (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories, startFolder, nullptr, nullptr),
      onExport (std::move (exportCallback))
{
    setUpCaption (formatCaption, "Format");
    setUpCaption (nameCaption, "Kit name");
    setUpCaption (folderCaption, "Into");
    setUpCaption (folderPath, {});
    setUpCaption (problem, {});
    problem.setColour (juce::Label::textColourId, juce::Colour (0xffff7060));

    for (const auto& entry : formats)
        format.addItem (entry.text, itemIdOf (entry.format));

    format.setSelectedId (itemIdOf (chosenFormat), juce::dontSendNotification);
    format.setTooltip ("The sampler the kit is written for");

    name.setFont (PlainFont::withHeight (textHeight));
    name.setText (kitName, false);
    name.setTooltip ("The name of the kit's folder and files; a name already taken gets a number");
    // Return in the name field exports, just as the Export button does.
    name.onReturnKey = [this] { exportChosen(); };
    name.onTextChange = [this] { problem.setText ({}, juce::dontSendNotification); };

    browser.addListener (this);
    newFolderButton.setTooltip ("Makes a new folder in the folder shown and exports into it");
    exportButton.setTooltip ("Writes the kit as it plays now into the folder shown");
    newFolderButton.onClick = [this] { askForNewFolder(); };
    exportButton.onClick = [this] { exportChosen(); };
    cancelButton.onClick = [this] { close(); };

    setUpCaption (newFolderCaption, "New folder");
    newFolderName.setFont (PlainFont::withHeight (textHeight));
    newFolderName.onReturnKey = [this] { makeNewFolder (newFolderName.getText()); };
    newFolderName.onEscapeKey = [this] { showNewFolderRow (false); };
    makeFolderButton.setTooltip ("Makes the folder in the folder shown and exports into it");
    makeFolderButton.onClick = [this] { makeNewFolder (newFolderName.getText()); };

    // The new folder row starts hidden; showNewFolderRow shows it and lays the dialog out again.
    for (auto* part : std::initializer_list<juce::Component*> { &newFolderCaption, &newFolderName, &makeFolderButton })
        addChildComponent (part);

    for (auto* child : std::initializer_list<juce::Component*> { &formatCaption, &format, &nameCaption, &name, &folderCaption, &folderPath,
                                                                 &browser, &problem, &newFolderButton, &exportButton, &cancelButton })
        addAndMakeVisible (child);

    // showFolder is also called after setSize, so the folder line is filled even if no resize
    // follows.
    setSize (width, height);
    showFolder();
}

KitExportDialog::~KitExportDialog()
{
    browser.removeListener (this);
}

juce::DialogWindow* KitExportDialog::launch (std::unique_ptr<KitExportDialog> dialog, juce::Component* centreAround)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Export kit";
    // The window takes ownership of the content, so the dialog pointer passed in is empty after
    // this.
    options.content.setOwned (dialog.release());
    options.componentToCentreAround = centreAround;
    options.dialogBackgroundColour = juce::Colour (0xff202020);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    return options.launchAsync();
}

juce::File KitExportDialog::chosenFolder() const
{
    // A selected folder wins; a selected file or no selection falls back to the folder browsed.
    const auto selected = browser.getNumSelectedFiles() > 0 ? browser.getSelectedFile (0) : juce::File();
    return selected.isDirectory() ? selected : browser.getRoot();
}

void KitExportDialog::showFolder()
{
    const auto folder = chosenFolder().getFullPathName();
    // The path is shortened to the label's width less 12 pixels, and the tooltip keeps it whole.
    folderPath.setText (PathElision::fit (folder, folderPath.getFont(), (float) folderPath.getWidth() - 12.0f), juce::dontSendNotification);
    folderPath.setTooltip (folder);
}

void KitExportDialog::askForNewFolder()
{
    showNewFolderRow (true);
    newFolderName.setText ("New Folder", false);
    newFolderName.selectAll();
    newFolderName.grabKeyboardFocus();
}

void KitExportDialog::showNewFolderRow (bool shouldShow)
{
    for (auto* part : std::initializer_list<juce::Component*> { &newFolderCaption, &newFolderName, &makeFolderButton })
        part->setVisible (shouldShow);

    resized();
}

bool KitExportDialog::makeNewFolder (const juce::String& typed)
{
    // A folder name, not a path: no separators, nothing that climbs out of the folder browsed.
    const auto folderName = typed.trim();

    // Refuses, after trimming, an empty name, "." and "..", any separator, and any name that
    // createLegalFileName would change: "Kits/2" fails the separator test and "a:b" fails the
    // last.
    if (folderName.isEmpty() || folderName == "." || folderName == ".." || folderName.containsAnyOf ("/\\")
        || juce::File::createLegalFileName (folderName) != folderName)
    {
        problem.setText ("\"" + folderName + "\" is not a folder name: leave out / \\ : * ? \" < > |", juce::dontSendNotification);
        return false;
    }

    // The new folder goes into the folder browsed, not into a selected one; a folder that already
    // exists is used as it is.
    const auto folder = browser.getRoot().getChildFile (folderName);

    if (! folder.isDirectory())
        if (const auto made = folder.createDirectory(); made.failed())
        {
            problem.setText ("Could not make " + folder.getFullPathName() + ": " + made.getErrorMessage(), juce::dontSendNotification);
            return false;
        }

    // Browsing into the folder makes it the root, so with nothing selected inside it, chosenFolder
    // returns it.
    browser.setRoot (folder);
    problem.setText ({}, juce::dontSendNotification);
    showNewFolderRow (false);
    showFolder();
    return true;
}

void KitExportDialog::exportChosen()
{
    const auto folder = chosenFolder();
    // The name is trimmed before the check and before it is handed on.
    const auto kitName = name.getText().trim();

    if (ExportFileNames::sanitise (kitName, {}).isEmpty())
    {
        problem.setText ("The kit needs a name with a letter or digit in it", juce::dontSendNotification);
        return;
    }

    // Checked now because the folder may have gone, or become unwritable, since it was browsed.
    if (! folder.isDirectory() || ! folder.hasWriteAccess())
    {
        problem.setText ("Cannot write into " + folder.getFullPathName() + ": choose another folder", juce::dontSendNotification);
        return;
    }

    // The format comes back from id - 1; the dialog closes only after onExport returns.
    onExport ({ static_cast<KitExporter::Format> (format.getSelectedId() - 1), kitName, folder });
    close();
}

void KitExportDialog::close()
{
    // Ending the modal state closes the window that launch made; without such a parent this does
    // nothing.
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (0);
}

// Three rows at the top and the buttons at the bottom, the problem line just above the buttons,
// the optional new folder row above that, and the browser in what is left: 460 - 32 = 428, less
// 102 for the rows, 26 + 6 for the buttons and 26 for the problem line, leaves the browser 268
// pixels, or 236 with the new folder row.
void KitExportDialog::resized()
{
    auto area = getLocalBounds().reduced (margin);
    const auto row = [&] (juce::Label& caption, juce::Component& field)
    {
        auto line = area.removeFromTop (rowHeight);
        caption.setBounds (line.removeFromLeft (captionWidth));
        field.setBounds (line);
        area.removeFromTop (8);
    };

    row (formatCaption, format);
    row (nameCaption, name);
    row (folderCaption, folderPath);

    auto buttons = area.removeFromBottom (rowHeight);
    newFolderButton.setBounds (buttons.removeFromLeft (120));
    cancelButton.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    exportButton.setBounds (buttons.removeFromRight (90));
    area.removeFromBottom (6);
    problem.setBounds (area.removeFromBottom (rowHeight));

    if (newFolderName.isVisible())
    {
        auto line = area.removeFromBottom (rowHeight);
        newFolderCaption.setBounds (line.removeFromLeft (captionWidth));
        makeFolderButton.setBounds (line.removeFromRight (110));
        line.removeFromRight (8);
        newFolderName.setBounds (line);
        area.removeFromBottom (6);
    }

    browser.setBounds (area);
    // The folder line is shortened to fit its label's width, so it is refitted after every layout.
    showFolder();
}

void KitExportDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202020));
}

/*
 * Drives the kit selector and its save and delete buttons through references to the window's own
 * combo box, buttons, kit name and edited flag, so the window sees each change at once. A load
 * runs from the selector's change handler through KitFolder, and applyToPads applies the kit
 * inside one undo step. Saving and deleting ask first through KitDialogs; their answers arrive
 * later and come back through weak references, so a bar that has been destroyed ignores them.
 * addTo must run before the selector is used, because it wires the handlers and fills the list.
 */
#include "editor/KitBar.h"

#include "editor/EmbeddedPicture.h"
#include "editor/KitDialogs.h"
#include "editor/WindowStyle.h"
#include "kit/KitFolder.h"

#include <BinaryData.h>

// Only references are stored, so the selector, buttons, name and flag must outlive the bar.
KitBar::KitBar (juce::ComboBox& kitSelector, juce::ImageButton& save, juce::ImageButton& remove, juce::String& kitName,
                bool& edited, Callbacks kitCallbacks)
    : selector (kitSelector), saveButton (save), deleteButton (remove), currentKitName (kitName), kitEdited (edited), callbacks (std::move (kitCallbacks))
{
}

void KitBar::addTo (juce::Component& window)
{
    selector.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff161616));
    selector.setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
    selector.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff444444));
    selector.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffffffff));
    selector.onChange = [this] { loadSelectedKit(); };
    window.addAndMakeVisible (selector);

    WindowStyle::setUpImageButton (saveButton, EmbeddedPicture::load (BinaryData::floppy_disk_png, BinaryData::floppy_disk_pngSize));
    saveButton.onClick = [this] { askToSave(); };
    window.addAndMakeVisible (saveButton);

    WindowStyle::setUpImageButton (deleteButton, EmbeddedPicture::load (BinaryData::waste_bin_png, BinaryData::waste_bin_pngSize));
    deleteButton.onClick = [this] { askToDelete(); };
    window.addAndMakeVisible (deleteButton);

    populateSelector();
}

// Only the first edit after a load or save adds the mark: "drums" becomes "drums (Edited)" once,
// and later edits return early, so the mark is never added twice.
void KitBar::markEdited()
{
    if (kitEdited)
        return;

    kitEdited = true;
    showInSelector (currentKitName + editedMark);
}

void KitBar::showInSelector (const juce::String& text)
{
    // A text that names an item selects it; any other text is shown with nothing selected.
    selector.setText (text, juce::dontSendNotification);
    settledSelectorText = text;
}

void KitBar::restoreSelectorText()
{
    selector.setText (settledSelectorText, juce::dontSendNotification);
}

// Rebuilds the list from the kit folder and shows the untitled name again; callers that want
// another name shown set it afterwards, as storeAs does.
void KitBar::populateSelector()
{
    selector.clear (juce::sendNotificationAsync);

    for (const auto& kit : KitFolder::listKits())
        selector.addItem (kit.name, kit.id);

    selector.setTextWhenNothingSelected (untitledKitName);
    showInSelector (untitledKitName);
}

void KitBar::loadSelectedKit()
{
    const auto id = selector.getSelectedId();

    // Id 0 means no item is selected, for example while the shown text is "untitled kit" or "drums
    // (Edited)".
    if (id < 1)
        return;

    // Reading the name at index id - 1 relies on listKits giving ids 1, 2, 3 and so on in list
    // order.
    const auto name = selector.getItemText (id - 1);
    const auto loaded = KitFolder::loadKit (name);

    switch (loaded.status)
    {
        case KitFolder::LoadResult::Status::notFound:
            // Gone since the listing: nothing to load, and the chosen item stays shown.
            settledSelectorText = selector.getText();
            return;

        // Picking an item already replaced the shown text, so it is put back before the notice.
        case KitFolder::LoadResult::Status::unreadable:
            restoreSelectorText();
            KitDialogs::showProblem ("Load Kit", "Could not load kit \"" + name + "\": its file could not be read.");
            return;

        case KitFolder::LoadResult::Status::notAnObject:
            restoreSelectorText();
            KitDialogs::showProblem ("Load Kit", "Could not load kit \"" + name + "\": its file does not hold a kit.");
            return;

        case KitFolder::LoadResult::Status::loaded:
            break;
    }

    // kitLoaded reads applied right after this, so this relies on runAsUndoStep running the change
    // before it returns.
    KitApplied applied;
    callbacks.runAsUndoStep ([&] { applied = callbacks.applyToPads (loaded.kit); });
    callbacks.kitLoaded (applied);

    // The name and flag change only after a successful load; every failure above returns first.
    currentKitName = name;
    kitEdited = false;
    showInSelector (currentKitName);
}

void KitBar::askToSave()
{
    // Proposes the name without its mark: "drums (Edited)" proposes "drums".
    KitDialogs::askForKitName (currentKitName.replace (editedMark, {}),
                               [bar = juce::WeakReference<KitBar> (this)] (const juce::String& typedName)
                               {
                                   if (bar != nullptr)
                                       bar->nameEntered (typedName);
                               });
}

void KitBar::nameEntered (const juce::String& typedName)
{
    // Taken exactly as typed: leading and trailing spaces make a different kit.
    const auto resolution = KitFolder::resolveKitName (typedName);

    // An empty name ends the save silently, as if it were cancelled.
    if (resolution.status == KitFolder::NameResolution::Status::emptyName)
        return;

    if (! resolution.isValid())
    {
        KitDialogs::showProblem ("Save Kit", resolution.refusalMessage);
        return;
    }

    // A new file is written at once; an existing one is written only after the user agrees to
    // overwrite it.
    if (! resolution.file.existsAsFile())
    {
        storeAs (typedName);
        return;
    }

    KitDialogs::askToOverwrite (typedName,
                                [bar = juce::WeakReference<KitBar> (this), typedName]
                                {
                                    if (bar != nullptr)
                                        bar->storeAs (typedName);
                                });
}

// The name is set first because saveCurrentKit saves under currentKitName; on failure the old name
// comes back, so the bar keeps naming the kit it had.
void KitBar::storeAs (const juce::String& name)
{
    const auto previousName = currentKitName;
    currentKitName = name;

    if (! saveCurrentKit())
    {
        currentKitName = previousName;
        KitDialogs::showProblem ("Save Kit", "Could not save kit \"" + name + "\": its file could not be written.");
        return;
    }

    kitEdited = false;
    showInSelector (currentKitName);
}

// Relisting resets the selector to the untitled name, so a caller must show the kit's name again
// afterwards.
bool KitBar::saveCurrentKit()
{
    if (! KitFolder::saveKit (currentKitName, callbacks.currentKit()))
        return false;

    populateSelector();
    return true;
}

void KitBar::askToDelete()
{
    // The mark is stripped so that the file is looked up under the kit's real name; the untitled
    // name is refused whatever is saved under it.
    const auto name = currentKitName.replace (editedMark, {});

    if (name == untitledKitName)
        return;

    const auto resolution = KitFolder::resolveKitName (name);

    // An invalid name or a kit with no file asks nothing and does nothing.
    if (! resolution.isValid() || ! resolution.file.existsAsFile())
        return;

    KitDialogs::askToDelete (name,
                             [bar = juce::WeakReference<KitBar> (this), name]
                             {
                                 if (bar != nullptr)
                                     bar->deleteConfirmed (name);
                             });
}

void KitBar::deleteConfirmed (const juce::String& name)
{
    // A file that vanished while the question was open is as good as deleted; only something
    // still standing under the kit's name means the delete failed.
    if (! KitFolder::deleteKit (name) && KitFolder::resolveKitName (name).file.exists())
    {
        KitDialogs::showProblem ("Delete Kit", "Could not delete kit \"" + name + "\": its file could not be removed.");
        return;
    }

    // Only the name and flag reset; the pads are left as they are.
    currentKitName = untitledKitName;
    kitEdited = false;
    showInSelector (untitledKitName);
    populateSelector();
}

/*
 * Wraps juce::AlertWindow into asynchronous prompts: each call shows its window and returns at
 * once, and the callback it was given runs later, only when the accepting button, result 1, ends
 * the window. The overwrite and delete questions share askOkCancel and differ only in title,
 * message and button text. The failure notice has no callback at all.
 */
#include "KitDialogs.h"

namespace
{
juce::String quoted (const juce::String& kitName)
{
    // The name is shown exactly as typed, quotes and all, with no escaping.
    return "\"" + kitName + "\"";
}
} // namespace

void KitDialogs::askForKitName (const juce::String& proposedName,
                                std::function<void (const juce::String& typedName)> onSave)
{
    // Created with new and not kept: the last argument to enterModalState lets the modal manager
    // delete the window once it is dismissed.
    auto* dialog = new juce::AlertWindow ("Save Kit", "Enter kit name:", juce::MessageBoxIconType::NoIcon, nullptr);
    dialog->addTextEditor (nameFieldId, proposedName, "Kit Name:", false);
    // Save ends the dialog with 1 and Cancel with 0; Return and Escape press them.
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The callback runs before the dismissed dialog is deleted, so its field can still be read.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safeDialog = juce::Component::SafePointer<juce::AlertWindow> (dialog),
                                  onSave = std::move (onSave)] (int result)
                                 {
                                     // The SafePointer covers a dialog deleted before this runs;
                                     // Cancel or Escape (0) calls nothing.
                                     if (result == 1 && safeDialog != nullptr)
                                         onSave (safeDialog->getTextEditorContents (nameFieldId));
                                 }),
                             true);
}

void KitDialogs::askToOverwrite (const juce::String& kitName, std::function<void()> onOverwrite)
{
    askOkCancel ("Overwrite Kit",
                 "A kit named " + quoted (kitName) + " already exists. Do you want to overwrite it?",
                 "Overwrite", std::move (onOverwrite));
}

void KitDialogs::askToDelete (const juce::String& kitName, std::function<void()> onDelete)
{
    askOkCancel ("Delete Kit",
                 "Are you sure you want to delete " + quoted (kitName) + "? This cannot be undone.",
                 "Delete", std::move (onDelete));
}

void KitDialogs::showProblem (const juce::String& title, const juce::String& message)
{
    // Nothing waits for the answer; the notice only informs.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message, "OK");
}

void KitDialogs::askOkCancel (const juce::String& title, const juce::String& message,
                              const juce::String& acceptText, std::function<void()> onAccept)
{
    // The OK button, here labelled acceptText, ends the box with 1 and Cancel with 0, so onAccept
    // runs only for the accepting button.
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title, message, acceptText, "Cancel",
                                        nullptr,
                                        juce::ModalCallbackFunction::create (
                                            [onAccept = std::move (onAccept)] (int result)
                                            {
                                                if (result == 1)
                                                    onAccept();
                                            }));
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The kit bar's dialogs: the name prompt, the two questions and the failure notices. All of
    them are modal without blocking and tied to no component; an answer arrives later on the
    message thread, and only an accepting answer calls back. A caller whose object may be gone
    by then must guard its callback itself (juce::Component::SafePointer). */
class KitDialogs
{
public:
    /** The name field's id inside the save dialog. */
    static inline const juce::String nameFieldId { "kitName" };

    /** Asks for a kit name, proposing proposedName. Calls onSave with the field's text exactly
        as typed (possibly empty) when Save or Return ends the dialog; Cancel or Escape end it
        silently. */
    static void askForKitName (const juce::String& proposedName,
                               std::function<void (const juce::String& typedName)> onSave);

    /** Asks before the kit of that name is replaced; onOverwrite runs only for "Overwrite". */
    static void askToOverwrite (const juce::String& kitName, std::function<void()> onOverwrite);

    /** Asks before the kit's file is deleted; onDelete runs only for "Delete". */
    static void askToDelete (const juce::String& kitName, std::function<void()> onDelete);

    /** Tells the user that an action could not be carried out, with a single OK button. */
    static void showProblem (const juce::String& title, const juce::String& message);

private:
    static void askOkCancel (const juce::String& title, const juce::String& message,
                             const juce::String& acceptText, std::function<void()> onAccept);
};

#pragma once

#include "kit/KitApplyPolicy.h"
#include "kit/KitDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The kit bar's workflow: lists the saved kits into the selector, loads the chosen one, saves
    and deletes kits after asking, and keeps the current kit's name and its " (Edited)" mark in
    step. The selector, its buttons, the name and the mark are the window's own members (what the window
    shows); this works on them. Message thread only. */
class KitBar
{
public:
    struct Callbacks
    {
        /** Runs the change as one undo step. */
        std::function<void (std::function<void()>)> runAsUndoStep;
        /** A kit was applied to the processor: the window shows its pads. */
        std::function<void (const KitApplied&)> kitLoaded;
        /** The pads as a kit, to save. */
        std::function<KitDocument()> currentKit;
        /** Sets the pads from a kit loaded from its file. */
        std::function<KitApplied (const KitDocument&)> applyToPads;
    };

    KitBar (juce::ComboBox& selector, juce::ImageButton& saveButton, juce::ImageButton& deleteButton,
            juce::String& currentKitName, bool& kitEdited, Callbacks callbacks);

    /** Sets up the selector and the save and delete buttons, makes them the window's children
        and lists the kits. */
    void addTo (juce::Component& window);

    static inline const juce::String untitledKitName { "untitled kit" };
    static inline const juce::String editedMark { " (Edited)" };

    void markEdited();
    void populateSelector();
    bool saveCurrentKit();
    void loadSelectedKit();
    void askToSave();
    void askToDelete();

private:
    void nameEntered (const juce::String& typedName);
    void storeAs (const juce::String& name);
    void deleteConfirmed (const juce::String& name);
    void showInSelector (const juce::String& text);
    void restoreSelectorText();

    juce::ComboBox& selector;
    juce::ImageButton& saveButton;
    juce::ImageButton& deleteButton;
    juce::String& currentKitName;
    bool& kitEdited;
    Callbacks callbacks;

    /** What the selector showed once it was last put in order. Choosing an item changes the
        shown text before the change handler runs, so this is the only record of what to go
        back to when the chosen kit cannot be loaded. */
    juce::String settledSelectorText { untitledKitName };

    JUCE_DECLARE_WEAK_REFERENCEABLE (KitBar)
};

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Undo and Redo: the window's two buttons, enabled while there is a step to take, and their
    shortcuts, Ctrl+Z (Cmd+Z on a Mac) for Undo and Ctrl+Shift+Z or Ctrl+Y for Redo. The steps
    themselves are the processor's, handed over as History. Message thread. */
class UndoControls
{
public:
    struct History
    {
        /** Takes the pads back one step, or forward one undone step; false when there is none. */
        std::function<bool()> stepBack;
        std::function<bool()> stepForward;
        std::function<bool()> hasStepBack;
        std::function<bool()> hasStepForward;
    };

    /** padsRestored follows every step taken: the window shows the pads as they now are. */
    UndoControls (juce::TextButton& undoButton, juce::TextButton& redoButton, History history,
                  std::function<void()> padsRestored);

    /** Makes the buttons the window's children, hidden until the pad view shows them. */
    void addTo (juce::Component& window);
    /** Enables each button while its step exists. */
    void refresh();

    void undo();
    void redo();
    /** Takes the step a shortcut asks for; false for any other key. */
    bool handleShortcut (const juce::KeyPress& key);

private:
    juce::TextButton& undoButton;
    juce::TextButton& redoButton;
    History history;
    std::function<void()> padsRestored;
};

/*
 * Connects the Undo and Redo buttons and their keyboard shortcuts to a History of functions that
 * the caller supplies. Every path that takes a step goes through undo() or redo(), and both call
 * padsRestored only when a step was actually taken. refresh() is called once from addTo; after
 * that, the owner has to call it again whenever the history changes.
 */
#include "editor/UndoControls.h"

#include "editor/WindowStyle.h"

UndoControls::UndoControls (juce::TextButton& undo, juce::TextButton& redo, History steps, std::function<void()> restored)
    : undoButton (undo), redoButton (redo), history (std::move (steps)), padsRestored (std::move (restored))
{
}

void UndoControls::addTo (juce::Component& window)
{
    for (auto* button : { &undoButton, &redoButton })
    {
        WindowStyle::setUpTextButton (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        window.addChildComponent (*button);
    }

    undoButton.onClick = [this] { undo(); };
    redoButton.onClick = [this] { redo(); };
    // Sets the buttons' enabled state from the history right away, before any step is taken.
    refresh();
}

void UndoControls::refresh()
{
    undoButton.setEnabled (history.hasStepBack());
    redoButton.setEnabled (history.hasStepForward());
}

void UndoControls::undo()
{
    // A step that returns false (nothing to undo) does not call padsRestored.
    if (history.stepBack())
        padsRestored();
}

void UndoControls::redo()
{
    if (history.stepForward())
        padsRestored();
}

bool UndoControls::handleShortcut (const juce::KeyPress& key)
{
    const auto command = juce::ModifierKeys::commandModifier;
    const auto commandShift = juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier;

    // KeyPress equality checks the modifiers exactly, so Cmd+Shift+Z does not match here and falls
    // through to redo.
    if (key == juce::KeyPress ('z', command, 0))
    {
        undo();
        // The shortcut counts as handled even when there is no step to take.
        return true;
    }

    if (key == juce::KeyPress ('z', commandShift, 0) || key == juce::KeyPress ('y', command, 0))
    {
        redo();
        return true;
    }

    return false;
}

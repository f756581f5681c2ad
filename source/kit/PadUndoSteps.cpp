/*
 * Wraps actions so that each outermost one that changes the pads leaves exactly one undo step,
 * found by comparing captures taken before and after. Undo and redo hand the current pads to the
 * history and restore the kit it gives back.
 */
#include "PadUndoSteps.h"

#include <utility>

PadUndoSteps::PadUndoSteps (juce::CriticalSection& lock, RollHistory& historyToUse, Pads padsToUse)
    : padStateLock (lock), history (historyToUse), pads (std::move (padsToUse))
{
}

void PadUndoSteps::record (const std::function<void()>& action)
{
    // A nested call runs its action without capturing, so the outer call's before-and-after
    // comparison covers it.
    if (recording > 0)
    {
        action();
        return;
    }

    auto before = pads.capture();
    ++recording;
    action();
    --recording;

    // An action that changed nothing (Randomize with every pad locked) is no step.
    if (pads.capture() != before)
    {
        // The lock is held only while the history is written.
        const juce::ScopedLock padStateWriter (padStateLock);
        history.addStep (std::move (before));
    }
}

bool PadUndoSteps::undo() { return take (&RollHistory::undo); }
bool PadUndoSteps::redo() { return take (&RollHistory::redo); }

// Undo and redo share this code and differ only in which RollHistory member is called. The
// capture, the history move and the restore all happen under one lock.
bool PadUndoSteps::take (std::optional<KitModel> (RollHistory::*step) (KitModel))
{
    const juce::ScopedLock padStateWriter (padStateLock);
    // With no step to take, the history returns nothing and keeps nothing, so the pads are left
    // untouched.
    const auto snapshot = (history.*step) (pads.capture());

    if (snapshot.has_value())
        pads.restore (*snapshot);

    return snapshot.has_value();
}

bool PadUndoSteps::canUndo() const
{
    const juce::ScopedLock padStateReader (padStateLock);
    return history.canUndo();
}

bool PadUndoSteps::canRedo() const
{
    const juce::ScopedLock padStateReader (padStateLock);
    return history.canRedo();
}

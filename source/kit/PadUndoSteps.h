#pragma once

#include "KitModel.h"
#include "RollHistory.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** Undo and Redo over the pads: an action becomes one step of the history when it changed
    the pads, and undo and redo restore the step they take. Message thread; the history is
    written under the pads' lock. */
class PadUndoSteps
{
public:
    /** How the pads are read and set; restore applies a kit as an undo step does. */
    struct Pads
    {
        std::function<KitModel()> capture;
        std::function<void (const KitModel&)> restore;
    };

    PadUndoSteps (juce::CriticalSection& padStateLock, RollHistory& history, Pads pads);

    /** Runs action; if it changed the pads, the pads as they were before become the step Undo
        goes back to. A call made inside another's action belongs to the outer step. */
    void record (const std::function<void()>& action);

    /** Each gives false when there is no step to take. */
    bool undo();
    bool redo();
    /** Whether undo or redo has a step to take; takes the pads' lock. */
    bool canUndo() const;
    bool canRedo() const;

private:
    bool take (std::optional<KitModel> (RollHistory::*step) (KitModel));

    juce::CriticalSection& padStateLock;
    RollHistory& history;
    Pads pads;
    /** Nesting depth of record: only the outermost call records. */
    int recording = 0;
};

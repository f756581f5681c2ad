#pragma once

#include "KitModel.h"

#include <deque>
#include <optional>

/** The undo and redo stacks of the pads: each step is the snapshot of the pads before it. The
    history only keeps snapshots; the caller captures the current pads and applies what undo
    and redo hand back. */
class RollHistory
{
public:
    /** Steps kept for undo; a further step drops the oldest. */
    static constexpr size_t maximumSteps = 100;

    /** Keeps before, the pads as they were ahead of a change, as the step undo goes back to.
        A new step ends every redo. */
    void addStep (KitModel before);

    /** The snapshot to restore to undo the latest step, keeping current for redo; nothing when
        there is no step to undo. */
    std::optional<KitModel> undo (KitModel current);

    /** The snapshot to restore to redo the latest undone step, keeping current for undo;
        nothing when there is none. */
    std::optional<KitModel> redo (KitModel current);

    bool canUndo() const noexcept { return ! undoSteps.empty(); }
    bool canRedo() const noexcept { return ! redoSteps.empty(); }

    void clear();

private:
    /** Takes from's latest step as the one to return to, and leaves current at the end of to. */
    static std::optional<KitModel> moveStep (std::deque<KitModel>& from, std::deque<KitModel>& to,
                                                 KitModel current);
    static void keepWithinLimit (std::deque<KitModel>& steps);

    std::deque<KitModel> undoSteps; // oldest first
    std::deque<KitModel> redoSteps; // latest undone last
};

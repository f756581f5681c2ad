/*
 * Keeps two bounded lists of kit models. A new step pushes onto undo and clears redo. Undo or redo
 * pops the target from one list and pushes the current kit onto the other.
 */
#include "RollHistory.h"

void RollHistory::addStep (KitModel before)
{
    undoSteps.push_back (std::move (before));
    keepWithinLimit (undoSteps);
    // Clearing redo means a redo never returns to a state from a branch that a new action has
    // replaced.
    redoSteps.clear();
}

std::optional<KitModel> RollHistory::undo (KitModel current)
{
    return moveStep (undoSteps, redoSteps, std::move (current));
}

std::optional<KitModel> RollHistory::redo (KitModel current)
{
    return moveStep (redoSteps, undoSteps, std::move (current));
}

std::optional<KitModel> RollHistory::moveStep (std::deque<KitModel>& from, std::deque<KitModel>& to,
                                                   KitModel current)
{
    if (from.empty())
        return std::nullopt;

    auto target = std::move (from.back());
    from.pop_back();
    to.push_back (std::move (current));
    // The list receiving the current kit is bounded too.
    keepWithinLimit (to);
    return target;
}

void RollHistory::clear()
{
    undoSteps.clear();
    redoSteps.clear();
}

void RollHistory::keepWithinLimit (std::deque<KitModel>& steps)
{
    // The oldest steps go first: with maximumSteps at 3 and four steps held, the first one pushed
    // is dropped.
    while (steps.size() > maximumSteps)
        steps.pop_front();
}

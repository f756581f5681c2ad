/*
 * Keeps undo and redo stacks of pad snapshots. addStep saves the state before a change and empties
 * redo. undo and redo each pop one stack and push the current state onto the other.
 */
#include "RollHistory.h"

void RollHistory::addStep (PadsSnapshot before)
{
    undoSteps.push_back (std::move (before));
    keepWithinLimit (undoSteps);
    redoSteps.clear();
}

std::optional<PadsSnapshot> RollHistory::undo (PadsSnapshot current)
{
    if (undoSteps.empty())
        return std::nullopt;

    auto target = std::move (undoSteps.back());
    undoSteps.pop_back();
    redoSteps.push_back (std::move (current));
    return target;
}

std::optional<PadsSnapshot> RollHistory::redo (PadsSnapshot current)
{
    if (redoSteps.empty())
        return std::nullopt;

    auto target = std::move (redoSteps.back());
    redoSteps.pop_back();
    undoSteps.push_back (std::move (current));
    keepWithinLimit (undoSteps);
    return target;
}

void RollHistory::clear()
{
    undoSteps.clear();
    redoSteps.clear();
}

void RollHistory::keepWithinLimit (std::deque<PadsSnapshot>& steps)
{
    // Drops the oldest steps, from the front, until at most maximumSteps remain.
    while (steps.size() > maximumSteps)
        steps.pop_front();
}

#include "RollHistory.h"

void RollHistory::addStep (PadsSnapshot before)
{
    undoSteps.push_back (std::move (before));
    keepWithinLimit (undoSteps);
    redoSteps.clear();
}

std::optional<PadsSnapshot> RollHistory::undo (PadsSnapshot current)
{
    return moveStep (undoSteps, redoSteps, std::move (current));
}

std::optional<PadsSnapshot> RollHistory::redo (PadsSnapshot current)
{
    return moveStep (redoSteps, undoSteps, std::move (current));
}

std::optional<PadsSnapshot> RollHistory::moveStep (std::deque<PadsSnapshot>& from, std::deque<PadsSnapshot>& to,
                                                   PadsSnapshot current)
{
    if (from.empty())
        return std::nullopt;

    auto target = std::move (from.back());
    from.pop_back();
    to.push_back (std::move (current));
    keepWithinLimit (to);
    return target;
}

void RollHistory::clear()
{
    undoSteps.clear();
    redoSteps.clear();
}

void RollHistory::keepWithinLimit (std::deque<PadsSnapshot>& steps)
{
    while (steps.size() > maximumSteps)
        steps.pop_front();
}

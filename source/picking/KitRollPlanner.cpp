#include "KitRollPlanner.h"

namespace
{
juce::StringArray pathsHeldByOthers (const std::array<juce::String, KitRollPlanner::numPads>& paths, int pad)
{
    juce::StringArray held;

    for (int other = 0; other < KitRollPlanner::numPads; ++other)
        if (other != pad && paths[static_cast<size_t> (other)].isNotEmpty())
            held.add (paths[static_cast<size_t> (other)]);

    return held;
}
} // namespace

KitRollPlanner::KitRollPlanner (PadFilePicker& pickerToUse) : picker (pickerToUse) {}

std::vector<KitRollPlanner::PadPick> KitRollPlanner::plan (std::uint32_t padsToRoll, const Pads& pads,
                                                           const juce::StringArray& folderFiles, const juce::File& folder)
{
    std::vector<PadPick> picks;

    if (folderFiles.isEmpty())
        return picks;

    // What each pad will hold once the roll has loaded: a pad's pick avoids the picks before it
    // and the files the pads after it still hold.
    auto holding = pads.paths;

    for (int pad = 0; pad < numPads; ++pad)
    {
        if ((padsToRoll & (1u << pad)) == 0)
            continue;

        const auto index = static_cast<size_t> (pad);
        const auto chosen = picker.pick (pads.roles[index], folderFiles, folder, pathsHeldByOthers (holding, pad));

        if (chosen.path.isNotEmpty())
            holding[index] = chosen.path;

        picks.push_back ({ pad, chosen.path, chosen.roleFellBack });
    }

    return picks;
}

std::uint32_t KitRollPlanner::unlockedPads (const Pads& pads)
{
    std::uint32_t unlocked = 0;

    for (int pad = 0; pad < numPads; ++pad)
        if (! pads.locked[static_cast<size_t> (pad)])
            unlocked |= 1u << pad;

    return unlocked;
}

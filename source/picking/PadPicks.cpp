/*
 * Connects the owner's pad arrays to the picking classes. A roll copies the pads into the
 * planner's form, records each planned pad's fallback flag and returns only the pads given a file.
 * Similar sounds, relinking and seeding all read the same folder list.
 */
#include "picking/PadPicks.h"

#include "picking/SampleRelinker.h"

PadPicks::PadPicks (const SampleCatalogue& catalogue, CategoryCorrections& corrections, NeverPickList& neverPicks, Pads padsToRead)
    : pads (padsToRead), filePicker (catalogue, corrections, neverPicks)
{
}

std::vector<PadPicks::Pick> PadPicks::roll (std::uint32_t padsToRoll)
{
    KitRollPlanner::Pads now;

    for (size_t pad = 0; pad < numPads; ++pad)
        now.roles[pad] = pads.roles[pad], now.paths[pad] = pads.paths[pad], now.locked[pad] = pads.locked[pad];

    std::vector<Pick> picks;

    for (const auto& pick : planner.plan (padsToRoll, now, pads.folderFiles, pads.folder))
    {
        // The flag is written even when no file was found, so it always reflects this roll.
        pads.roleFellBack[pick.pad] = pick.roleFellBack;

        if (pick.path.isNotEmpty())
        {
            // A new file restarts the pad's similar-sound walk; a pad left unfilled keeps its walk
            // and its file.
            similarChoice.forget (pick.pad);
            picks.push_back ({ pick.pad, juce::File (pick.path) });
        }
    }

    return picks;
}

std::uint32_t PadPicks::unlockedPads() const { return KitRollPlanner::unlockedPads (pads.locked); }

std::optional<juce::File> PadPicks::similar (int pad)
{
    const auto next = similarChoice.next (pad, pads.roles[pad], pads.paths, pads.folderFiles, pads.folder);
    return next.isEmpty() ? std::nullopt : std::optional<juce::File> (juce::File (next));
}

std::optional<juce::File> PadPicks::namesake (const juce::String& missingPath, juce::int64 knownSize) const
{
    return SampleRelinker (pads.folderFiles).find (missingPath, knownSize);
}

void PadPicks::seed (juce::int64 seed) { filePicker.seed (seed, pads.folderFiles); }
void PadPicks::folderListed() { filePicker.folderScanned (pads.folderFiles); }
std::optional<DrumCategory> PadPicks::categoryOf (const juce::String& path) { return filePicker.categoryOf (path); }

std::uint32_t PadPicks::padsOutsideTheirRoles()
{
    std::uint32_t outside = 0;

    for (int pad = 0; pad < numPads; ++pad)
    {
        const auto& role = pads.roles[pad];

        if (! role.has_value() || pads.paths[pad].isEmpty())
            continue;

        // A file of unknown category leaves the pad unmarked; the pad's bit is set only for a
        // known mismatch with its role.
        if (const auto category = categoryOf (pads.paths[pad]); category.has_value() && *category != *role)
            outside |= 1u << pad;
    }

    return outside;
}

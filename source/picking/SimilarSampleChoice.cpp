/*
 * Chooses the pad's next similar file from its role's files, or from the folder's files when the
 * pad has no role or the role has none. It builds an exclusion test from the paths other pads hold
 * and the picker's takeable check. It then asks the finder twice: first among the kit's pack
 * candidates, then among all candidates.
 */
#include "SimilarSampleChoice.h"

SimilarSampleChoice::SimilarSampleChoice (PadFilePicker& pickerToUse, KitRollPlanner& plannerToUse, int numPads)
    : picker (pickerToUse), planner (plannerToUse), finder (numPads)
{
}

juce::String SimilarSampleChoice::next (int pad, const PadRole& role, const juce::String* padPaths,
                                        const juce::StringArray& folderFiles, const juce::File& folder)
{
    const auto& current = padPaths[pad];

    if (current.isEmpty())
        return {};

    const auto& roleFiles = role.has_value() ? picker.filesOfRole (*role, folder).all : folderFiles;
    const auto& candidates = roleFiles.isEmpty() ? folderFiles : roleFiles;
    const auto heldElsewhere = KitRollPlanner::pathsHeldByOthers (padPaths, pad);
    const auto isFree = picker.takeable (heldElsewhere);
    const auto isExcluded = [&] (const juce::String& path) { return ! isFree (path); };
    const auto& catalogue = picker.getCatalogue();

    // While rolls keep together, the kit's own pack is tried first.
    const auto inKitPack = planner.candidatesInKitPack (candidates, padPaths, pad, folderFiles, folder);

    // An empty result from the pack falls through to the full search; the finder updates the pad's
    // history only for the search that returns a file.
    if (! inKitPack.isEmpty())
        if (auto inPack = finder.findNext (pad, current, inKitPack, catalogue, isExcluded); inPack.isNotEmpty())
            return inPack;

    return finder.findNext (pad, current, candidates, catalogue, isExcluded);
}

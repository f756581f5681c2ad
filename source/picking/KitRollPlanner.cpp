/*
 * Builds a roll pad by pad on a working copy of the pad paths, so each pick sees the earlier ones.
 * Above 0 % Together it first chooses a pack, weighted by how the packs fit the rolled roles, then
 * records that pack's name and which picks lie outside it. It also narrows Similar-sound
 * candidates to the pack the other pads favour, and turns lock flags into pad bits.
 */
#include "KitRollPlanner.h"

#include "KitPackChoice.h"
#include "PackName.h"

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

    // At 0 % nothing of the packs is looked at and no extra number drawn: the same seed gives
    // the same kit as before Together existed.
    const auto& orderedFiles = picker.pickOrder (folderFiles);
    // One bit for each role of the pads being rolled; when it stays 0, no weights are passed and
    // choose() draws uniformly.
    std::uint32_t rolledRoles = 0;

    for (int pad = 0; pad < numPads; ++pad)
        if (const auto& role = pads.roles[static_cast<size_t> (pad)]; role.has_value() && (padsToRoll & (1u << pad)) != 0)
            rolledRoles |= 1u << static_cast<unsigned> (*role);

    // Deferred in a lambda, roleFitOfPacks runs only when choose() finds no kept pad in a pack and
    // has to draw.
    const auto roleFit = [this, rolledRoles]() -> const std::vector<double>&
    { return libraryPacks.roleFitOfPacks (picker, rolledRoles); };
    const auto pack = together > 0 ? KitPackChoice::choose (libraryPacks.packs (picker, orderedFiles, folder),
                                                            pads.paths.data(), numPads, padsToRoll, picker.generator(),
                                                            rolledRoles != 0 ? KitPackChoice::Weights (roleFit) : KitPackChoice::Weights())
                                   : -1;

    for (int pad = 0; pad < numPads; ++pad)
    {
        if ((padsToRoll & (1u << pad)) == 0)
            continue;

        const auto index = static_cast<size_t> (pad);
        const auto heldElsewhere = pathsHeldByOthers (holding.data(), pad);
        // At togetherMaximum every pad stays with no number drawn; at together 40, a pad stays
        // when nextInt(togetherMaximum) falls below 40.
        const auto staysInPack = pack >= 0 && (together >= togetherMaximum || picker.generator().nextInt (togetherMaximum) < together);
        const auto chosen = staysInPack ? packPadPicker.pick (pack, pads.roles[index], orderedFiles, folder, heldElsewhere)
                                        : picker.pick (pads.roles[index], folderFiles, folder, heldElsewhere);

        // An empty pick leaves the pad's current file in holding, so later pads still avoid it.
        if (chosen.path.isNotEmpty())
            holding[index] = chosen.path;

        picks.push_back ({ pad, chosen.path, chosen.roleFellBack });
    }

    // Reset on every plan, so a roll at 0 % or without a pack reports an empty RollPack.
    rollPack = {};

    if (pack >= 0)
    {
        const auto& map = libraryPacks.current();
        // Picks not kept to the pack, or kept but landing outside it, set their pad's bit in
        // fromElsewhere.
        rollPack.name = PackName::of (map.filesOf (pack));

        for (const auto& pick : picks)
            if (pick.path.isNotEmpty() && map.packOf (pick.path) != pack)
                rollPack.fromElsewhere |= 1u << pick.pad;
    }

    return picks;
}

void KitRollPlanner::setTogether (int percent)
{
    together = juce::jlimit (0, togetherMaximum, percent);
}

juce::StringArray KitRollPlanner::candidatesInKitPack (const juce::StringArray& candidates, const juce::String* padPaths,
                                                       int padToMove, const juce::StringArray& folderFiles,
                                                       const juce::File& folder)
{
    juce::StringArray inPack;

    // No preference at 0 % or with no files, as plan() likewise ignores packs then.
    if (together == 0 || folderFiles.isEmpty())
        return inPack;

    const auto& packs = libraryPacks.packs (picker, picker.pickOrder (folderFiles), folder);
    // choose() gets no weights here, and any random fallback uses this throwaway generator,
    // leaving the picker's sequence untouched; anotherPadHoldsIt then rejects a pack drawn that
    // way.
    juce::Random unused;
    const auto pack = KitPackChoice::choose (packs, padPaths, numPads, 1u << padToMove, unused);

    // A pack chosen at random, as none of the other pads holds a file of one, is no preference.
    const auto anotherPadHoldsIt = [&]
    {
        for (int pad = 0; pad < numPads; ++pad)
            if (pad != padToMove && packs.packOf (padPaths[pad]) == pack)
                return true;

        return false;
    };

    if (pack < 0 || ! anotherPadHoldsIt())
        return inPack;

    for (const auto& path : candidates)
        if (packs.packOf (path) == pack)
            inPack.add (path);

    return inPack;
}

juce::StringArray KitRollPlanner::pathsHeldByOthers (const juce::String* padPaths, int pad)
{
    juce::StringArray held;

    // Empty paths are skipped, so an empty pad adds nothing to avoid.
    for (int other = 0; other < numPads; ++other)
        if (other != pad && padPaths[other].isNotEmpty())
            held.add (padPaths[other]);

    return held;
}

std::uint32_t KitRollPlanner::unlockedPads (const Pads& pads)
{
    return unlockedPads (pads.locked.data());
}

std::uint32_t KitRollPlanner::unlockedPads (const bool* locked)
{
    std::uint32_t unlocked = 0;

    // Pads 0 and 2 unlocked and the rest locked give 0b101 = 5.
    for (int pad = 0; pad < numPads; ++pad)
        if (! locked[pad])
            unlocked |= 1u << pad;

    return unlocked;
}

#include "PackPadPicker.h"

#include <limits>

PackPadPicker::PackPadPicker (PadFilePicker& pickerToUse, LibraryPacks& packsToUse) : picker (pickerToUse), packs (packsToUse) {}

PadFilePicker::Pick PackPadPicker::pick (int pack, const PadRole& role, const juce::StringArray& folderFiles,
                                         const juce::File& folder, const juce::StringArray& heldElsewhere)
{
    const auto& map = packs.current();
    const auto inPack = [&map, pack] (const juce::String& path) { return map.packOf (path) == pack; };
    const auto takeable = picker.takeable (heldElsewhere);

    if (! role.has_value())
    {
        if (auto path = picker.pickWithin (map.filesOf (pack), {}, heldElsewhere); path.isNotEmpty())
            return { path, false };

        if (auto path = nearestToPack (pack, folderFiles, takeable); path.isNotEmpty())
            return { path, false };

        return picker.pick (role, folderFiles, folder, heldElsewhere);
    }

    // As without a pack, a file the names place in the role comes before one only its sound
    // places there, a likelier mistake: the pack's, else the one recorded nearest the pack's.
    const auto roleFiles = picker.filesOfRole (*role, folder);

    for (const auto* files : { &roleFiles.byNames, &roleFiles.all })
    {
        if (auto path = picker.pickWithin (*files, inPack, heldElsewhere); path.isNotEmpty())
            return { path, false };

        if (auto path = nearestToPack (pack, *files, takeable); path.isNotEmpty())
            return { path, false };
    }

    return picker.pick (role, folderFiles, folder, heldElsewhere);
}

juce::String PackPadPicker::nearestToPack (int pack, const juce::StringArray& candidates,
                                           const std::function<bool (const juce::String&)>& takeable)
{
    const auto& map = packs.current();

    if (pack < 0 || pack >= map.size())
        return {};

    const auto& character = packs.character (picker);
    const auto packCharacter = character.meanOf (map.filesOf (pack));

    if (packCharacter.empty())
        return {};

    juce::String nearest;
    auto nearestDistance = std::numeric_limits<float>::max();

    for (const auto& path : candidates)
    {
        const auto* candidate = character.of (path);

        if (candidate == nullptr || map.packOf (path) == pack || ! takeable (path))
            continue;

        if (const auto distance = SoundCharacter::distanceSquared (*candidate, packCharacter); distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = path;
        }
    }

    return nearest;
}

#include "PackPadPicker.h"

#include "library/NameCategoriser.h"
#include "library/SoundClassifier.h"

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
    // Between the two, the pack's files whose names narrowed them to a few categories, the
    // role among them, and whose sound chose the role ("HH 08": a hi-hat, open by its sound):
    // nearly as sure as named ones, and of the pack.
    const auto roleFiles = picker.filesOfRole (*role, folder);

    if (auto path = picker.pickWithin (roleFiles.byNames, inPack, heldElsewhere); path.isNotEmpty())
        return { path, false };

    const auto narrowedByNames = [this, &inPack, &folder, category = *role] (const juce::String& path)
    { return inPack (path) && namesNarrowedAndSoundIsSure (path, folder, category); };

    if (auto path = picker.pickWithin (roleFiles.all, narrowedByNames, heldElsewhere); path.isNotEmpty())
        return { path, false };

    if (auto path = nearestToPack (pack, roleFiles.byNames, takeable); path.isNotEmpty())
        return { path, false };

    if (auto path = picker.pickWithin (roleFiles.all, inPack, heldElsewhere); path.isNotEmpty())
        return { path, false };

    if (auto path = nearestToPack (pack, roleFiles.all, takeable); path.isNotEmpty())
        return { path, false };

    return picker.pick (role, folderFiles, folder, heldElsewhere);
}

bool PackPadPicker::namesNarrowedAndSoundIsSure (const juce::String& path, const juce::File& folder, DrumCategory category)
{
    const auto byNames = NameCategoriser::categorise (juce::File (path), folder);

    if (! byNames.has_value() || ! byNames->leftOpen.contains (category))
        return false;

    const auto known = picker.getCatalogue().find (path);

    return known.has_value() && known->features.has_value()
           && SoundClassifier::beliefAmong (*known->features, byNames->leftOpen, category) >= sureBelief;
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

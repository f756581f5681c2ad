#include "PadFilePicker.h"

#include "RefusedFiles.h"
#include "SamplePicker.h"
#include "SeedMixer.h"

#include <memory>

PadFilePicker::PadFilePicker (const SampleCatalogue& catalogueToUse, CategoryCorrections& correctionsToUse,
                              NeverPickList& neverPicksToUse)
    : catalogue (catalogueToUse), corrections (correctionsToUse), neverPicks (neverPicksToUse)
{
}

PadFilePicker::Pick PadFilePicker::pick (const PadRole& role, const juce::StringArray& folderFiles, const juce::File& folder,
                                         const juce::StringArray& heldElsewhere)
{
    // The scan's order depends on the file system; a seeded pick draws from a sorted list.
    const auto& pool = pickOrder (folderFiles);
    const juce::StringArray noFiles;
    const auto roleFiles = role.has_value() ? filesOfRole (*role, folder) : RoleFileLists::Files { noFiles, pool };
    Pick chosen { {}, role.has_value() && roleFiles.all.isEmpty() };
    const auto& files = roleFiles.all.isEmpty() ? pool : roleFiles.all;
    auto& random = generator();

    // Never-picked and silent files are excluded like held ones; when only held and refused
    // files are left, a held one is shared rather than a refused one taken.
    const RefusedFiles refused (neverPicks, catalogue);
    juce::StringArray excluded (heldElsewhere);
    excluded.addArray (refused.paths());

    const auto pickFrom = [&] (const juce::StringArray& candidates) -> juce::String
    {
        auto path = SamplePicker::pick (candidates, excluded, random);

        if (refused.contains (path))
            path = SamplePicker::pick (candidates, refused.paths(), random);

        return refused.contains (path) ? juce::String() : path;
    };

    // Within a role, files their names place come first: a sound's category is a likelier
    // mistake. Only a free one is taken; held or never-picked, the whole role is drawn from.
    if (! roleFiles.byNames.isEmpty())
        if (const auto path = SamplePicker::pick (roleFiles.byNames, excluded, random); ! excluded.contains (path))
            chosen.path = path;

    if (chosen.path.isEmpty())
        chosen.path = pickFrom (files);

    if (chosen.path.isEmpty() && &files != &pool)
    {
        chosen.roleFellBack = true;
        chosen.path = pickFrom (pool);
    }

    return chosen;
}

juce::String PadFilePicker::pickWithin (const juce::StringArray& candidates,
                                        const std::function<bool (const juce::String&)>& inPack,
                                        const juce::StringArray& heldElsewhere)
{
    const auto isFree = takeable (heldElsewhere);
    const auto checkPack = static_cast<bool> (inPack);
    juce::StringArray free;

    // Only free files are listed, so one draw settles it and a small pack is never shared.
    for (const auto& path : candidates)
        if ((! checkPack || inPack (path)) && isFree (path))
            free.add (path);

    return free.isEmpty() ? juce::String() : free[generator().nextInt (free.size())];
}

std::function<bool (const juce::String&)> PadFilePicker::takeable (const juce::StringArray& heldElsewhere)
{
    auto refused = std::make_shared<const RefusedFiles> (neverPicks, catalogue);
    return [refused, &heldElsewhere] (const juce::String& path)
    { return ! refused->contains (path) && ! heldElsewhere.contains (path); };
}

const juce::StringArray& PadFilePicker::pickOrder (const juce::StringArray& folderFiles) const
{
    return picksAreSeeded ? sortedFolderFiles : folderFiles;
}

juce::Random& PadFilePicker::generator()
{
    return picksAreSeeded ? seededRandom : juce::Random::getSystemRandom();
}

RoleFileLists::Files PadFilePicker::filesOfRole (DrumCategory role, const juce::File& folder)
{
    const auto listed = roleFileLists.filesOf (role, catalogue, folder, picksAreSeeded);
    const auto folderPrefix = juce::File::addTrailingSeparator (folder.getFullPathName());
    juce::StringArray joiningByNames, joining, leaving;

    // The corrections are few; only those of this folder's catalogued files that move a file
    // into or out of the role change the lists.
    for (const auto& [path, corrected] : corrections.all())
    {
        if (! path.startsWith (folderPrefix))
            continue;

        const auto known = catalogue.find (path);

        if (! known.has_value())
            continue;

        const auto inRole = SampleCatalogue::knowsCategory (*known) && known->category == role;

        if (corrected == role)
        {
            if (! inRole || known->source == CategorySource::audio)
                joiningByNames.add (path);

            if (! inRole)
                joining.add (path);
        }
        else if (inRole)
        {
            leaving.add (path);
        }
    }

    const auto withCorrections = [this, &leaving] (const juce::StringArray& list, const juce::StringArray& joiningList,
                                                   juce::StringArray& corrected) -> const juce::StringArray&
    {
        if (joiningList.isEmpty() && leaving.isEmpty())
            return list;

        corrected = list;

        for (const auto& path : leaving)
            corrected.removeString (path);

        corrected.addArray (joiningList);

        if (picksAreSeeded)
            corrected.sort (false);

        return corrected;
    };

    return { withCorrections (listed.byNames, joiningByNames, correctedRoleFilesByNames),
             withCorrections (listed.all, joining, correctedRoleFiles) };
}

void PadFilePicker::seed (juce::int64 seed, const juce::StringArray& folderFiles)
{
    // Every seeded pick, by role or from the whole folder, draws from this generator.
    seededRandom.setSeed (SeedMixer::mix (seed));
    picksAreSeeded = true;
    folderScanned (folderFiles);
}

void PadFilePicker::folderScanned (const juce::StringArray& folderFiles)
{
    if (! picksAreSeeded)
        return;

    sortedFolderFiles = folderFiles;
    sortedFolderFiles.sort (false);
}

std::optional<DrumCategory> PadFilePicker::categoryOf (const juce::String& path)
{
    if (const auto corrected = corrections.find (path))
        return corrected;

    if (const auto known = catalogue.find (path); known.has_value() && SampleCatalogue::knowsCategory (*known))
        return known->category;

    return std::nullopt;
}

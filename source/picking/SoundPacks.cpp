#include "SoundPacks.h"

#include "FolderPacks.h"
#include "PackPrefix.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
using Point = std::vector<float>;

// The format is near-certain evidence of a session, the sound's character only a hint, spread
// over all its values: a file of another format within its category stands three times as far
// apart as one differing by a typical spread in every value of its sound. The container (WAV,
// FLAC, AIFF), known from the name alone, weighs half as much: weighed as the rate and depth
// are, it outvotes the sound and splits a library by container before by recording. Tuned on
// the Hydrogen kits linked into one folder and sorted into folders by type
// (scripts/measure-together.py).
constexpr float formatWeight = 3.0f;
constexpr float containerWeight = 1.5f;
constexpr float noiseFloorWeight = 0.7f;
// A split is kept when it takes away at least this share of the spread around the centre.
constexpr float clearSplitGain = 0.25f;
constexpr int meansIterations = 12;

/** What the grouping knows of each analysed file: where its recording puts it, its category
    (one bit), and the files it goes with whatever their sound, those sharing a pack prefix. */
struct Files
{
    std::vector<Point> points;
    std::vector<std::uint32_t> categories;
    std::vector<int> formatOf; // container, rate and depth
    std::vector<int> unitOf; // -1 for a file that goes alone
    int numUnits = 0;
    /** The units whose files hold a kit, each a pack whatever the sound says. */
    std::vector<std::vector<int>> kitUnits;
};

juce::String containerOf (const juce::String& path)
{
    const auto extension = path.fromLastOccurrenceOf (".", false, false).toLowerCase();
    return extension == "aif" ? juce::String ("aiff") : extension;
}

Point pointOf (const SoundCharacter::Vector& character)
{
    constexpr auto numSound = static_cast<size_t> (SoundFeatures::numValues);
    const auto soundScale = 1.0f / std::sqrt (static_cast<float> (numSound));
    Point point (character);

    for (size_t v = 0; v < point.size(); ++v)
        point[v] *= v < numSound ? soundScale : (v + 1 == point.size() ? noiseFloorWeight : formatWeight);

    return point;
}

float distanceSquared (const Point& a, const Point& b)
{
    float sum = 0.0f;

    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);

    return sum;
}

Point centreOf (const std::vector<Point>& points, const std::vector<int>& members)
{
    Point centre (points[static_cast<size_t> (members.front())].size(), 0.0f);

    for (const auto m : members)
        for (size_t i = 0; i < centre.size(); ++i)
            centre[i] += points[static_cast<size_t> (m)][i];

    for (auto& c : centre)
        c /= static_cast<float> (members.size());

    return centre;
}

float spreadOf (const std::vector<Point>& points, const std::vector<int>& members)
{
    const auto centre = centreOf (points, members);
    float sum = 0.0f;

    for (const auto m : members)
        sum += distanceSquared (points[static_cast<size_t> (m)], centre);

    return sum;
}

int farthestFrom (const std::vector<Point>& points, const std::vector<int>& members, const Point& from)
{
    return *std::max_element (members.begin(), members.end(), [&] (int a, int b)
                              { return distanceSquared (points[static_cast<size_t> (a)], from) < distanceSquared (points[static_cast<size_t> (b)], from); });
}

/** How many of a kit's sounds members hold (FolderPacks::kitSoundsIn). */
int kitSoundsOf (const Files& known, const std::vector<int>& members)
{
    std::uint32_t categories = 0;

    for (const auto m : members)
        categories |= known.categories[static_cast<size_t> (m)];

    return FolderPacks::kitSoundsIn (categories);
}

bool holdsAKit (const Files& known, const std::vector<int>& members) { return kitSoundsOf (known, members) == 3; }

/** Whether members share one container, rate and depth. */
bool oneFormat (const Files& known, const std::vector<int>& members)
{
    const auto first = known.formatOf[static_cast<size_t> (members.front())];
    return std::all_of (members.begin(), members.end(), [&] (int m) { return known.formatOf[static_cast<size_t> (m)] == first; });
}

/** The index of the nearest of centres for each member, the files of a unit going together
    where their summed distance is least. */
std::vector<size_t> nearestCentres (const Files& known, const std::vector<int>& members, const std::vector<Point>& centres)
{
    const auto numCentres = centres.size();
    std::vector<float> distances (members.size() * numCentres);
    std::vector<float> unitDistances (static_cast<size_t> (known.numUnits) * numCentres, 0.0f);

    for (size_t i = 0; i < members.size(); ++i)
    {
        const auto m = static_cast<size_t> (members[i]);
        const auto unit = known.unitOf[m];

        for (size_t c = 0; c < numCentres; ++c)
        {
            const auto distance = distanceSquared (known.points[m], centres[c]);
            distances[i * numCentres + c] = distance;

            if (unit >= 0)
                unitDistances[static_cast<size_t> (unit) * numCentres + c] += distance;
        }
    }

    std::vector<size_t> nearest;
    nearest.reserve (members.size());

    for (size_t i = 0; i < members.size(); ++i)
    {
        const auto unit = known.unitOf[static_cast<size_t> (members[i])];
        const auto* toCentres = unit >= 0 ? unitDistances.data() + static_cast<size_t> (unit) * numCentres
                                          : distances.data() + i * numCentres;
        nearest.push_back (static_cast<size_t> (std::min_element (toCentres, toCentres + numCentres) - toCentres));
    }

    return nearest;
}

/** Splits members in two while that clearly separates them; the groups found go to groups. A
    clear split that leaves only a few files on one side sets those aside (odd files, not a
    recording of their own) and goes on with the rest. A split may leave a side without a kit
    (a session's cymbals, say): keeping mixed sessions together for want of a kit on each side
    costs more rolls than the odd cymbal pack does. */
void split (const Files& known, std::vector<int> members, std::vector<std::vector<int>>& groups, std::vector<int>& setAside)
{
    const auto& points = known.points;

    if (static_cast<int> (members.size()) < 2 * SoundPacks::smallestPack)
    {
        groups.push_back (std::move (members));
        return;
    }

    // Two-means from the two most distant files, which needs no random start.
    std::vector<Point> centres { points[static_cast<size_t> (farthestFrom (points, members, centreOf (points, members)))] };
    centres.push_back (points[static_cast<size_t> (farthestFrom (points, members, centres.front()))]);
    std::vector<int> a, b;

    for (int iteration = 0; iteration < meansIterations; ++iteration)
    {
        a.clear();
        b.clear();
        const auto nearest = nearestCentres (known, members, centres);

        for (size_t i = 0; i < members.size(); ++i)
            (nearest[i] == 0 ? a : b).push_back (members[i]);

        if (a.empty() || b.empty())
            break;

        centres = { centreOf (points, a), centreOf (points, b) };
    }

    if (a.empty() || b.empty()
        || spreadOf (points, a) + spreadOf (points, b) > (1.0f - clearSplitGain) * spreadOf (points, members))
    {
        groups.push_back (std::move (members));
        return;
    }

    if (a.size() < b.size())
        std::swap (a, b);

    // A split of one format's kit that leaves a kit on neither side found the kit's
    // instruments (its drums from its cymbals), not its recordings.
    if (oneFormat (known, members) && holdsAKit (known, members) && ! holdsAKit (known, a) && ! holdsAKit (known, b))
    {
        groups.push_back (std::move (members));
        return;
    }

    if (static_cast<int> (b.size()) < SoundPacks::smallestPack)
    {
        setAside.insert (setAside.end(), b.begin(), b.end());
        split (known, std::move (a), groups, setAside);
        return;
    }

    split (known, std::move (a), groups, setAside);
    split (known, std::move (b), groups, setAside);
}

/** The files set aside join the group whose centre is nearest. */
void joinNearest (const Files& known, const std::vector<int>& setAside, std::vector<std::vector<int>>& groups)
{
    if (setAside.empty())
        return;

    std::vector<Point> centres;

    for (const auto& group : groups)
        centres.push_back (centreOf (known.points, group));

    const auto nearest = nearestCentres (known, setAside, centres);

    for (size_t i = 0; i < setAside.size(); ++i)
        groups[nearest[i]].push_back (setAside[i]);
}

/** The known files' points, the container's following the character's, and their units: the
    files of one container whose names share a pack prefix, when they hold more than one of a
    kit's sounds ("808_Kick", "808_Snare"), go together. */
Files filesToGroup (const juce::StringArray& files, const std::vector<int>& indices, const SoundCharacter& character,
                    const RecordingTraits::Lookup& traitsOf)
{
    Files known;
    juce::StringArray containers, formats;

    for (const auto i : indices)
        containers.addIfNotAlreadyThere (containerOf (files[i]));

    std::map<juce::String, std::vector<int>> byPrefix;

    for (const auto i : indices)
    {
        const auto& path = files[i];
        const auto container = containerOf (path);
        auto location = pointOf (*character.of (path));

        for (const auto& each : containers)
            location.push_back (each == container ? containerWeight : 0.0f);

        const auto named = PackPrefix::leadsWithOwnWord (path);
        location.push_back (named ? containerWeight : 0.0f);

        const auto category = character.categoryOf (path);
        known.points.push_back (std::move (location));
        known.categories.push_back (category.has_value() ? 1u << static_cast<unsigned> (*category) : 0u);
        known.unitOf.push_back (-1);

        auto format = container;

        if (const auto* traits = traitsOf ? traitsOf (path) : nullptr)
            format << " " << juce::roundToInt (traits->sampleRate) << " " << traits->bitsPerSample;

        if (named)
            format << " named";

        formats.addIfNotAlreadyThere (format);
        known.formatOf.push_back (formats.indexOf (format));
        const auto point = static_cast<int> (known.points.size() - 1);

        if (const auto prefix = PackPrefix::of (path); prefix.isNotEmpty())
            byPrefix[prefix + " " + format].push_back (point);
    }

    for (const auto& [prefix, members] : byPrefix)
    {
        const auto kitSounds = kitSoundsOf (known, members);

        if (members.size() < 2 || kitSounds < 2)
            continue;

        for (const auto m : members)
            known.unitOf[static_cast<size_t> (m)] = known.numUnits;

        ++known.numUnits;

        if (kitSounds == 3)
            known.kitUnits.push_back (members);
    }

    return known;
}

} // namespace

PackMap SoundPacks::group (const juce::StringArray& files, const SoundCharacter& character, const RecordingTraits::Lookup& traitsOf)
{
    std::vector<int> known;

    for (int i = 0; i < files.size(); ++i)
        if (character.of (files[i]) != nullptr)
            known.push_back (i);

    if (static_cast<int> (known.size()) < 2 * smallestPack)
        return {};

    const auto grouped = filesToGroup (files, known, character, traitsOf);
    std::vector<std::vector<int>> groups;
    std::vector<int> setAside;

    // The files sharing a pack prefix that hold a kit are a pack whatever their sound; the
    // format, the name and the sound tell the rest apart, the files of a unit going together.
    std::vector<char> inKitUnit (known.size(), 0);

    for (const auto& unit : grouped.kitUnits)
    {
        groups.push_back (unit);

        for (const auto m : unit)
            inKitUnit[static_cast<size_t> (m)] = 1;
    }

    std::vector<int> rest;

    for (int m = 0; m < static_cast<int> (known.size()); ++m)
        if (inKitUnit[static_cast<size_t> (m)] == 0)
            rest.push_back (m);

    if (static_cast<int> (rest.size()) >= SoundPacks::smallestPack)
        split (grouped, std::move (rest), groups, setAside);
    else
        setAside = std::move (rest);

    if (groups.size() < 2)
        return {};

    joinNearest (grouped, setAside, groups);

    // Each pack lists its files in the order given.
    for (auto& group : groups)
        std::sort (group.begin(), group.end());

    std::sort (groups.begin(), groups.end());
    std::vector<juce::StringArray> packs;

    for (const auto& group : groups)
    {
        juce::StringArray packFiles;

        for (const auto member : group)
            packFiles.add (files[known[static_cast<size_t> (member)]]);

        packs.push_back (std::move (packFiles));
    }

    return PackMap (std::move (packs));
}

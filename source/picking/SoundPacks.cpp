#include "SoundPacks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
using Point = std::vector<float>;

// The format is near-certain evidence of a session, the sound's character only a hint, spread
// over all its values: a file of another format within its category stands three times as far
// apart as one differing by a typical spread in every value of its sound. Tuned on the
// Hydrogen kits linked into one folder (scripts/measure-together.py).
constexpr float formatWeight = 3.0f;
constexpr float noiseFloorWeight = 0.7f;
// A split is kept when it takes away at least this share of the spread around the centre.
constexpr float clearSplitGain = 0.25f;
constexpr int meansIterations = 12;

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

/** Splits members in two while that clearly separates them; the groups found go to groups. A
    clear split that leaves only a few files on one side sets those aside (odd files, not a
    recording of their own) and goes on with the rest. */
void split (const std::vector<Point>& points, std::vector<int> members, std::vector<std::vector<int>>& groups,
            std::vector<int>& setAside)
{
    if (static_cast<int> (members.size()) < 2 * SoundPacks::smallestPack)
    {
        groups.push_back (std::move (members));
        return;
    }

    // Two-means from the two most distant files, which needs no random start.
    auto first = points[static_cast<size_t> (farthestFrom (points, members, centreOf (points, members)))];
    auto second = points[static_cast<size_t> (farthestFrom (points, members, first))];
    std::vector<int> a, b;

    for (int iteration = 0; iteration < meansIterations; ++iteration)
    {
        a.clear();
        b.clear();

        for (const auto m : members)
            (distanceSquared (points[static_cast<size_t> (m)], first) <= distanceSquared (points[static_cast<size_t> (m)], second) ? a : b).push_back (m);

        if (a.empty() || b.empty())
            break;

        first = centreOf (points, a);
        second = centreOf (points, b);
    }

    if (a.empty() || b.empty()
        || spreadOf (points, a) + spreadOf (points, b) > (1.0f - clearSplitGain) * spreadOf (points, members))
    {
        groups.push_back (std::move (members));
        return;
    }

    if (a.size() < b.size())
        std::swap (a, b);

    if (static_cast<int> (b.size()) < SoundPacks::smallestPack)
    {
        setAside.insert (setAside.end(), b.begin(), b.end());
        split (points, std::move (a), groups, setAside);
        return;
    }

    split (points, std::move (a), groups, setAside);
    split (points, std::move (b), groups, setAside);
}

/** The files set aside join the group whose centre is nearest. */
void joinNearest (const std::vector<Point>& points, const std::vector<int>& setAside, std::vector<std::vector<int>>& groups)
{
    std::vector<Point> centres;

    for (const auto& group : groups)
        centres.push_back (centreOf (points, group));

    for (const auto m : setAside)
    {
        size_t nearest = 0;

        for (size_t g = 1; g < centres.size(); ++g)
            if (distanceSquared (points[static_cast<size_t> (m)], centres[g]) < distanceSquared (points[static_cast<size_t> (m)], centres[nearest]))
                nearest = g;

        groups[nearest].push_back (m);
    }
}

} // namespace

PackMap SoundPacks::group (const juce::StringArray& files, const SoundCharacter& character)
{
    std::vector<int> known;

    for (int i = 0; i < files.size(); ++i)
        if (character.of (files[i]) != nullptr)
            known.push_back (i);

    if (static_cast<int> (known.size()) < 2 * smallestPack)
        return {};

    std::vector<Point> points;
    points.reserve (known.size());

    for (const auto i : known)
        points.push_back (pointOf (*character.of (files[i])));

    std::vector<int> all (known.size());
    std::iota (all.begin(), all.end(), 0);
    std::vector<std::vector<int>> groups;
    std::vector<int> setAside;
    split (points, std::move (all), groups, setAside);

    if (groups.size() < 2)
        return {};

    joinNearest (points, setAside, groups);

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

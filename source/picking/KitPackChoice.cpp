#include "KitPackChoice.h"

#include <map>

int KitPackChoice::choose (const PackMap& packs, const juce::String* paths, int numPads, std::uint32_t padsToRoll,
                           juce::Random& random, const Candidates& drawnFrom)
{
    if (packs.isEmpty())
        return -1;

    std::map<int, int> votes;
    int chosen = -1;

    for (int pad = 0; pad < numPads; ++pad)
    {
        if ((padsToRoll & (1u << pad)) != 0 || paths[pad].isEmpty())
            continue;

        const auto pack = packs.packOf (paths[pad]);

        if (pack < 0)
            continue;

        if (++votes[pack] > (chosen < 0 ? 0 : votes[chosen]))
            chosen = pack;
    }

    if (chosen >= 0)
        return chosen;

    if (drawnFrom)
        if (const auto& candidates = drawnFrom(); ! candidates.empty())
            return candidates[static_cast<size_t> (random.nextInt (static_cast<int> (candidates.size())))];

    return random.nextInt (packs.size());
}

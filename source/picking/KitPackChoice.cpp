#include "KitPackChoice.h"

#include <map>

int KitPackChoice::choose (const PackMap& packs, const juce::String* paths, int numPads, std::uint32_t padsToRoll,
                           juce::Random& random)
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

    return chosen >= 0 ? chosen : random.nextInt (packs.size());
}

/*
 * Counts votes per pack from the pads not being rolled, keeping the first pack to take the lead;
 * with no such votes it draws by weights, or uniformly when the weights are absent or unusable.
 */
#include "KitPackChoice.h"

#include <map>

int KitPackChoice::choose (const PackMap& packs, const juce::String* paths, int numPads, std::uint32_t padsToRoll,
                           juce::Random& random, const Weights& weights)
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

        // Strict greater-than keeps the earlier leader on a tie: pads 0 and 1 in pack 3, then pads
        // 2 and 3 in pack 5, give 2 votes each, and 3 stays chosen.
        if (++votes[pack] > (chosen < 0 ? 0 : votes[chosen]))
            chosen = pack;
    }

    if (chosen >= 0)
        return chosen;

    if (weights)
        if (const auto drawn = drawWeighted (weights(), packs.size(), random); drawn >= 0)
            return drawn;

    return random.nextInt (packs.size());
}

int KitPackChoice::drawWeighted (const std::vector<double>& weights, int numPacks, juce::Random& random)
{
    if (static_cast<int> (weights.size()) != numPacks)
        return -1;

    double total = 0.0;

    for (const auto weight : weights)
        total += juce::jmax (0.0, weight);

    if (! (total > 0.0))
        return -1;

    // Subtracts each positive weight until the point lands: weights {1, 0, 3} and point 2.5 skip
    // pack 1, and 2.5 - 1 = 1.5 < 3 picks pack 2.
    auto point = random.nextDouble() * total;
    auto last = -1;

    for (int pack = 0; pack < numPacks; ++pack)
    {
        const auto weight = juce::jmax (0.0, weights[static_cast<size_t> (pack)]);

        if (weight <= 0.0)
            continue;

        last = pack;

        if (point < weight)
            return pack;

        point -= weight;
    }

    return last; // rounding left the point at the very end
}

/*
 * Sums over the rolled roles: a full weight for each role the pack's names hold, and half for each
 * role only its sound holds.
 */
#include "PackRoleFit.h"

double PackRoleFit::weight (const FolderPacks::Categories& pack, std::uint32_t roles) noexcept
{
    double sum = 0.0;

    for (const auto category : DrumCategories::all)
    {
        const auto bit = 1u << static_cast<unsigned> (category);

        if ((roles & bit) == 0)
            continue;

        if ((pack.byNames & bit) != 0)
            sum += namedRole;
        else if ((pack.all & bit) != 0)
            sum += soundRole;
    }

    return sum;
}

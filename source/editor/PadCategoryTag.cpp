#include "PadCategoryTag.h"

PadCategoryTag PadCategoryTag::of (const PadRole& role, bool roleFellBack, std::optional<DrumCategory> fileCategory, bool locked)
{
    if (role.has_value())
    {
        if (roleFellBack)
            return { PadRoles::readableName (role), true };

        if (locked && fileCategory.has_value() && *fileCategory != *role)
            return { "not " + PadRoles::readableName (role), false };

        return { PadRoles::readableName (role), false };
    }

    // "other" tells nothing a blank does not.
    if (fileCategory.has_value() && *fileCategory != DrumCategory::other)
        return { PadRoles::readableName (PadRole (*fileCategory)), false };

    return {};
}

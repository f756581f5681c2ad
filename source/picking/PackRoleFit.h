#pragma once

#include "FolderPacks.h"

#include <cstdint>

/** How well a pack fills the roles a roll asks for, as the weight a roll draws the pack by: each
    role the pack's names place counts fully, one only its sound places counts half (its files
    are likelier mistakes), one it lacks nothing. So every pack that holds any rolled role can
    be drawn, a pack lacking some of them less often, and one holding none only when no pack
    holds any. Pure functions of their arguments. */
class PackRoleFit
{
public:
    static constexpr double namedRole = 1.0;
    static constexpr double soundRole = 0.5;

    /** roles: one bit a category (1 << category). 0 for no roles. */
    static double weight (const FolderPacks::Categories& pack, std::uint32_t roles) noexcept;
};

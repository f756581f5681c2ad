#pragma once

#include <cstddef>

/** Checks a host-saved state blob before the framework's value-tree reader sees it. That reader
    trusts the counts it finds: a damaged blob claiming two billion children or properties makes
    it reserve gigabytes or loop for minutes, and deep nesting overflows its recursion. */
class StateBlobCheck
{
public:
    /** True when the bytes are exactly one value tree in the framework's binary format: every
        string terminated, every count and size within the bytes that follow, every value of a
        known type and length, and trees and arrays nested at most 32 levels deep. */
    static bool isWellFormedTree (const void* data, std::size_t size);
};

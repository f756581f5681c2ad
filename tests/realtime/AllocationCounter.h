#pragma once

/** While an instance lives, counts the heap allocations of the thread that made it. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    long count() const;
};

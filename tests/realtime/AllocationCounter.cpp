// Counts heap allocations made by the current thread while counting is switched on. Replaces
// the global operator new and wraps malloc, calloc and realloc (see -Wl,--wrap in CMake).
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// With the linker's --wrap option, calls to malloc, calloc and realloc reach the __wrap_ functions
// below, and the __real_ names reach the library's own allocators.
extern "C" void* __real_malloc (size_t);
extern "C" void* __real_calloc (size_t, size_t);
extern "C" void* __real_realloc (void*, size_t);

namespace
{
// Both are thread_local, so allocations on other threads are never counted against the thread
// under test.
thread_local bool counting = false;
thread_local long allocations = 0;

void noteAllocation()
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C" void* __wrap_malloc (size_t size) { noteAllocation(); return __real_malloc (size); }
extern "C" void* __wrap_calloc (size_t n, size_t size) { noteAllocation(); return __real_calloc (n, size); }
extern "C" void* __wrap_realloc (void* p, size_t size) { noteAllocation(); return __real_realloc (p, size); }

void* operator new (size_t size)
{
    noteAllocation();

    // A zero-size request asks for one byte so that new still returns a usable non-null pointer.
    // Calling __real_malloc directly notes this allocation once rather than twice.
    if (auto* p = __real_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return __real_malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { noteAllocation(); return __real_malloc (size == 0 ? 1 : size); }
// Freeing is not counted.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, size_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t) noexcept { std::free (p); }

// The total is reset before counting starts. Counters on one thread share one total and one
// switch.
AllocationCounter::AllocationCounter()
{
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

// The total keeps its value after the destructor stops counting, until the next instance resets
// it.
long AllocationCounter::count() const
{
    return allocations;
}

/*
 * Each thread keeps the owner of its innermost scope; a scope swaps itself in and restores the
 * previous owner, so nested scopes unwind in order.
 */
#include "pads/BackgroundLoadScope.h"

#include <utility>

namespace
{
thread_local const void* ownerLoadingInBackground = nullptr;
} // namespace

BackgroundLoadScope::BackgroundLoadScope (const void* owner) : previous (std::exchange (ownerLoadingInBackground, owner)) {}

BackgroundLoadScope::~BackgroundLoadScope() { ownerLoadingInBackground = previous; }

bool BackgroundLoadScope::covers (const void* owner) { return owner != nullptr && ownerLoadingInBackground == owner; }

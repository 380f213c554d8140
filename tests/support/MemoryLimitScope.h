#pragma once
// Restores the memory limit when a test that injected one ends, also when an
// assertion ends it early.

#include "ReservedArray.h"

#include <cstddef>

struct MemoryLimitScope {
    size_t before = memory_guard::Limit();
    MemoryLimitScope() = default;
    MemoryLimitScope(const MemoryLimitScope &) = delete;
    MemoryLimitScope &operator=(const MemoryLimitScope &) = delete;
    ~MemoryLimitScope() { memory_guard::SetLimit(before); }
};

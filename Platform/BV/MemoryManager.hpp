#pragma once
// The platform's memory manager. Modules route their global allocation here, so the live blocks of a
// module can be counted (a run and an unload must leave none behind).

#include <cstddef>

namespace BV {

class MemoryManager {
public:
    static void* Allocate(std::size_t size);
    static void* AllocateAligned(std::size_t size, std::size_t alignment);
    static void Free(void* block) noexcept;
    static void FreeAligned(void* block, std::size_t alignment) noexcept;

    static std::size_t LiveBlocks() noexcept;
    static std::size_t LiveBytes() noexcept;

    // For tests: allocations that fail with std::bad_alloc, as on a machine out of memory. The fault is
    // asked before each allocation (it must not allocate itself) and fails it by answering true; null
    // (the default) fails none.
    using AllocationFault = bool (*)(std::size_t size, void* context) noexcept;
    static void SetAllocationFault(AllocationFault fault, void* context) noexcept;
    // Fails the count-th allocation from now (1: the very next) and no other; 0 fails none.
    static void FailAllocation(std::size_t count) noexcept;
};

}  // namespace BV

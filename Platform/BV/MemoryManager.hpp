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
};

}  // namespace BV

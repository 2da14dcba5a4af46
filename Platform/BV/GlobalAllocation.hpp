/*
 * Replaces every form of global new and delete: plain and array forms call Allocate and Free,
 * aligned forms call AllocateAligned and FreeAligned, and nothrow forms wrap the same calls.
 * Because the manager records each block's offset from its raw allocation, any delete here can
 * free a block made by any new here, whatever form made it.
 */
#pragma once
// Routes global new and delete of one binary (a module, a host program) to the platform's memory manager.
// Include in exactly one source file of that binary. All processes of the platform route their allocation
// here, so a block may be made on one side of a module boundary and freed on the other.

#include "BV/MemoryManager.hpp"

#include <cstddef>
#include <new>

// Throws std::bad_alloc on failure, as throwing new must; a zero size still gets its own block
// with a header.
void* operator new(std::size_t size) { return BV::MemoryManager::Allocate(size); }
void* operator new[](std::size_t size) { return BV::MemoryManager::Allocate(size); }
// Alignments no larger than the manager's header size fall back to plain Allocate inside
// AllocateAligned.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return BV::MemoryManager::AllocateAligned(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return BV::MemoryManager::AllocateAligned(size, static_cast<std::size_t>(alignment));
}
// The manager reports failure, test faults included, by throwing std::bad_alloc; nothrow new must
// answer null instead, so every exception is caught here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return BV::MemoryManager::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return BV::MemoryManager::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return BV::MemoryManager::AllocateAligned(size, static_cast<std::size_t>(alignment));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return BV::MemoryManager::AllocateAligned(size, static_cast<std::size_t>(alignment));
    } catch (...) {
        return nullptr;
    }
}

// Null is passed through; Free returns at once for it.
void operator delete(void* block) noexcept { BV::MemoryManager::Free(block); }
void operator delete[](void* block) noexcept { BV::MemoryManager::Free(block); }
// Sized deletes ignore the size, since each block records its own in its header.
void operator delete(void* block, std::size_t) noexcept { BV::MemoryManager::Free(block); }
void operator delete[](void* block, std::size_t) noexcept { BV::MemoryManager::Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { BV::MemoryManager::Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { BV::MemoryManager::Free(block); }
// The alignment is passed on but unused: FreeAligned frees through the offset stored with the
// block.
void operator delete(void* block, std::align_val_t alignment) noexcept
{
    BV::MemoryManager::FreeAligned(block, static_cast<std::size_t>(alignment));
}
void operator delete[](void* block, std::align_val_t alignment) noexcept
{
    BV::MemoryManager::FreeAligned(block, static_cast<std::size_t>(alignment));
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept
{
    BV::MemoryManager::FreeAligned(block, static_cast<std::size_t>(alignment));
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept
{
    BV::MemoryManager::FreeAligned(block, static_cast<std::size_t>(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    BV::MemoryManager::FreeAligned(block, static_cast<std::size_t>(alignment));
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    BV::MemoryManager::FreeAligned(block, static_cast<std::size_t>(alignment));
}

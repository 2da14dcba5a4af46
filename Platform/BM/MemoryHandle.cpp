/*
 * A handle is the address of a header's data pointer; the header, also from the memory manager,
 * carries the size beside it, and BlockOf casts the handle back to the header. Copying makes a
 * fresh handle and copies the bytes; killing frees the data, then the header.
 */
#include "BM/MemoryHandle.hpp"

#include "BV/MemoryManager.hpp"

#include <cstring>

namespace {

// The handle points at the block's first member; the size travels with it.
struct HandleBlock {
    char* data;
    std::size_t size;
};

HandleBlock* BlockOf(GSHandle handle) { return reinterpret_cast<HandleBlock*>(handle); }

}  // namespace

GSHandle BMAllocateHandle(std::size_t size)
{
    auto* block = static_cast<HandleBlock*>(BV::MemoryManager::Allocate(sizeof(HandleBlock)));
    // A zero-byte request still gets one byte, so the data pointer is never null; the recorded
    // size stays 0.
    block->data = static_cast<char*>(BV::MemoryManager::Allocate(size > 0 ? size : 1));
    block->size = size;
    std::memset(block->data, 0, size > 0 ? size : 1);
    return &block->data;
}

std::size_t BMGetHandleSize(GSHandle handle) { return handle != nullptr ? BlockOf(handle)->size : 0; }

std::int32_t BMHandleToHandle(GSHandle source, GSHandle* target)
{
    if (target == nullptr) return -50;
    if (source == nullptr) {
        *target = nullptr;
        return 0;
    }
    const std::size_t size = BMGetHandleSize(source);
    *target = BMAllocateHandle(size);
    if (size > 0) std::memcpy(**target, *source, size);
    return 0;
}

void BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr) return;
    HandleBlock* block = BlockOf(*handle);
    BV::MemoryManager::Free(block->data);
    BV::MemoryManager::Free(block);
    *handle = nullptr;
}

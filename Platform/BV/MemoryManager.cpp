/*
 * Every block comes from malloc or aligned_alloc with room in front for two words, its size and
 * its offset from the raw pointer, so Free can undo either allocation path and lower the live
 * counters by the right amount. Before each allocation CheckFault lets tests force std::bad_alloc
 * through a one-shot countdown or a fault callback.
 */
#include "BV/MemoryManager.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace BV {

namespace {

std::atomic<std::size_t> liveBlocks{0};
std::atomic<std::size_t> liveBytes{0};

std::atomic<MemoryManager::AllocationFault> fault{nullptr};
std::atomic<void*> faultContext{nullptr};
std::atomic<std::size_t> failCountdown{0};

void CheckFault(std::size_t size)
{
    // The countdown is lowered atomically and never below zero; only the call that finds it at 1
    // fails. Example: FailAllocation(2) lets the next allocation through (2 to 1) and fails the
    // one after (1 to 0).
    std::size_t countdown = failCountdown.load(std::memory_order_relaxed);
    while (countdown > 0 && !failCountdown.compare_exchange_weak(countdown, countdown - 1, std::memory_order_relaxed)) {
    }
    if (countdown == 1) throw std::bad_alloc();
    // The context is stored before the fault, both with release, so a fault loaded here is seen
    // with its context.
    const MemoryManager::AllocationFault test = fault.load(std::memory_order_acquire);
    if (test != nullptr && test(size, faultContext.load(std::memory_order_acquire))) throw std::bad_alloc();
}

// Each block carries its size in front of it, padded to keep the caller's alignment.
constexpr std::size_t HeaderSize = alignof(std::max_align_t);

void* Track(void* raw, std::size_t offset, std::size_t size)
{
    auto* user = static_cast<char*>(raw) + offset;
    reinterpret_cast<std::size_t*>(user)[-1] = size;
    reinterpret_cast<std::size_t*>(user)[-2] = offset;
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(size, std::memory_order_relaxed);
    return user;
}

void Untrack(void* user, std::size_t& offset)
{
    const std::size_t size = reinterpret_cast<std::size_t*>(user)[-1];
    offset = reinterpret_cast<std::size_t*>(user)[-2];
    liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    liveBytes.fetch_sub(size, std::memory_order_relaxed);
}

}  // namespace

void* MemoryManager::Allocate(std::size_t size)
{
    CheckFault(size);
    void* raw = std::malloc(size + HeaderSize);
    if (raw == nullptr) throw std::bad_alloc();
    return Track(raw, HeaderSize, size);
}

void* MemoryManager::AllocateAligned(std::size_t size, std::size_t alignment)
{
    if (alignment <= HeaderSize) return Allocate(size);
    CheckFault(size);
    // The header takes a whole alignment unit so the user block stays aligned.
    const std::size_t total = ((size + alignment - 1) / alignment + 1) * alignment;
    // Example: size 100 with alignment 64 gives total (163 / 64 + 1) * 64 = 192, a multiple of the
    // alignment as aligned_alloc requires, with the user block starting 64 bytes in.
    void* raw = std::aligned_alloc(alignment, total);
    if (raw == nullptr) throw std::bad_alloc();
    return Track(raw, alignment, size);
}

void MemoryManager::Free(void* block) noexcept
{
    if (block == nullptr) return;
    std::size_t offset = 0;
    Untrack(block, offset);
    std::free(static_cast<char*>(block) - offset);
}

// The alignment is not needed: Untrack reads back the offset recorded by whichever path made the
// block.
void MemoryManager::FreeAligned(void* block, std::size_t) noexcept
{
    Free(block);
}

std::size_t MemoryManager::LiveBlocks() noexcept { return liveBlocks.load(std::memory_order_relaxed); }
std::size_t MemoryManager::LiveBytes() noexcept { return liveBytes.load(std::memory_order_relaxed); }

void MemoryManager::SetAllocationFault(AllocationFault test, void* context) noexcept
{
    faultContext.store(context, std::memory_order_release);
    fault.store(test, std::memory_order_release);
}

void MemoryManager::FailAllocation(std::size_t count) noexcept { failCountdown.store(count, std::memory_order_relaxed); }

}  // namespace BV

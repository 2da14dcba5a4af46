#include "ExchangeStructure/FileBytes.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace ExchangeStructure {

namespace {

// A large file's block is written once from start to end: first touching it a page at a time costs more
// than reading the file (a fault per 4 KiB), so the whole pages inside it are offered to the kernel's
// transparent huge pages. Only a hint: where the kernel gives none, nothing changes.
void AskForLargePages(char* block, std::size_t size)
{
    constexpr std::size_t LargePage = std::size_t(2) << 20;
    if (size < 2 * LargePage) return;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) / page * page;
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

FileBytes FileBytes::Allocate(std::size_t size)
{
    FileBytes bytes;
    // Not zeroed: the file's bytes overwrite them, and zeroing would touch every page once more.
    bytes.block_ = std::make_unique_for_overwrite<char[]>(size + 1);
    bytes.size_ = size;
    bytes.block_[size] = '\0';
    AskForLargePages(bytes.block_.get(), size);
    return bytes;
}

FileBytes FileBytes::Copy(std::string_view text)
{
    FileBytes bytes = Allocate(text.size());
    if (!text.empty()) std::memcpy(bytes.Data(), text.data(), text.size());
    return bytes;
}

void FileBytes::Shorten(std::size_t size)
{
    if (size >= size_) return;
    size_ = size;
    block_[size] = '\0';
}

char* FileBytes::Release()
{
    size_ = 0;
    return block_.release();
}

}  // namespace ExchangeStructure

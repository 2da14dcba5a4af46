#include "ExchangeStructure/FileBytes.hpp"

#include <cstring>

namespace ExchangeStructure {

FileBytes FileBytes::Allocate(std::size_t size)
{
    FileBytes bytes;
    // Not zeroed: the file's bytes overwrite them, and zeroing would touch every page once more.
    bytes.block_ = std::make_unique_for_overwrite<char[]>(size + 1);
    bytes.size_ = size;
    bytes.block_[size] = '\0';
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

#pragma once
// A file's bytes as read from its path once: the reader of the exchange structure reads them, then
// IfcOpenShell parses these very bytes, so the two never see two different files.
//
// The block holds one byte more than the file, a NUL after its last byte. IfcOpenShell's lexer, once it
// has passed over blanks or a comment at the end of its buffer, looks at the byte after the end for the
// "/" of a further comment; the NUL stops it there instead of letting it read on.

#include <cstddef>
#include <memory>
#include <string_view>

namespace ExchangeStructure {

class FileBytes {
public:
    FileBytes() = default;

    // size bytes to fill and the NUL after them; throws std::bad_alloc when there is no room.
    static FileBytes Allocate(std::size_t size);
    // A copy of text, held as a file's bytes are.
    static FileBytes Copy(std::string_view text);

    char* Data() { return block_.get(); }
    std::size_t Size() const { return size_; }
    std::string_view Text() const { return block_ ? std::string_view(block_.get(), size_) : std::string_view(); }

    // Keeps the first size bytes only (a file that got shorter while it was read).
    void Shorten(std::size_t size);

    // Hands over the block of Size() + 1 bytes, made with new[]: whoever takes it frees it with delete[].
    char* Release();

private:
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
};

}  // namespace ExchangeStructure

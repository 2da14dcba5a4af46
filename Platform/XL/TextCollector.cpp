#include "XL/TextCollector.hpp"

#include <algorithm>

namespace XL {

namespace {
// A buffer up to this size stays for the next item; most texts fit it.
constexpr std::size_t KeptCapacity = 4096;
}  // namespace

void TextCollector::Append(std::string_view piece)
{
    const std::size_t needed = text_.size() + piece.size();
    if (needed > text_.capacity()) {
        // While the buffer moves both copies are held, so both are charged until the old one goes.
        const std::size_t capacity = std::max(needed, 2 * text_.capacity());
        const std::uint64_t before = charge_.Held();
        charge_.Add(capacity + 1);
        text_.reserve(capacity);
        charge_.Drop(before);
    }
    text_.append(piece);
}

void TextCollector::Clear()
{
    if (text_.capacity() > KeptCapacity) {
        std::string().swap(text_);
        charge_.ReleaseAll();
    } else {
        text_.clear();
    }
}

}  // namespace XL

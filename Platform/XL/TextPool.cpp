#include "XL/TextPool.hpp"

#include <algorithm>

namespace XL {

namespace {
constexpr std::size_t BlockUnits = 64 * 1024;
constexpr char16_t EmptyText[1] = {u'\0'};
}  // namespace

char16_t* TextPool::Begin(std::size_t units)
{
    // The index entry is charged first, so a text that fits its block is never refused for it later.
    charge_.Add(sizeof(const char16_t*));
    if (units == 0) return nullptr;
    const std::size_t needed = units + 1;
    if (blocks_.empty() || capacity_ - used_ < needed) {
        // A text longer than a block gets a block of its own size.
        const std::size_t capacity = std::max(BlockUnits, needed);
        try {
            charge_.Add(capacity * sizeof(char16_t));
        } catch (...) {
            charge_.Drop(sizeof(const char16_t*));
            throw;
        }
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(capacity));
        capacity_ = capacity;
        used_ = 0;
    }
    return blocks_.back().get() + used_;
}

std::size_t TextPool::Commit(std::size_t used)
{
    if (used == 0) {
        starts_.push_back(EmptyText);
    } else {
        char16_t* start = blocks_.back().get() + used_;
        start[used] = u'\0';
        used_ += used + 1;
        starts_.push_back(start);
    }
    return starts_.size() - 1;
}

void TextPool::clear()
{
    starts_.clear();
    blocks_.clear();
    used_ = capacity_ = 0;
    charge_.ReleaseAll();
}

}  // namespace XL

#include "XL/TextPool.hpp"

#include <algorithm>

namespace XL {

namespace {
constexpr std::size_t BlockUnits = 64 * 1024;
}  // namespace

std::size_t TextPool::Add(std::u16string_view text)
{
    const std::size_t units = text.size() + 1;
    if (blocks_.empty() || capacity_ - used_ < units) {
        // A text longer than a block gets a block of its own size.
        capacity_ = std::max(BlockUnits, units);
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(capacity_));
        used_ = 0;
    }
    char16_t* start = blocks_.back().get() + used_;
    std::copy(text.begin(), text.end(), start);
    start[text.size()] = u'\0';
    used_ += units;
    starts_.push_back(start);
    return starts_.size() - 1;
}

void TextPool::clear()
{
    starts_.clear();
    blocks_.clear();
    used_ = capacity_ = 0;
}

}  // namespace XL

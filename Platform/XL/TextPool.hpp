#pragma once
// The texts of a workbook part (its shared strings, a sheet's own texts), each zero-terminated, packed into
// large blocks: a table of millions of short or empty texts costs their units and one pointer each, not
// a string object each, and growing it never copies what it holds.

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace XL {

class TextPool {
public:
    // The text's number: the count of texts added before it.
    std::size_t Add(std::u16string_view text);
    std::size_t size() const { return starts_.size(); }
    // Zero-terminated; stays in place while the pool lives.
    const char16_t* operator[](std::size_t index) const { return starts_[index]; }
    void clear();

private:
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t used_ = 0;      // units used of the last block
    std::size_t capacity_ = 0;  // units of the last block
    std::deque<const char16_t*> starts_;
};

}  // namespace XL

#pragma once
// The texts of a workbook part (its shared strings, a sheet's own texts), each zero-terminated, packed into
// large blocks: a table of millions of short or empty texts costs their units and one pointer each, not
// a string object each, and growing it never copies what it holds. Every empty text shares one
// terminator. The blocks and the index entries are charged to the book's budget.

#include "XL/MemoryBudget.hpp"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace XL {

class TextPool {
public:
    explicit TextPool(MemoryBudget& budget) : charge_(budget) {}

    // Room for a text of at most `units` units (null for none), to be written and then kept by Commit.
    // Throws BudgetExceeded when it does not fit the budget.
    char16_t* Begin(std::size_t units);
    // Keeps the first `used` units written since Begin as the next text; returns its number, the count
    // of texts added before it.
    std::size_t Commit(std::size_t used);

    std::size_t size() const { return starts_.size(); }
    // Zero-terminated; stays in place while the pool lives.
    const char16_t* operator[](std::size_t index) const { return starts_[index]; }
    void clear();

private:
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    std::size_t used_ = 0;      // units used of the last block
    std::size_t capacity_ = 0;  // units of the last block
    std::deque<const char16_t*> starts_;
    BudgetCharge charge_;
};

}  // namespace XL

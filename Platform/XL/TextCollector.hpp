#pragma once
// The UTF-8 text of one item gathered from the pieces the XML parser hands over, until the item ends.
// Its buffer is charged to the book's budget as it grows, so one text of hundreds of megabytes is
// refused for the budget before it is held.

#include "XL/MemoryBudget.hpp"

#include <string>
#include <string_view>

namespace XL {

class TextCollector {
public:
    explicit TextCollector(MemoryBudget& budget) : charge_(budget) {}

    // Throws BudgetExceeded when the grown text would not fit the budget.
    void Append(std::string_view piece);
    const std::string& Text() const { return text_; }
    // Empty again; a buffer grown large is handed back.
    void Clear();

private:
    std::string text_;
    BudgetCharge charge_;
};

}  // namespace XL

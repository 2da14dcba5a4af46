#pragma once
// The text of one string item: a shared string (<si>) or an inline string (<is>). Plain text (<t>) and
// rich text runs (<r><t>) are joined; phonetic hints (<rPh>) are not part of the text.

#include "XL/TextCollector.hpp"
#include "XL/TextPool.hpp"

#include <cstddef>
#include <string_view>

namespace XL {

class StringItem {
public:
    explicit StringItem(MemoryBudget& budget) : utf8_(budget) {}

    // Called for the elements and text inside the item, not for the item element itself. Text may
    // throw BudgetExceeded.
    void StartElement(std::string_view name);
    void EndElement(std::string_view name);
    void Text(std::string_view text);

    // Adds the item's text to the pool and returns its number; the item is empty again afterwards.
    std::size_t AddTo(TextPool& pool);
    // Empty again, for an item whose text is not wanted.
    void Clear();

private:
    TextCollector utf8_;
    int phoneticDepth_ = 0;
    int textDepth_ = 0;
};

// Adds a cell's UTF-8 text to the pool as UTF-16, with the _xHHHH_ escapes Excel writes for characters
// XML cannot carry decoded (_x005F_ escapes a literal underscore); returns its number.
std::size_t AddCellText(TextPool& pool, std::string_view utf8);

}  // namespace XL

#pragma once
// One worksheet of a loaded workbook: the kind of each used cell and the text of its string cells.

#include "XL/Book.hpp"
#include "XL/SharedStrings.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace XL {

class ZipPackage;

// Only cells with a value are kept; a cell without one (a formatted empty cell) only widens the used row
// range. What the sheet keeps, and its reading, are charged to the book's budget.
class Worksheet final : public Sheet {
public:
    Worksheet(const SharedStrings& sharedStrings, MemoryBudget& budget)
        : shared_(sharedStrings), budget_(budget), cellCharge_(budget), own_(budget)
    {
    }

    // False with a reason when the part cannot be read, a cell is damaged (a reference that cannot be
    // read, a shared string index that is not a number or names no string) or the sheet needs more
    // memory than the budget has left.
    bool Parse(ZipPackage& package, const std::string& partName, std::string& error);

    int firstRow() const override { return firstRow_; }
    int lastRow() const override { return lastRow_; }
    CellType cellType(int row, int col) const override;
    const char16_t* readStr(int row, int col, Format** format = nullptr) override;

    // What the worksheet parser records of one cell.
    enum class TextSource : std::uint8_t { None, Shared, Own };
    // Twelve bytes: a sheet of millions of cells is mostly this record.
    struct Cell {
        std::int32_t row;
        std::uint16_t col;
        std::uint8_t type;  // a CellType; CELLTYPE_EMPTY while reading: a cell without a value given again
        TextSource source;
        std::uint32_t text;
    };
    // Blocks rather than one array: no reallocation doubles the memory while a large sheet is read.
    using Cells = std::deque<Cell>;

private:
    const Cell* Find(int row, int col) const;
    // Orders the cells by row and column where the part did not; of a cell given twice the later counts.
    void SortCells();

    const SharedStrings& shared_;
    MemoryBudget& budget_;
    Cells cells_;                        // sorted by row, then column
    BudgetCharge cellCharge_;            // of cells_
    TextPool own_;                       // texts of inline strings and formula results
    int firstRow_ = 0;
    int lastRow_ = 0;
};

// "H12" -> row 11, column 7. False for anything that is not a reference inside the sheet's bounds.
bool ParseCellReference(const char* reference, int& row, int& col);
// Row 11, column 7 -> "H12".
std::string CellReference(int row, int col);

}  // namespace XL

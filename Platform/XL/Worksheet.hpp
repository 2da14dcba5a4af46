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

class Worksheet final : public Sheet {
public:
    explicit Worksheet(const SharedStrings& sharedStrings) : shared_(sharedStrings) {}

    // False with a reason when the part cannot be read or a cell is damaged (a reference that cannot be
    // read, a shared string index that is not a number or names no string).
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
        std::uint8_t type;  // a CellType
        TextSource source;
        std::uint32_t text;
    };
    // Blocks rather than one array: no reallocation doubles the memory while a large sheet is read.
    using Cells = std::deque<Cell>;

private:
    const Cell* Find(int row, int col) const;

    const SharedStrings& shared_;
    Cells cells_;                        // sorted by row, then column
    TextPool own_;                       // texts of inline strings and formula results
    int firstRow_ = 0;
    int lastRow_ = 0;
};

// "H12" -> row 11, column 7. False for anything that is not a reference inside the sheet's bounds.
bool ParseCellReference(const char* reference, int& row, int& col);
// Row 11, column 7 -> "H12".
std::string CellReference(int row, int col);

}  // namespace XL

#pragma once
// The spreadsheet reader that takes LibXL's place: reads .xlsx workbooks (cell texts as UTF-16).
// Only the operations the add-on uses exist.

#include <cstdint>

namespace XL {

// Largest size one part of a workbook file may expand to; a bigger part makes load() fail instead of
// keeping the reader busy with a zip bomb. Returns the previous limit (default 256 MiB).
std::uint64_t SetPartSizeLimit(std::uint64_t bytes);
// Largest number of bytes one book may hold in memory: what it keeps of the parts it reads (cells with
// a value, texts, their index entries, the sheet list) and its working memory while it reads them. A
// cell without a value costs nothing but the row bounds. Over it, load() or getSheet() fails and says
// so. Returns the previous budget (default 512 MiB).
std::uint64_t SetWorkbookMemoryBudget(std::uint64_t bytes);

enum CellType {
    CELLTYPE_EMPTY = 0,
    CELLTYPE_NUMBER = 1,
    CELLTYPE_STRING = 2,
    CELLTYPE_BOOLEAN = 3,
    CELLTYPE_BLANK = 4,
    CELLTYPE_ERROR = 5
};

class Format;

class Sheet {
public:
    // 0-based index of the first row holding used cells.
    virtual int firstRow() const = 0;
    // 0-based index one past the last row holding used cells.
    virtual int lastRow() const = 0;
    // A cell without a value (a formatted empty cell) reads as CELLTYPE_EMPTY: nothing of it is kept.
    virtual CellType cellType(int row, int col) const = 0;
    // Zero-terminated UTF-16 text of a string cell, null for any other cell. Owned by the book.
    virtual const char16_t* readStr(int row, int col, Format** format = nullptr) = 0;

protected:
    ~Sheet() = default;
};

class Book {
public:
    // Host path (drive paths are mapped by FW::ToNativePath). False when the file is not a readable
    // workbook, has fewer than three worksheets or its third cannot be read; errorMessage() then says why.
    virtual bool load(const char16_t* path, const char16_t* tempFile = nullptr) = 0;
    // Worksheet by 0-based index in the workbook's sheet order, read when first asked for; null when there
    // is none, or when it cannot be read, and errorMessage() then says why.
    virtual Sheet* getSheet(int index) = 0;
    // "ok", or why the last load failed.
    virtual const char* errorMessage() const = 0;
    virtual void release() = 0;

protected:
    ~Book() = default;
};

}  // namespace XL

XL::Book* xlCreateXMLBookW();

#include "XL/Worksheet.hpp"

#include "XL/StringItem.hpp"
#include "XL/XmlReader.hpp"

#include <algorithm>
#include <cstring>

namespace XL {

namespace {

constexpr int MaxRows = 1'048'576;
constexpr int MaxCols = 16'384;

bool ParseRowNumber(const char* text, int& row)
{
    long value = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (++digits > 7) return false;
        value = value * 10 + (*text - '0');
    }
    if (digits == 0 || *text != '\0' || value < 1 || value > MaxRows) return false;
    row = static_cast<int>(value - 1);
    return true;
}

// Decimal digits only, as Excel writes an index; anything else (a sign, blanks, a fraction) is damage.
bool ParseIndex(const std::string& text, std::uint64_t& index)
{
    if (text.empty() || text.size() > 10) return false;
    index = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        index = index * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

// A text from the file as a reason shows it: in quotes, cut short at a character's start when long, so a
// damaged part cannot flood the report.
std::string Quoted(std::string_view text)
{
    constexpr std::size_t Shown = 40;
    if (text.size() <= Shown) return "\"" + std::string(text) + "\"";
    std::size_t cut = Shown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

// The cell kinds of the t attribute that matter for the cell's type.
enum class ValueKind { Number, SharedString, FormulaString, InlineString, Boolean, Error };

ValueKind KindOf(const char* t)
{
    if (t == nullptr) return ValueKind::Number;
    if (std::strcmp(t, "s") == 0) return ValueKind::SharedString;
    if (std::strcmp(t, "str") == 0) return ValueKind::FormulaString;
    if (std::strcmp(t, "inlineStr") == 0) return ValueKind::InlineString;
    if (std::strcmp(t, "b") == 0) return ValueKind::Boolean;
    if (std::strcmp(t, "e") == 0) return ValueKind::Error;
    return ValueKind::Number;  // "n", and "d" (ISO dates) which the spreadsheet shows as numbers
}

// Of a shared string number the reason quotes no more than Quoted shows; a longer text is no number.
constexpr std::size_t KeptIndexBytes = 64;

class WorksheetHandler final : public XmlHandler {
public:
    WorksheetHandler(const SharedStrings& shared, Worksheet::Cells& cells, BudgetCharge& cellCharge, TextPool& own,
                     MemoryBudget& budget)
        : shared_(shared), cells_(cells), cellCharge_(cellCharge), own_(own), inline_(budget), formula_(budget)
    {
    }

    bool Sorted() const { return sorted_; }
    // The used rows, of cells with a value or without: [first, last), empty when first == last.
    int FirstRow() const { return firstRow_; }
    int LastRow() const { return lastRow_; }

    void StartElement(std::string_view name, const char** attributes) override
    {
        if (inCell_) {
            StartInCell(name);
        } else if (name == "c" && inSheetData_) {
            StartCell(attributes);
        } else if (name == "row" && inSheetData_) {
            const char* r = FindAttribute(attributes, "r");
            if (r == nullptr) {
                ++row_;
            } else if (!ParseRowNumber(r, row_)) {
                Fail("a row's number " + Quoted(r) + " names no row of a worksheet");
                return;
            }
            col_ = -1;
        } else if (name == "sheetData") {
            inSheetData_ = true;
        }
    }

    void EndElement(std::string_view name) override
    {
        if (!inCell_) {
            if (name == "sheetData") inSheetData_ = false;
            return;
        }
        if (name == "c") {
            FinishCell();
        } else if (name == "v") {
            inValue_ = false;
        } else if (name == "is") {
            inInline_ = false;
        } else if (inInline_) {
            inline_.EndElement(name);
        }
    }

    void Text(std::string_view text) override
    {
        if (inValue_) {
            // Only a text result and a shared string number are read from a value; a number, boolean or
            // error only has one.
            if (kind_ == ValueKind::FormulaString) {
                formula_.Append(text);
            } else if (kind_ == ValueKind::SharedString) {
                index_.append(text.substr(0, KeptIndexBytes - std::min(KeptIndexBytes, index_.size())));
            }
        } else if (inInline_) {
            inline_.Text(text);
        }
    }

private:
    void StartCell(const char** attributes)
    {
        const char* r = FindAttribute(attributes, "r");
        if (r != nullptr) {
            if (!ParseCellReference(r, row_, col_)) {
                Fail("a cell's reference " + Quoted(r) + " names no cell of a worksheet");
                return;
            }
        } else {
            // Without a reference a cell follows the one before it.
            if (row_ < 0) row_ = 0;
            if (++col_ >= MaxCols) {
                Fail("too many cells in row " + std::to_string(row_ + 1));
                return;
            }
        }
        kind_ = KindOf(FindAttribute(attributes, "t"));
        inCell_ = true;
        hasValue_ = false;
        hasInline_ = false;
        index_.clear();
        formula_.Clear();
        inline_.Clear();
    }

    void StartInCell(std::string_view name)
    {
        if (inInline_) {
            inline_.StartElement(name);
        } else if (name == "v") {
            inValue_ = true;
            hasValue_ = true;
        } else if (name == "is") {
            inInline_ = true;
            hasInline_ = true;
        }
    }

    void FinishCell()
    {
        inCell_ = false;
        Worksheet::Cell cell{row_, static_cast<std::uint16_t>(col_), CELLTYPE_EMPTY, Worksheet::TextSource::None, 0};
        switch (kind_) {
        case ValueKind::SharedString:
            if (hasValue_) {
                // A text that names no shared string would lose the cell's row without a word.
                std::uint64_t index = 0;
                if (!ParseIndex(index_, index)) {
                    Fail("cell " + CellReference(row_, col_) + " gives " + Quoted(index_) +
                         " as its shared string number, which is not a number");
                    return;
                }
                if (index >= shared_.size()) {
                    Fail("cell " + CellReference(row_, col_) + " refers to shared string " + std::to_string(index) +
                         ", but the workbook has " + std::to_string(shared_.size()));
                    return;
                }
                cell.type = CELLTYPE_STRING;
                cell.source = Worksheet::TextSource::Shared;
                cell.text = static_cast<std::uint32_t>(index);
            }
            break;
        case ValueKind::FormulaString:
            // A text formula result; a value that is there but empty is the empty text.
            if (hasValue_) {
                cell.type = CELLTYPE_STRING;
                cell.source = Worksheet::TextSource::Own;
                cell.text = static_cast<std::uint32_t>(AddCellText(own_, formula_.Text()));
            }
            break;
        case ValueKind::InlineString:
            if (hasInline_) {
                cell.type = CELLTYPE_STRING;
                cell.source = Worksheet::TextSource::Own;
                cell.text = static_cast<std::uint32_t>(inline_.AddTo(own_));
            }
            break;
        case ValueKind::Boolean:
            if (hasValue_) cell.type = CELLTYPE_BOOLEAN;
            break;
        case ValueKind::Error:
            if (hasValue_) cell.type = CELLTYPE_ERROR;
            break;
        case ValueKind::Number:
            if (hasValue_) cell.type = CELLTYPE_NUMBER;
            break;
        }
        firstRow_ = seenAny_ ? std::min(firstRow_, row_) : row_;
        lastRow_ = seenAny_ ? std::max(lastRow_, row_ + 1) : row_ + 1;
        // A cell without a value past every cell so far covers none and is not kept; one given where a
        // cell may stand already is kept until the sort, so that the later of the two still counts.
        if (!seenAny_ || row_ > lastSeenRow_ || (row_ == lastSeenRow_ && col_ > lastSeenCol_)) {
            seenAny_ = true;
            lastSeenRow_ = row_;
            lastSeenCol_ = col_;
            if (cell.type == CELLTYPE_EMPTY) return;
        } else {
            sorted_ = false;
        }
        cellCharge_.Add(sizeof(Worksheet::Cell));
        cells_.push_back(cell);
    }

    const SharedStrings& shared_;
    Worksheet::Cells& cells_;
    BudgetCharge& cellCharge_;
    TextPool& own_;
    StringItem inline_;
    TextCollector formula_;
    std::string index_;
    ValueKind kind_ = ValueKind::Number;
    int row_ = -1;
    int col_ = -1;
    int firstRow_ = 0;
    int lastRow_ = 0;
    bool seenAny_ = false;
    int lastSeenRow_ = 0;
    int lastSeenCol_ = 0;
    bool inSheetData_ = false;
    bool inCell_ = false;
    bool inValue_ = false;
    bool inInline_ = false;
    bool hasValue_ = false;
    bool hasInline_ = false;
    bool sorted_ = true;
};

bool Before(const Worksheet::Cell& a, const Worksheet::Cell& b)
{
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

}  // namespace

bool ParseCellReference(const char* reference, int& row, int& col)
{
    const char* at = reference;
    long column = 0;
    int letters = 0;
    for (; (*at >= 'A' && *at <= 'Z') || (*at >= 'a' && *at <= 'z'); ++at) {
        if (++letters > 3) return false;
        column = column * 26 + ((*at | 0x20) - 'a' + 1);
    }
    if (letters == 0 || column > MaxCols) return false;
    if (!ParseRowNumber(at, row)) return false;
    col = static_cast<int>(column - 1);
    return true;
}

std::string CellReference(int row, int col)
{
    std::string letters;
    for (int n = col + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + std::to_string(row + 1);
}

bool Worksheet::Parse(ZipPackage& package, const std::string& partName, std::string& error)
{
    cells_.clear();
    cellCharge_.ReleaseAll();
    own_.clear();
    firstRow_ = lastRow_ = 0;
    WorksheetHandler handler(shared_, cells_, cellCharge_, own_, budget_);
    if (!ParseXmlPart(package, partName, handler, budget_, error)) return false;
    if (!handler.Sorted()) {
        try {
            SortCells();
        } catch (const BudgetExceeded&) {
            error = OverBudget(budget_, partName);
            return false;
        }
    }
    firstRow_ = handler.FirstRow();
    lastRow_ = handler.LastRow();
    return true;
}

void Worksheet::SortCells()
{
    // The sort's scratch holds up to a copy of the cells.
    BudgetCharge scratch(budget_);
    scratch.Add(cells_.size() * sizeof(Cell));
    std::stable_sort(cells_.begin(), cells_.end(), Before);
    std::size_t kept = 0;
    for (std::size_t at = 0; at < cells_.size(); ++at) {
        if (kept > 0 && !Before(cells_[kept - 1], cells_[at])) cells_[kept - 1] = cells_[at];
        else cells_[kept++] = cells_[at];
    }
    // A cell without a value that replaced an earlier one is gone with it.
    const auto end = std::remove_if(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(kept),
                                    [](const Cell& cell) { return cell.type == CELLTYPE_EMPTY; });
    cells_.erase(end, cells_.end());
    cellCharge_.Drop(cellCharge_.Held() - cells_.size() * sizeof(Cell));
}

const Worksheet::Cell* Worksheet::Find(int row, int col) const
{
    if (col < 0 || col >= MaxCols) return nullptr;
    const Cell probe{row, static_cast<std::uint16_t>(col), CELLTYPE_EMPTY, TextSource::None, 0};
    const auto it = std::lower_bound(cells_.begin(), cells_.end(), probe, Before);
    return it != cells_.end() && it->row == row && it->col == col ? &*it : nullptr;
}

CellType Worksheet::cellType(int row, int col) const
{
    const Cell* cell = Find(row, col);
    return cell != nullptr ? static_cast<CellType>(cell->type) : CELLTYPE_EMPTY;
}

const char16_t* Worksheet::readStr(int row, int col, Format** format)
{
    if (format != nullptr) *format = nullptr;
    const Cell* cell = Find(row, col);
    if (cell == nullptr || cell->type != CELLTYPE_STRING) return nullptr;
    return cell->source == TextSource::Shared ? shared_[cell->text] : own_[cell->text];
}

}  // namespace XL


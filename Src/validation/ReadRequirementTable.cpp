#include "validation/ReadRequirementTable.hpp"

#include "XL/Book.hpp"

#include <memory>
#include <new>
#include <string>

namespace Gridmark {

namespace {

constexpr int DisciplineColumn = 7;  // H
constexpr int RequirementColumns = 5;  // H to L

struct BookRelease {
    void operator()(XL::Book* book) const { book->release(); }
};

// The text of a string cell as UTF-16, taken as it is; any other cell reads as the empty text.
BV::UniString CellText(XL::Sheet& sheet, int row, int col)
{
    if (sheet.cellType(row, col) != XL::CELLTYPE_STRING) return BV::UniString();
    return BV::UniString(sheet.readStr(row, col, nullptr));
}

// Far beyond a real Industry Mapping, whose rows hold a few MB of text.
constexpr std::size_t DefaultRequirementTextBudget = std::size_t(256) << 20;
std::size_t requirementTextBudget = DefaultRequirementTextBudget;

// Reads the rows into table; false with the reader's reason when the workbook cannot be read.
bool ReadRows(const BV::UniString& workbookPath, const BV::UniString& discipline, RequirementTable& table,
              std::string& whyNot)
{
    if (workbookPath.IsEmpty()) {
        whyNot = "no workbook file is chosen";
        return false;
    }
    const std::unique_ptr<XL::Book, BookRelease> book(xlCreateXMLBookW());
    if (!book) throw std::bad_alloc();
    XL::Sheet* sheet = book->load(workbookPath.ToUStr(), nullptr) ? book->getSheet(2) : nullptr;
    if (sheet == nullptr) {
        whyNot = book->errorMessage();
        return false;
    }

    const BV::UniString all("All");
    const BV::UniString noPropertySet("N.A");
    bool header = true;
    std::size_t textRead = 0;
    for (int row = sheet->firstRow(); row < sheet->lastRow(); ++row) {
        if (header) {
            header = false;
            continue;
        }
        BV::UniString texts[RequirementColumns];
        for (int i = 0; i < RequirementColumns; ++i) {
            texts[i] = CellText(*sheet, row, DisciplineColumn + i);
            textRead += texts[i].GetLength();
        }
        if (textRead > requirementTextBudget) {
            const std::size_t bytes = requirementTextBudget * 2;
            whyNot = "its requirement rows hold more than " +
                     (bytes % (1 << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes") +
                     " of text";
            return false;
        }
        BV::UniString& rowDiscipline = texts[0];
        BV::UniString& className = texts[1];
        BV::UniString& typeText = texts[2];
        BV::UniString& propertySet = texts[3];
        BV::UniString& property = texts[4];
        rowDiscipline.Trim();
        className.Trim();
        typeText.ReplaceAll("*", "");
        typeText.Trim();
        propertySet.Trim();
        property.Trim();

        if (!(discipline == rowDiscipline || discipline == all) || propertySet == noPropertySet) continue;

        // Keys and property sets keep the order of their first row; a repeated property stays repeated.
        PropertySetTable& sets = table[ClassKey(className, typeText)];
        if (PropertyNameList* names = sets.GetPtr(propertySet)) names->Push(property);
        else sets.Add(propertySet, PropertyNameList{property});
    }
    return true;
}

}  // namespace

void SetRequirementTextBudget(std::size_t units)
{
    requirementTextBudget = units == 0 ? DefaultRequirementTextBudget : units;
}

bool ReadRequirementTable(const BV::UniString& workbookPath, const BV::UniString& discipline, RequirementTable& table,
                          std::string* whyNot)
{
    std::string reason;
    bool read = false;
    try {
        read = ReadRows(workbookPath, discipline, table, reason);
    } catch (const std::bad_alloc&) {
        // A workbook too large for the memory left is one the run cannot use, not a reason to stop the host.
        reason = "there is not enough memory to read it";
    }
    if (!read) {
        table.Clear();
        if (whyNot != nullptr) *whyNot = std::move(reason);
    }
    return read;
}

}  // namespace Gridmark

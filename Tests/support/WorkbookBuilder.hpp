#pragma once
// Writes real .xlsx files (a zip package with workbook, relationships, content types, shared strings
// and worksheets), so tests read their fixtures through the real workbook reader.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace GridmarkTest {

class WorkbookBuilder {
public:
    // One worksheet. Rows and columns are 0-based, as the reader numbers them ("H12" is row 11, col 7).
    // Setting a cell again replaces it.
    class Sheet {
    public:
        explicit Sheet(std::string name) : name_(std::move(name)) {}
        const std::string& Name() const { return name_; }

        Sheet& SetString(int row, int col, std::string text);  // through the shared string table
        Sheet& SetInlineString(int row, int col, std::string text);
        Sheet& SetRichText(int row, int col, std::vector<std::string> runs);  // a shared string of several runs
        Sheet& SetFormulaText(int row, int col, std::string formula, std::string cachedText);
        Sheet& SetNumber(int row, int col, double value);
        Sheet& SetBoolean(int row, int col, bool value);
        Sheet& SetError(int row, int col, std::string code = "#N/A");
        Sheet& SetBlank(int row, int col);  // a formatted cell without a value
        // Cells that directly follow the cell before them in a row are written without their reference.
        Sheet& OmitFollowingReferences(bool omit = true)
        {
            omitFollowingReferences_ = omit;
            return *this;
        }

    private:
        friend class WorkbookBuilder;
        enum class Kind { Shared, Inline, Rich, Formula, Number, Boolean, Error, Blank };
        struct Cell {
            int row;
            int col;
            Kind kind;
            std::string text;               // text, formula, number or error code
            std::vector<std::string> runs;  // rich text runs, or the cached formula result
        };
        Sheet& Set(Cell cell);

        std::string name_;
        std::vector<Cell> cells_;
        bool omitFollowingReferences_ = false;
    };

    // The returned sheet stays valid while the builder lives.
    Sheet& AddSheet(std::string name);

    // Number the worksheet parts against the sheet order (the first sheet in the highest-numbered part,
    // zip entries in reverse), so only workbook.xml and its relationships tell the order.
    WorkbookBuilder& NumberPartsInReverse(bool reverse = true)
    {
        reverseParts_ = reverse;
        return *this;
    }

    // Throws std::runtime_error when the file cannot be written.
    void Save(const std::filesystem::path& path) const;

private:
    std::deque<Sheet> sheets_;
    bool reverseParts_ = false;
};

// "A", "B", ..., "Z", "AA", ... for a 0-based column.
std::string ColumnLetters(int col);

// One requirement row of an Industry Mapping workbook: columns H to L.
struct MappingRow {
    std::string discipline;
    std::string ifcClass;
    std::string predefinedType;
    std::string propertySet;
    std::string property;
};

// Adds the three sheets of an Industry Mapping workbook; the third holds a header row, then one row per
// entry (empty texts leave their cell out). Returns the third sheet for further cells.
WorkbookBuilder::Sheet& AddIndustryMappingSheets(WorkbookBuilder& builder, const std::vector<MappingRow>& rows);
void WriteIndustryMappingWorkbook(const std::filesystem::path& path, const std::vector<MappingRow>& rows);

}  // namespace GridmarkTest

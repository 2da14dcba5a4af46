/*
 * Turns sheets of recorded cell settings into a spreadsheet package. Each setter appends a cell,
 * and Save sorts each sheet's cells by position, keeps only the last setting at each one, and
 * writes them as rows of <c> elements. Shared and rich text cells go through one shared string
 * table that writes each distinct key once, and that part exists only if such a cell does. Save
 * then builds the content types, the relationships and the workbook part, and passes every part to
 * WriteZipFile. reverseParts_ numbers the worksheet parts backwards and reverses the entries after
 * the first four.
 */
#include "support/WorkbookBuilder.hpp"

#include "support/ZipFile.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

namespace GridmarkTest {

namespace {

const char* const MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const RelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const PackageRelationshipNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";

// Escapes the characters that matter in element text and in double-quoted attributes; every
// attribute written here uses double quotes.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// Text that starts or ends with a space or tab gets xml:space="preserve" so a reader keeps those
// blanks. " a" is marked, but "a b" is not.
void AppendTextElement(std::string& out, const std::string& text)
{
    const bool keepSpace = !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' ||
                                             text.back() == '\t');
    out += keepSpace ? "<t xml:space=\"preserve\">" : "<t>";
    AppendEscaped(out, text);
    out += "</t>";
}

// The shared string table, filled while the worksheets are written.
class SharedStringTable {
public:
    // Index of the item under key; appendItem writes the item's XML only for a key not seen before.
    template <typename AppendItem>
    int Index(std::string key, AppendItem&& appendItem)
    {
        // The new index is the map's size before insertion, so items are numbered 0, 1, 2, ... in
        // first-seen order, matching the order of their <si> elements. A repeated key returns the
        // earlier index and writes nothing.
        const auto [it, added] = indices_.try_emplace(std::move(key), static_cast<int>(indices_.size()));
        if (added) appendItem(items_);
        return it->second;
    }
    bool IsEmpty() const { return indices_.empty(); }
    std::string Xml() const
    {
        // count and uniqueCount are both the number of distinct items, not the number of cells
        // that refer to them.
        const std::string count = std::to_string(indices_.size());
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"") +
               MainNamespace + "\" count=\"" + count + "\" uniqueCount=\"" + count + "\">" + items_ + "</sst>";
    }

private:
    // Maps each key ("t" or "r" plus content) to its item index.
    std::unordered_map<std::string, int> indices_;
    // The <si> elements so far, in index order.
    std::string items_;
};

void AppendNumber(std::string& out, long long value)
{
    // 24 characters hold any long long, since the longest has 20 including the sign.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendColumnLetters(std::string& out, int col)
{
    char letters[4];
    int count = 0;
    // Bijective base 26, built from the last letter. Column 0 gives n=1, which is "A". Column 26
    // gives n=27: (27-1)%26 is 0, so "A", then n=1 gives another "A", so "AA". Column 701 gives
    // "ZZ".
    for (int n = col + 1; n > 0 && count < 4; n = (n - 1) / 26) letters[count++] = static_cast<char>('A' + (n - 1) % 26);
    while (count > 0) out += letters[--count];
}

}  // namespace

// Zero-based: ColumnLetters(0) is "A".
std::string ColumnLetters(int col)
{
    std::string letters;
    AppendColumnLetters(letters, col);
    return letters;
}

WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::Set(Cell cell)
{
    // Duplicate positions are accepted here; Save keeps the last one.
    if (cell.row < 0 || cell.col < 0) throw std::invalid_argument("negative cell position");
    cells_.push_back(std::move(cell));
    return *this;
}

WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetString(int row, int col, std::string text)
{
    return Set(Cell{row, col, Kind::Shared, std::move(text), {}});
}
WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetInlineString(int row, int col, std::string text)
{
    return Set(Cell{row, col, Kind::Inline, std::move(text), {}});
}
WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetRichText(int row, int col, std::vector<std::string> runs)
{
    return Set(Cell{row, col, Kind::Rich, {}, std::move(runs)});
}
WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetFormulaText(int row, int col, std::string formula,
                                                                std::string cachedText)
{
    // The cached result is stored as the only run, which Save reads with runs.front().
    return Set(Cell{row, col, Kind::Formula, std::move(formula), {std::move(cachedText)}});
}
WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetNumber(int row, int col, double value)
{
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back to the same double, so
    // 1.0 becomes "1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Set(Cell{row, col, Kind::Number, std::string(buffer, result.ptr), {}});
}
WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetBoolean(int row, int col, bool value)
{
    return Set(Cell{row, col, Kind::Boolean, value ? "1" : "0", {}});
}
WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetError(int row, int col, std::string code)
{
    return Set(Cell{row, col, Kind::Error, std::move(code), {}});
}
WorkbookBuilder::Sheet& WorkbookBuilder::Sheet::SetBlank(int row, int col)
{
    return Set(Cell{row, col, Kind::Blank, {}, {}});
}

WorkbookBuilder::Sheet& WorkbookBuilder::AddSheet(std::string name) { return sheets_.emplace_back(std::move(name)); }

void WorkbookBuilder::Save(const std::filesystem::path& path) const
{
    SharedStringTable shared;
    const std::size_t count = sheets_.size();
    // With reverseParts_ and three sheets, sheet 0 goes to part 3 and sheet 2 to part 1; otherwise
    // sheet s goes to part s+1.
    auto partNumber = [&](std::size_t sheetIndex) { return reverseParts_ ? count - sheetIndex : sheetIndex + 1; };

    std::vector<std::string> sheetXml(count);
    for (std::size_t s = 0; s < count; ++s) {
        const Sheet& sheet = sheets_[s];
        // Later settings of a cell replace earlier ones; sort positions, not the cells themselves.
        const auto& cells = sheet.cells_;
        std::vector<std::uint32_t> order(cells.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        // The stable sort keeps cells at the same position in the order they were set, which the
        // duplicate skip below relies on.
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return cells[a].row != cells[b].row ? cells[a].row < cells[b].row : cells[a].col < cells[b].col;
        });
        std::string& xml = sheetXml[s];
        xml.reserve(cells.size() * 40 + 256);
        xml += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"";
        xml += MainNamespace;
        xml += "\" xmlns:r=\"";
        xml += RelationshipNamespace;
        xml += "\"><sheetData>";
        // -1 means no row is open yet. previousCol restarts with every row.
        int openRow = -1;
        int previousCol = -1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Sheet::Cell& cell = cells[order[i]];
            // Skips a cell when the next one in order has the same position, so the last setting
            // wins. SetString(0,0,"a") then SetNumber(0,0,1) writes only the number.
            if (i + 1 < order.size() && cells[order[i + 1]].row == cell.row && cells[order[i + 1]].col == cell.col) {
                continue;
            }
            if (cell.row != openRow) {
                if (openRow >= 0) xml += "</row>";
                xml += "<row r=\"";
                AppendNumber(xml, cell.row + 1LL);
                xml += "\">";
                openRow = cell.row;
                previousCol = -1;
            }
            xml += "<c";
            // With omitFollowingReferences_, r is dropped for a cell right after the previous one
            // in its row. Because previousCol restarts at -1, for A1, B1, D1 only D1 gets r.
            if (!sheet.omitFollowingReferences_ || cell.col != previousCol + 1) {
                xml += " r=\"";
                AppendColumnLetters(xml, cell.col);
                AppendNumber(xml, cell.row + 1LL);
                xml += '"';
            }
            previousCol = cell.col;
            switch (cell.kind) {
            case Sheet::Kind::Shared:
            case Sheet::Kind::Rich: {
                int index = 0;
                if (cell.kind == Sheet::Kind::Shared) {
                    // The "t" and "r" prefixes keep a plain text apart from rich text with the
                    // same content.
                    index = shared.Index("t" + cell.text, [&](std::string& items) {
                        items += "<si>";
                        AppendTextElement(items, cell.text);
                        items += "</si>";
                    });
                } else {
                    std::string key = "r";
                    // Each run is prefixed with its length, so runs "ab","c" give "r2:ab1:c" and
                    // "a","bc" give "r1:a2:bc".
                    for (const auto& run : cell.runs) key += std::to_string(run.size()) + ":" + run;
                    index = shared.Index(std::move(key), [&](std::string& items) {
                        items += "<si>";
                        for (std::size_t r = 0; r < cell.runs.size(); ++r) {
                            // Odd runs are bold: run 0 is plain, run 1 bold, run 2 plain.
                            items += r % 2 == 1 ? "<r><rPr><b/></rPr>" : "<r>";
                            AppendTextElement(items, cell.runs[r]);
                            items += "</r>";
                        }
                        items += "</si>";
                    });
                }
                xml += " t=\"s\"><v>";
                AppendNumber(xml, index);
                xml += "</v></c>";
                break;
            }
            case Sheet::Kind::Inline:
                xml += " t=\"inlineStr\"><is>";
                AppendTextElement(xml, cell.text);
                xml += "</is></c>";
                break;
            case Sheet::Kind::Formula:
                xml += " t=\"str\"><f>";
                AppendEscaped(xml, cell.text);
                xml += "</f><v>";
                AppendEscaped(xml, cell.runs.front());
                xml += "</v></c>";
                break;
            case Sheet::Kind::Number:
                // No t attribute, since a cell without one is read as a number.
                xml += "><v>";
                xml += cell.text;
                xml += "</v></c>";
                break;
            case Sheet::Kind::Boolean:
                xml += " t=\"b\"><v>";
                xml += cell.text;
                xml += "</v></c>";
                break;
            case Sheet::Kind::Error:
                xml += " t=\"e\"><v>";
                AppendEscaped(xml, cell.text);
                xml += "</v></c>";
                break;
            case Sheet::Kind::Blank:
                // A blank carries only style 0 and no value.
                xml += " s=\"0\"/>";
                break;
            }
        }
        if (openRow >= 0) xml += "</row>";
        xml += "</sheetData></worksheet>";
    }

    std::string contentTypes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    std::string workbook = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"") +
                           MainNamespace + "\" xmlns:r=\"" + RelationshipNamespace + "\"><sheets>";
    std::string relationships = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                                "<Relationships xmlns=\"" + PackageRelationshipNamespace + "\">";
    for (std::size_t s = 0; s < count; ++s) {
        const std::string number = std::to_string(partNumber(s));
        workbook += "<sheet name=\"";
        AppendEscaped(workbook, sheets_[s].Name());
        // sheetId follows the sheet's order, while r:id follows its part number, so the two differ
        // when parts are reversed.
        workbook += "\" sheetId=\"" + std::to_string(s + 1) + "\" r:id=\"rId" + number + "\"/>";
        contentTypes += "<Override PartName=\"/xl/worksheets/sheet" + number +
                        ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml."
                        "worksheet+xml\"/>";
    }
    // rIdN always targets sheetN.xml, so a reversed workbook's first sheet reaches the last part
    // through rId{count}.
    for (std::size_t n = 1; n <= count; ++n) {
        relationships += "<Relationship Id=\"rId" + std::to_string(n) + "\" Type=\"" + RelationshipNamespace +
                         "/worksheet\" Target=\"worksheets/sheet" + std::to_string(n) + ".xml\"/>";
    }
    if (!shared.IsEmpty()) {
        // The shared strings id comes after the sheet ids, as rId{count+1}.
        relationships += "<Relationship Id=\"rId" + std::to_string(count + 1) + "\" Type=\"" + RelationshipNamespace +
                         "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        contentTypes += "<Override PartName=\"/xl/sharedStrings.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    }
    workbook += "</sheets></workbook>";
    relationships += "</Relationships>";
    contentTypes += "</Types>";
    const std::string packageRelationships =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships xmlns=\"") +
        PackageRelationshipNamespace + "\"><Relationship Id=\"rId1\" Type=\"" + RelationshipNamespace +
        "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

    ZipEntries entries{{"[Content_Types].xml", contentTypes},
                       {"_rels/.rels", packageRelationships},
                       {"xl/workbook.xml", workbook},
                       {"xl/_rels/workbook.xml.rels", relationships}};
    // Shared strings, when present, come fifth, before every worksheet.
    if (!shared.IsEmpty()) entries.emplace_back("xl/sharedStrings.xml", shared.Xml());
    for (std::size_t n = 1; n <= count; ++n) {
        // The inverse of partNumber: with reversal, part 1 holds sheet count-1.
        const std::size_t s = reverseParts_ ? count - n : n - 1;
        entries.emplace_back("xl/worksheets/sheet" + std::to_string(n) + ".xml", std::move(sheetXml[s]));
    }
    // Only the entries after the fixed first four are reversed, so a shared strings part moves to
    // the end along with the sheets.
    if (reverseParts_) std::reverse(entries.begin() + 4, entries.end());
    WriteZipFile(path, entries);
}

// Adds Cover, Read Me and Industry Mapping sheets in that order. The mapping header has "No." in
// column A and the five titles in columns H to L (7 to 11). Each entry gets its 1-based number in
// column A, and empty fields leave their cell unset. The mapping sheet is returned so callers can
// add more cells.
WorkbookBuilder::Sheet& AddIndustryMappingSheets(WorkbookBuilder& builder, const std::vector<MappingRow>& rows)
{
    builder.AddSheet("Cover").SetString(0, 0, "IFC+SG Industry Mapping");
    builder.AddSheet("Read Me").SetString(0, 0, "Columns H to L list the required properties.");
    WorkbookBuilder::Sheet& mapping = builder.AddSheet("Industry Mapping");
    const char* const header[] = {"Discipline", "IFC Class", "Predefined Type", "Property Set", "Property"};
    mapping.SetString(0, 0, "No.");
    for (int i = 0; i < 5; ++i) mapping.SetString(0, 7 + i, header[i]);
    int row = 1;
    for (const MappingRow& entry : rows) {
        mapping.SetNumber(row, 0, row);
        const std::string* const texts[] = {&entry.discipline, &entry.ifcClass, &entry.predefinedType,
                                            &entry.propertySet, &entry.property};
        for (int i = 0; i < 5; ++i) {
            if (!texts[i]->empty()) mapping.SetString(row, 7 + i, *texts[i]);
        }
        ++row;
    }
    return mapping;
}

void WriteIndustryMappingWorkbook(const std::filesystem::path& path, const std::vector<MappingRow>& rows)
{
    WorkbookBuilder builder;
    AddIndustryMappingSheets(builder, rows);
    builder.Save(path);
}

}  // namespace GridmarkTest

/*
 * Tests the xlsx reader behind XL::Book. It loads a workbook archive, finds sheets in workbook
 * order and reads cell types and text from shared strings, inline strings, rich text and formula
 * results. Workbooks come either from WorkbookBuilder or as raw XML through WriteRawWorkbook.
 * Other tests cover the messages for unusable files, the limit on how far one part may expand, and
 * the memory budget of a whole workbook. Both limits are set for the whole process through
 * XL::SetPartSizeLimit and XL::SetWorkbookMemoryBudget, and guard structs restore them. A load
 * needs at least three sheets and reads the third; the other sheets are parsed only when getSheet
 * asks for them.
 */
#include "XL/Book.hpp"

#include "FW/PathMapping.hpp"
#include "support/RawWorkbook.hpp"
#include "support/TempFolder.hpp"
#include "support/WorkbookBuilder.hpp"
#include "support/ZipFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using GridmarkTest::TempFolder;
using GridmarkTest::WorkbookBuilder;

namespace {

// Deleter for BookPtr: a book is given back through release(), so the unique_ptr calls that
// instead of delete when it goes out of scope.
struct BookRelease {
    void operator()(XL::Book* book) const { book->release(); }
};
using BookPtr = std::unique_ptr<XL::Book, BookRelease>;

// Each byte becomes one UTF-16 unit, which matches the path only while it is ASCII.
std::u16string HostPath(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());  // temp paths are ASCII
}

// The failure is recorded without stopping the test, and the book is returned either way, so
// callers still check getSheet for null.
BookPtr LoadedBook(const std::filesystem::path& path)
{
    BookPtr book(xlCreateXMLBookW());
    EXPECT_TRUE(book->load(HostPath(path).c_str(), nullptr)) << book->errorMessage();
    return book;
}

// The marker "<null>" stands for a null pointer from readStr, so one comparison can cover both
// text and its absence.
std::u16string Text(XL::Sheet& sheet, int row, int col)
{
    const char16_t* text = sheet.readStr(row, col, nullptr);
    return text != nullptr ? std::u16string(text) : u"<null>";
}

using GridmarkTest::WriteRawWorkbook;

// Worksheet body with no cells, used to pad workbooks to the three sheets the reader needs.
const std::string EmptySheet = "<sheetData/>";

// Rewrites the expanded size that the zip headers declare for one entry, as a crafted archive would.
void DeclareEntrySize(const std::filesystem::path& path, const std::string& entryName, std::uint32_t size)
{
    // Each zip header keeps a little-endian 16-bit name length and the name at fixed offsets from
    // its signature. Only a header whose name equals entryName gets its 32-bit expanded size
    // overwritten, and exactly one header of each kind must match.
    std::string bytes = GridmarkTest::ReadTextFile(path);
    const auto patch = [&](const std::string& signature, std::size_t nameLengthAt, std::size_t nameAt,
                           std::size_t sizeAt) {
        int patched = 0;
        // Every occurrence of the signature is tried; one whose name field differs from entryName
        // is skipped.
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
            const std::size_t nameLength = byte(nameLengthAt) | (byte(nameLengthAt + 1) << 8);
            if (bytes.compare(at + nameAt, nameLength, entryName) != 0) continue;
            // The size is written least significant byte first; for example, 1000 is 0x3E8 and
            // gives the bytes E8 03 00 00.
            for (int i = 0; i < 4; ++i) bytes[at + sizeAt + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
            ++patched;
        }
        ASSERT_EQ(patched, 1) << signature;
    };
    // Local file header: name length at offset 26, name at 30, expanded size at 22.
    patch(std::string("PK\x03\x04", 4), 26, 30, 22);  // local file header
    // Central directory entry: name length at offset 28, name at 46, expanded size at 24.
    patch(std::string("PK\x01\x02", 4), 28, 46, 24);  // central directory entry
    GridmarkTest::WriteTextFile(path, bytes);
}

}  // namespace

TEST(XlsxReader, ReportsTheKindAndTextOfEachCell)
{
    struct Case {
        const char* what;
        std::function<void(WorkbookBuilder::Sheet&, int col)> set;
        XL::CellType type;
        std::u16string text;  // "<null>" for cells without text
    };
    // Case i is written to column i of row 0 of the first sheet, so each cell's kind and text are
    // checked on their own. The second case repeats the first text to cover one shared string
    // referred to twice. Number, boolean and error cells report their kind but no text.
    const std::vector<Case> cases = {
        {"shared string", [](auto& s, int c) { s.SetString(0, c, "Pset_WallCommon"); }, XL::CELLTYPE_STRING,
         u"Pset_WallCommon"},
        {"shared string used twice", [](auto& s, int c) { s.SetString(0, c, "Pset_WallCommon"); },
         XL::CELLTYPE_STRING, u"Pset_WallCommon"},
        {"markup characters", [](auto& s, int c) { s.SetString(0, c, "a & b <c> \"d\""); }, XL::CELLTYPE_STRING,
         u"a & b <c> \"d\""},
        {"blanks around text kept", [](auto& s, int c) { s.SetString(0, c, " ARC "); }, XL::CELLTYPE_STRING,
         u" ARC "},
        {"empty shared string", [](auto& s, int c) { s.SetString(0, c, ""); }, XL::CELLTYPE_STRING, u""},
        {"escaped control character", [](auto& s, int c) { s.SetString(0, c, "Line_x000A_Break"); },
         XL::CELLTYPE_STRING, u"Line\nBreak"},
        {"inline string", [](auto& s, int c) { s.SetInlineString(0, c, "IfcSlab"); }, XL::CELLTYPE_STRING,
         u"IfcSlab"},
        {"rich text runs", [](auto& s, int c) { s.SetRichText(0, c, {"Load", "Bearing", " *"}); },
         XL::CELLTYPE_STRING, u"LoadBearing *"},
        {"formula with text result", [](auto& s, int c) { s.SetFormulaText(0, c, "CONCAT(\"Ifc\",\"Wall\")", "IfcWall"); },
         XL::CELLTYPE_STRING, u"IfcWall"},
        {"number", [](auto& s, int c) { s.SetNumber(0, c, 12.5); }, XL::CELLTYPE_NUMBER, u"<null>"},
        {"boolean", [](auto& s, int c) { s.SetBoolean(0, c, true); }, XL::CELLTYPE_BOOLEAN, u"<null>"},
        {"error", [](auto& s, int c) { s.SetError(0, c, "#REF!"); }, XL::CELLTYPE_ERROR, u"<null>"},
        // Nothing of a cell without a value is kept but the used row range.
        {"formatted empty cell", [](auto& s, int c) { s.SetBlank(0, c); }, XL::CELLTYPE_EMPTY, u"<null>"},
        {"cell not in the file", [](auto&, int) {}, XL::CELLTYPE_EMPTY, u"<null>"},
    };
    TempFolder folder;
    WorkbookBuilder builder;
    // The reader needs three sheets, so two empty ones follow the sheet under test.
    auto& sheet = builder.AddSheet("Cells");
    builder.AddSheet("Second");
    builder.AddSheet("Third");
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].set(sheet, static_cast<int>(i));
    builder.Save(folder / "cells.xlsx");

    const BookPtr book = LoadedBook(folder / "cells.xlsx");
    XL::Sheet* read = book->getSheet(0);
    ASSERT_NE(read, nullptr);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int col = static_cast<int>(i);
        EXPECT_EQ(read->cellType(0, col), cases[i].type);
        EXPECT_EQ(Text(*read, 0, col), cases[i].text);
    }
    // Row 1 holds no cells at all, so any cell in it reads as empty.
    EXPECT_EQ(read->cellType(1, 0), XL::CELLTYPE_EMPTY);
}

TEST(XlsxReader, KeepsNonAsciiTextExactly)
{
    const std::vector<std::pair<std::string, std::u16string>> texts = {
        {"Überprüfung", u"Überprüfung"},
        {"防火等级", u"防火等级"},
        {"Ø 200 mm²", u"Ø 200 mm²"},
        {"Glyph 😀 beyond the basic plane", u"Glyph 😀 beyond the basic plane"},
    };
    TempFolder folder;
    WorkbookBuilder builder;
    auto& sheet = builder.AddSheet("Ünïcode");
    builder.AddSheet("b");
    builder.AddSheet("c");
    // Row i holds the same text three ways: shared string in column 0, inline string in 1 and
    // cached formula result in 2; the sheet name is non-ASCII as well.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sheet.SetString(static_cast<int>(i), 0, texts[i].first);
        sheet.SetInlineString(static_cast<int>(i), 1, texts[i].first);
        sheet.SetFormulaText(static_cast<int>(i), 2, "A1", texts[i].first);
    }
    builder.Save(folder / "unicode.xlsx");

    const BookPtr book = LoadedBook(folder / "unicode.xlsx");
    XL::Sheet* read = book->getSheet(0);
    ASSERT_NE(read, nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (int col = 0; col < 3; ++col) EXPECT_EQ(Text(*read, static_cast<int>(i), col), texts[i].second);
    }
}

TEST(XlsxReader, NumbersSheetsInWorkbookOrderNotByPartName)
{
    TempFolder folder;
    WorkbookBuilder builder;
    for (const char* name : {"First", "Second", "Third", "Fourth"}) builder.AddSheet(name).SetString(0, 0, name);
    // The part files are numbered opposite to workbook order, so sheet i must be found through the
    // workbook's sheet list, not by part name.
    builder.NumberPartsInReverse();
    builder.Save(folder / "order.xlsx");

    const BookPtr book = LoadedBook(folder / "order.xlsx");
    const std::vector<std::u16string> expected = {u"First", u"Second", u"Third", u"Fourth"};
    for (int i = 0; i < 4; ++i) {
        XL::Sheet* sheet = book->getSheet(i);
        ASSERT_NE(sheet, nullptr) << i;
        EXPECT_EQ(Text(*sheet, 0, 0), expected[static_cast<std::size_t>(i)]);
    }
    // An index past the end or a negative one gives null rather than failing.
    EXPECT_EQ(book->getSheet(4), nullptr);
    EXPECT_EQ(book->getSheet(-1), nullptr);
}

TEST(XlsxReader, UsedRowRangeIsFirstUsedRowToOnePastTheLast)
{
    struct Case {
        const char* what;
        std::function<void(WorkbookBuilder::Sheet&)> fill;
        int first;
        int last;
    };
    // Both bounds are zero-based, firstRow being the first used row and lastRow one past the last,
    // and a sheet without cells gives 0 and 0. For example, rows 5 and 9 of the spreadsheet are
    // indexes 4 and 8, so the range is 4 to 9; the blank formatted cell in row 3 makes the range
    // start at 2.
    const std::vector<Case> cases = {
        {"no cells", [](auto&) {}, 0, 0},
        {"one cell in the first row", [](auto& s) { s.SetString(0, 7, "x"); }, 0, 1},
        {"rows 5 to 9 of the spreadsheet", [](auto& s) { s.SetString(4, 0, "a").SetNumber(8, 11, 1); }, 4, 9},
        {"a formatted empty cell counts as used", [](auto& s) { s.SetBlank(2, 3).SetString(6, 0, "x"); }, 2, 7},
        {"far down the sheet", [](auto& s) { s.SetString(99999, 2, "x"); }, 99999, 100000},
    };
    TempFolder folder;
    // Each case rewrites the same file and opens a fresh book on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookBuilder builder;
        builder.AddSheet("a");
        builder.AddSheet("b");
        // The case fills the third sheet, the one read while loading.
        c.fill(builder.AddSheet("c"));
        builder.Save(folder / "range.xlsx");
        const BookPtr book = LoadedBook(folder / "range.xlsx");
        XL::Sheet* sheet = book->getSheet(2);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->firstRow(), c.first);
        EXPECT_EQ(sheet->lastRow(), c.last);
    }
}

TEST(XlsxReader, CellsAndRowsWithoutReferenceFollowThePreviousOne)
{
    TempFolder folder;
    // A cell without r takes the column after the cell before it, and a row without r takes the
    // number after the row before it. So E3 follows D3, the shared-string cell becomes F3, G3 is
    // never given, and the unnumbered row becomes row 4 starting at column A.
    WriteRawWorkbook(folder / "refs.xlsx",
                     {"<sheetData>"
                      "<row r=\"3\"><c r=\"D3\" t=\"inlineStr\"><is><t>D3</t></is></c>"
                      "<c t=\"inlineStr\"><is><t>E3</t></is></c><c t=\"s\"><v>0</v></c>"
                      "<c r=\"H3\" t=\"inlineStr\"><is><t>H3</t></is></c></row>"
                      "<row><c t=\"inlineStr\"><is><t>A4</t></is></c></row>"
                      "</sheetData>",
                      EmptySheet, EmptySheet},
                     "<si><t>F3</t></si>");
    const BookPtr book = LoadedBook(folder / "refs.xlsx");
    XL::Sheet* sheet = book->getSheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Text(*sheet, 2, 3), u"D3");
    EXPECT_EQ(Text(*sheet, 2, 4), u"E3");
    EXPECT_EQ(Text(*sheet, 2, 5), u"F3");
    EXPECT_EQ(sheet->cellType(2, 6), XL::CELLTYPE_EMPTY);
    EXPECT_EQ(Text(*sheet, 2, 7), u"H3");
    EXPECT_EQ(Text(*sheet, 3, 0), u"A4");
    // Zero-based: row 3 is index 2, and the range ends one past index 3.
    EXPECT_EQ(sheet->firstRow(), 2);
    EXPECT_EQ(sheet->lastRow(), 4);
}

TEST(XlsxReader, PhoneticHintsAreNotPartOfTheText)
{
    TempFolder folder;
    // The rPh element carries a phonetic hint and is dropped; only the two r runs are joined into
    // the text.
    WriteRawWorkbook(folder / "phonetic.xlsx",
                     {"<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>", EmptySheet,
                      EmptySheet},
                     "<si><r><t>漢</t></r><r><t>字</t></r><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh></si>");
    const BookPtr book = LoadedBook(folder / "phonetic.xlsx");
    EXPECT_EQ(Text(*book->getSheet(0), 0, 0), u"漢字");
}

TEST(XlsxReader, MapsHostDrivePaths)
{
    TempFolder folder;
    const std::string previousRoot = FW::GetDriveRoot();
    // Drive paths now map under the temp folder, so the workbook is saved where the C: path passed
    // to load will be mapped.
    FW::SetDriveRoot(folder.Path().string());
    std::filesystem::create_directories(folder / "C/Program Files/Mapping");
    WorkbookBuilder builder;
    builder.AddSheet("a").SetString(0, 0, "mapped");
    builder.AddSheet("b");
    builder.AddSheet("c");
    builder.Save(folder / "C/Program Files/Mapping/Book.xlsx");

    BookPtr book(xlCreateXMLBookW());
    const bool loaded = book->load(u"C:\\Program Files\\Mapping\\Book.xlsx", nullptr);
    // The root is restored before asserting, so a failed load cannot leave the mapping changed for
    // later tests.
    FW::SetDriveRoot(previousRoot);
    ASSERT_TRUE(loaded) << book->errorMessage();
    // After a successful load, errorMessage reads "ok".
    EXPECT_STREQ(book->errorMessage(), "ok");
    EXPECT_EQ(Text(*book->getSheet(0), 0, 0), u"mapped");
}

TEST(XlsxReader, RefusesFilesThatAreNotUsableWorkbooks)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;  // null: no file at all
        std::string message;                                      // part of errorMessage()
    };
    // Files that do not open as zip archives all give "cannot open". Shared-string numbers must be
    // plain digits below the number of strings. So "2" with two strings is out of range, "-0" and
    // an empty value are refused, and a long value is shown as its first 39 characters followed by
    // "...". A row number of 0 is refused, and so are a reference that starts with digits and a
    // column past the last one. In the last case, all three sheets name a relationship whose
    // target part is absent from the archive.
    const std::vector<Case> cases = {
        {"missing file", nullptr, "cannot open"},
        {"text file", [](const auto& p) { GridmarkTest::WriteTextFile(p, "Discipline,IFC Class\nARC,IfcWall\n"); },
         "cannot open"},
        {"empty file", [](const auto& p) { GridmarkTest::WriteTextFile(p, ""); }, "cannot open"},
        {"zip without workbook",
         [](const auto& p) { GridmarkTest::WriteZipFile(p, {{"word/document.xml", "<document/>"}}); },
         "not an xlsx workbook"},
        {"two worksheets",
         [](const auto& p) {
             WorkbookBuilder builder;
             builder.AddSheet("a");
             builder.AddSheet("b");
             builder.Save(p);
         },
         "the workbook has 2 sheets; the requirements are read from the third"},
        {"one worksheet",
         [](const auto& p) {
             WorkbookBuilder builder;
             builder.AddSheet("a");
             builder.Save(p);
         },
         "the workbook has 1 sheet; the requirements are read from the third"},
        {"malformed third worksheet",
         [](const auto& p) { WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row>"}); },
         "worksheet \"S3\": xl/worksheets/sheet3.xml is not well-formed"},
        {"malformed shared strings",
         [](const auto& p) { WriteRawWorkbook(p, {EmptySheet, EmptySheet, EmptySheet}, "<si><t>a</si>"); },
         "xl/sharedStrings.xml is not well-formed"},
        {"shared string index out of range",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"2\"><c r=\"K2\" t=\"s\"><v>2</v></c></row></sheetData>"},
                              "<si><t>a</t></si><si><t>b</t></si>");
         },
         "cell K2 refers to shared string 2, but the workbook has 2"},
        {"shared string index not a number",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"2\"><c r=\"L2\" t=\"s\"><v>one</v></c></row></sheetData>"},
                              "<si><t>a</t></si>");
         },
         "cell L2 gives \"one\" as its shared string number, which is not a number"},
        {"shared string index with a sign",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"3\"><c r=\"H3\" t=\"s\"><v>-0</v></c></row></sheetData>"},
                              "<si><t>a</t></si>");
         },
         "cell H3 gives \"-0\" as its shared string number"},
        {"long shared string index shown cut short",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"1\"><c r=\"I1\" t=\"s\"><v>" +
                                                              std::string(39, '9') + "Ã©" + std::string(500, '9') +
                                                              "</v></c></row></sheetData>"},
                              "<si><t>a</t></si>");
         },
         "cell I1 gives \"" + std::string(39, '9') + "...\" as its shared string number, which is not a number"},
        {"bad row number",
         [](const auto& p) { WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"0\"/></sheetData>"}); },
         "a row's number \"0\" names no row of a worksheet"},
        {"shared string index empty",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"1\"><c r=\"I1\" t=\"s\"><v/></c></row></sheetData>"},
                              "<si><t>a</t></si>");
         },
         "cell I1 gives \"\" as its shared string number"},
        {"shared string cell without shared strings",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"1\"><c r=\"AA1\" t=\"s\"><v>0</v></c></row></sheetData>"});
         },
         "cell AA1 refers to shared string 0, but the workbook has 0"},
        {"unreadable cell reference",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"1\"><c r=\"1H\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>"});
         },
         "a cell's reference \"1H\" names no cell of a worksheet"},
        {"cell reference past the last column",
         [](const auto& p) {
             WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData>"});
         },
         "a cell's reference \"XFE1\" names no cell of a worksheet"},
        {"sheet part missing",
         [](const auto& p) {
             const GridmarkTest::ZipEntries entries = {
                 {"xl/workbook.xml",
                  "<workbook xmlns:r=\"r\"><sheets><sheet name=\"a\" r:id=\"rId1\"/><sheet name=\"b\" r:id=\"rId1\"/>"
                  "<sheet name=\"c\" r:id=\"rId1\"/></sheets></workbook>"},
                 {"xl/_rels/workbook.xml.rels",
                  "<Relationships><Relationship Id=\"rId1\" Type=\"t/worksheet\" Target=\"worksheets/gone.xml\"/>"
                  "</Relationships>"}};
             GridmarkTest::WriteZipFile(p, entries);
         },
         "no part xl/worksheets/gone.xml"},
    };
    TempFolder folder;
    // Each case writes a file named after the case and loads it into a fresh book.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder / (std::string(c.what) + ".xlsx");
        // When make is null, no file is written, which gives the missing-file case.
        if (c.make) c.make(path);
        BookPtr book(xlCreateXMLBookW());
        EXPECT_FALSE(book->load(HostPath(path).c_str(), nullptr));
        EXPECT_NE(std::string(book->errorMessage()).find(c.message), std::string::npos) << book->errorMessage();
        // A failed load leaves no sheet to read.
        EXPECT_EQ(book->getSheet(0), nullptr);
    }

    BookPtr book(xlCreateXMLBookW());
    // Empty and null paths are refused as well.
    EXPECT_FALSE(book->load(u"", nullptr));
    EXPECT_FALSE(book->load(nullptr, nullptr));
}

TEST(XlsxReader, RefusesPartsThatExpandBeyondTheLimit)
{
    // Lowers the per-part limit to 1 MiB for this test and restores the previous limit when the
    // test leaves, including after a failed assertion.
    struct LimitGuard {
        std::uint64_t previous = XL::SetPartSizeLimit(1024 * 1024);
        ~LimitGuard() { XL::SetPartSizeLimit(previous); }
    } limit;
    TempFolder folder;
    // Two MiB of blanks inside the worksheet compress to a few kilobytes.
    WriteRawWorkbook(folder / "bomb.xlsx",
                     {EmptySheet, EmptySheet, "<sheetData>" + std::string(2 * 1024 * 1024, ' ') + "</sheetData>"});
    BookPtr book(xlCreateXMLBookW());
    EXPECT_FALSE(book->load(HostPath(folder / "bomb.xlsx").c_str(), nullptr));
    EXPECT_NE(std::string(book->errorMessage()).find("sheet3.xml expands beyond 1048576 bytes"), std::string::npos)
        << book->errorMessage();

    // A part that claims to be small is still cut off once it expands past the limit.
    WriteRawWorkbook(folder / "liar.xlsx",
                     {EmptySheet, EmptySheet, "<sheetData>" + std::string(2 * 1024 * 1024, ' ') + "</sheetData>"});
    // Only the worksheet entry's declared size changes; its data still expands to over 2 MiB, so
    // the limit must be enforced on the bytes actually produced.
    DeclareEntrySize(folder / "liar.xlsx", "xl/worksheets/sheet3.xml", 1000);
    // The same book is reused: a failed load leaves it ready for another load.
    EXPECT_FALSE(book->load(HostPath(folder / "liar.xlsx").c_str(), nullptr));
    EXPECT_NE(std::string(book->errorMessage()).find("sheet3.xml expands beyond 1048576 bytes"), std::string::npos)
        << book->errorMessage();

    // The same workbook under the limit loads.
    WriteRawWorkbook(folder / "fits.xlsx",
                     {EmptySheet, EmptySheet, "<sheetData>" + std::string(512 * 1024, ' ') + "</sheetData>"});
    // 512 KiB of blanks stays under the 1 MiB limit.
    EXPECT_TRUE(book->load(HostPath(folder / "fits.xlsx").c_str(), nullptr)) << book->errorMessage();
}

TEST(XlsxReader, ALaterLoadReplacesWhatAnEarlierOneRead)
{
    TempFolder folder;
    WorkbookBuilder builder;
    builder.AddSheet("a").SetString(0, 0, "first");
    builder.AddSheet("b");
    builder.AddSheet("c");
    builder.Save(folder / "good.xlsx");
    GridmarkTest::WriteTextFile(folder / "bad.xlsx", "not a workbook");

    BookPtr book(xlCreateXMLBookW());
    ASSERT_TRUE(book->load(HostPath(folder / "good.xlsx").c_str(), nullptr));
    // A failed load drops the sheets read by the earlier good load.
    EXPECT_FALSE(book->load(HostPath(folder / "bad.xlsx").c_str(), nullptr));
    EXPECT_EQ(book->getSheet(0), nullptr);
    ASSERT_TRUE(book->load(HostPath(folder / "good.xlsx").c_str(), nullptr));
    // A later successful load resets the message to "ok".
    EXPECT_STREQ(book->errorMessage(), "ok");
    EXPECT_EQ(Text(*book->getSheet(0), 0, 0), u"first");
}

TEST(XlsxReader, DecodesAnEscapeInTheLastSevenCharactersOfEveryKindOfText)
{
    // The escape ends the text, fills it, or follows a character; a text too short for one stays as it is.
    const std::vector<std::pair<std::string, std::u16string>> texts = {
        {"Fire_x0041_", u"FireA"},  {"_x0041_", u"A"},           {"a_x000A_", u"a\n"},
        {"x_x005F_", u"x_"},        {"_x0041", u"_x0041"},       {"ab_x00G1_", u"ab_x00G1_"},
        {"_x0041__x0042_", u"AB"},  {"q_x0041_x0042_", u"qAx0042_"},
    };
    // Row i+1 holds text i four ways: a shared string in column A, an inline string in B, an
    // inline rich-text run in C and a cached formula result in D. An escape decodes only when all
    // seven characters are there and its four digits are hexadecimal. In the last text, the second
    // escape would need the underscore that closes the first, so only the first decodes.
    std::string shared;
    std::string cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string row = std::to_string(i + 1);
        shared += "<si><t>" + texts[i].first + "</t></si>";
        cells += "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"s\"><v>" + std::to_string(i) + "</v></c>" +
                 "<c r=\"B" + row + "\" t=\"inlineStr\"><is><t>" + texts[i].first + "</t></is></c>" +
                 "<c r=\"C" + row + "\" t=\"inlineStr\"><is><r><t>" + texts[i].first + "</t></r></is></c>" +
                 "<c r=\"D" + row + "\" t=\"str\"><f>A1</f><v>" + texts[i].first + "</v></c></row>";
    }
    TempFolder folder;
    WriteRawWorkbook(folder / "escapes.xlsx", {EmptySheet, EmptySheet, "<sheetData>" + cells + "</sheetData>"}, shared);
    const BookPtr book = LoadedBook(folder / "escapes.xlsx");
    // The cells are on the third sheet, the one read while loading.
    XL::Sheet* sheet = book->getSheet(2);
    ASSERT_NE(sheet, nullptr);
    const char* const kinds[] = {"shared", "inline", "inline rich text", "formula result"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE(texts[i].first + " as " + kinds[col]);
            EXPECT_EQ(Text(*sheet, static_cast<int>(i), col), texts[i].second);
        }
    }
}

TEST(XlsxReader, KeysCellsByTheirReferenceWhateverTheOrderAndTheLaterOfTwoCountsAsExcelDoes)
{
    TempFolder folder;
    // Rows and cells come out of order, and rows 7 and 5 appear twice. Cells are kept by their
    // reference, so the later of two cells with one reference wins. H7's shared string replaces
    // its earlier inline text, and K5's inline text replaces its number.
    WriteRawWorkbook(folder / "order.xlsx",
                     {EmptySheet, EmptySheet,
                      "<sheetData>"
                      "<row r=\"7\"><c r=\"J7\" t=\"inlineStr\"><is><t>J7</t></is></c>"
                      "<c r=\"H7\" t=\"inlineStr\"><is><t>H7 first</t></is></c></row>"
                      "<row r=\"2\"><c r=\"I2\" t=\"s\"><v>0</v></c><c r=\"H2\" t=\"inlineStr\"><is><t>H2</t></is></c></row>"
                      "<row r=\"5\"><c r=\"K5\"><v>3</v></c></row>"
                      // The same row again, and H7 given a second time: the later cell replaces the earlier.
                      "<row r=\"7\"><c r=\"H7\" t=\"s\"><v>1</v></c><c r=\"L7\" t=\"inlineStr\"><is><t>L7</t></is></c></row>"
                      "<row r=\"5\"><c r=\"K5\" t=\"inlineStr\"><is><t>K5 later</t></is></c></row>"
                      "</sheetData>"},
                     "<si><t>I2</t></si><si><t>H7 later</t></si>");
    const BookPtr book = LoadedBook(folder / "order.xlsx");
    XL::Sheet* sheet = book->getSheet(2);
    ASSERT_NE(sheet, nullptr);
    // The used range covers rows 2 to 7 of the spreadsheet: index 1 to one past index 6.
    EXPECT_EQ(sheet->firstRow(), 1);
    EXPECT_EQ(sheet->lastRow(), 7);
    const std::vector<std::tuple<int, int, std::u16string>> expected = {
        {1, 7, u"H2"}, {1, 8, u"I2"}, {4, 10, u"K5 later"}, {6, 7, u"H7 later"}, {6, 9, u"J7"}, {6, 11, u"L7"},
    };
    for (const auto& [row, col, text] : expected) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        EXPECT_EQ(sheet->cellType(row, col), XL::CELLTYPE_STRING);
        EXPECT_EQ(Text(*sheet, row, col), text);
    }
    // Scanning rows 0 to 7 and columns 0 to 15 shows that nothing else was kept: 2 cells at index
    // 1, 1 at index 4 and 3 at index 6 (H7, J7, L7).
    for (int row = 0; row < 8; ++row) {
        int used = 0;
        for (int col = 0; col < 16; ++col) used += sheet->cellType(row, col) != XL::CELLTYPE_EMPTY;
        EXPECT_EQ(used, row == 1 ? 2 : row == 4 ? 1 : row == 6 ? 3 : 0) << row;
    }
}

TEST(XlsxReader, ACellWithoutAValueGivenAgainEmptiesTheCellBeforeIt)
{
    TempFolder folder;
    // The repeated row 2 gives A2 a styled cell with no value, which empties the text given before
    // it. E3 is a formula with no cached value, and D4 a styled empty cell. Neither holds a value,
    // yet both rows 3 and 4 still count toward the used range.
    WriteRawWorkbook(folder / "again.xlsx",
                     {EmptySheet, EmptySheet,
                      "<sheetData>"
                      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>A2</t></is></c><c r=\"B2\" s=\"1\"/>"
                      "<c r=\"C2\" t=\"inlineStr\"><is><t>C2</t></is></c></row>"
                      "<row r=\"4\"><c r=\"D4\" s=\"1\"/></row>"
                      // Row 2 again: B2 now has a text, A2 has none; E3 covers no cell.
                      "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>B2 later</t></is></c><c r=\"A2\" s=\"1\"/></row>"
                      "<row r=\"3\"><c r=\"E3\" t=\"str\"><f>A1</f></c></row>"
                      "</sheetData>"});
    const BookPtr book = LoadedBook(folder / "again.xlsx");
    XL::Sheet* sheet = book->getSheet(2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->firstRow(), 1);
    EXPECT_EQ(sheet->lastRow(), 4);
    // A2 had text from the first row 2, but the later valueless A2 replaced it.
    EXPECT_EQ(sheet->cellType(1, 0), XL::CELLTYPE_EMPTY);
    EXPECT_EQ(Text(*sheet, 1, 0), u"<null>");
    EXPECT_EQ(Text(*sheet, 1, 1), u"B2 later");
    EXPECT_EQ(Text(*sheet, 1, 2), u"C2");
    EXPECT_EQ(sheet->cellType(2, 4), XL::CELLTYPE_EMPTY);
    EXPECT_EQ(sheet->cellType(3, 3), XL::CELLTYPE_EMPTY);
}

TEST(XlsxReader, AnInlineTextInACellOfAnotherKindIsNotCarriedIntoTheNextCell)
{
    TempFolder folder;
    // A1 has no type, so its v makes it a number; its stray is element must not become B1's text.
    WriteRawWorkbook(folder / "stray.xlsx",
                     {EmptySheet, EmptySheet,
                      "<sheetData><row r=\"1\"><c r=\"A1\"><is><t>stray</t></is><v>2</v></c>"
                      "<c r=\"B1\" t=\"inlineStr\"><is><t>B1</t></is></c></row></sheetData>"});
    const BookPtr book = LoadedBook(folder / "stray.xlsx");
    XL::Sheet* sheet = book->getSheet(2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cellType(0, 0), XL::CELLTYPE_NUMBER);
    EXPECT_EQ(Text(*sheet, 0, 1), u"B1");
}

TEST(XlsxReader, ReadsOtherSheetsOnlyWhenAskedAndSaysWhyOneCannotBeRead)
{
    TempFolder folder;
    // Sheet 1 is malformed and sheet 2 refers to shared string 5 of 1. Only the third sheet is
    // read while loading, so the load still succeeds.
    WriteRawWorkbook(folder / "sheets.xlsx",
                     {"<sheetData><row>", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData>",
                      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>"},
                     "<si><t>third</t></si>");
    const BookPtr book = LoadedBook(folder / "sheets.xlsx");
    ASSERT_NE(book->getSheet(2), nullptr);
    EXPECT_EQ(Text(*book->getSheet(2), 0, 0), u"third");
    // Asking for sheet 0 parses it now, gives null and puts the reason in errorMessage.
    EXPECT_EQ(book->getSheet(0), nullptr);
    EXPECT_NE(std::string(book->errorMessage()).find("worksheet \"S1\": xl/worksheets/sheet1.xml is not well-formed"),
              std::string::npos)
        << book->errorMessage();
    // The failure of sheet 1 replaces the message left by sheet 0.
    EXPECT_EQ(book->getSheet(1), nullptr);
    EXPECT_NE(std::string(book->errorMessage()).find("cell A1 refers to shared string 5, but the workbook has 1"),
              std::string::npos)
        << book->errorMessage();
    // The sheet that was read stays readable.
    EXPECT_EQ(Text(*book->getSheet(2), 0, 0), u"third");
}

namespace {

// Sets the part limit and the workbook budget for one scope and restores the previous values,
// which the setters return, in the destructor.
struct SizeLimits {
    std::uint64_t previousPart;
    std::uint64_t previousBudget;
    SizeLimits(std::uint64_t part, std::uint64_t budget)
        : previousPart(XL::SetPartSizeLimit(part)), previousBudget(XL::SetWorkbookMemoryBudget(budget))
    {
    }
    ~SizeLimits()
    {
        XL::SetPartSizeLimit(previousPart);
        XL::SetWorkbookMemoryBudget(previousBudget);
    }
};

// Joins count copies of unit, reserving the full length first.
std::string Repeated(const std::string& unit, std::size_t count)
{
    std::string text;
    text.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
}

// Rows 1 to `rows` of `perRow` number cells each, in order or from the last row up.
std::string NumberRows(int rows, int perRow, bool reversed = false)
{
    // Cells carry no r, so each row's cells fill columns A onward. With reversed set, row `rows`
    // comes first: for rows=3 the order is 3, 2, 1.
    std::string cells;
    for (int i = 0; i < perRow; ++i) cells += "<c><v>1</v></c>";
    std::string text = "<sheetData>";
    for (int i = 0; i < rows; ++i) {
        const int row = reversed ? rows - i : i + 1;
        text += "<row r=\"" + std::to_string(row) + "\">" + cells + "</row>";
    }
    return text + "</sheetData>";
}

// A workbook of `sheets` sheets that all name one worksheet part holding `sheetXml`.
void WriteSheetsOfOnePart(const std::filesystem::path& path, int sheets, const std::string& sheetXml)
{
    // Every sheet names the one relationship rId1, so all of them share the part
    // worksheets/one.xml.
    std::string workbook = "<workbook xmlns:r=\"r\"><sheets>";
    for (int i = 1; i <= sheets; ++i) workbook += "<sheet name=\"S" + std::to_string(i) + "\" r:id=\"rId1\"/>";
    GridmarkTest::WriteZipFile(
        path, {{"xl/workbook.xml", workbook + "</sheets></workbook>"},
               {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"t/worksheet\" "
                                              "Target=\"worksheets/one.xml\"/></Relationships>"},
               {"xl/worksheets/one.xml", "<worksheet>" + sheetXml + "</worksheet>"}});
}

}  // namespace

TEST(XlsxReader, APartNamedBySeveralSheetsIsReadOnceWithinTheBudget)
{
    // The part keeps 60,000 cells (720 KB); read once per sheet, eight sheets would need 5.8 MB.
    const SizeLimits limits(4 * 1024 * 1024, 1024 * 1024);
    TempFolder folder;
    // 600 rows of 100 number cells; each sheet must resolve to the one parsed part, shown by its
    // last cell at (599, 99) and lastRow 600.
    WriteSheetsOfOnePart(folder / "eight.xlsx", 8, NumberRows(600, 100));
    const BookPtr book = LoadedBook(folder / "eight.xlsx");
    for (int i = 0; i < 8; ++i) {
        XL::Sheet* sheet = book->getSheet(i);
        ASSERT_NE(sheet, nullptr) << i << ": " << book->errorMessage();
        EXPECT_EQ(sheet->cellType(599, 99), XL::CELLTYPE_NUMBER);
        EXPECT_EQ(sheet->lastRow(), 600);
    }
    EXPECT_STREQ(book->errorMessage(), "ok");
}

TEST(XlsxReader, ChargesWhatTheBookHoldsNotWhatThePartsExpandTo)
{
    struct Case {
        const char* what;
        std::vector<std::string> sheets;
        std::string sharedStrings;
        std::string refusedPart;  // empty: the workbook loads
        int sheetsOfOnePart = 0;  // when not 0: that many sheets instead, all naming the first sheet's part
    };
    const std::string third = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>";
    // 1.5 MiB of blanks is under the 4 MiB part limit but over the 1 MiB budget. The blank-padded
    // case therefore loads only if what is charged is what the book keeps, not the expanded bytes.
    const std::string blanks(1536 * 1024, ' ');
    const std::string sheet3 = "xl/worksheets/sheet3.xml";
    const std::string strings = "xl/sharedStrings.xml";
    // At 720 KB for 60,000 cells, 100,000 cells take about 1.2 MB and exceed the 1 MiB budget.
    // Reversed rows need extra room to sort: 400 such rows fit, but 600 do not. A single string or
    // tag of a million characters is also charged, and so are 150,000 empty shared strings and
    // 20,000 sheet entries.
    const std::vector<Case> cases = {
        {"blanks between the elements of every part", {EmptySheet + blanks, EmptySheet, third + blanks},
         "<si><t>x</t></si>" + blanks, ""},
        {"300,000 formatted empty cells", {EmptySheet, EmptySheet, "<sheetData>" + Repeated("<row>" + Repeated("<c s=\"1\"/>", 100) + "</row>", 3000) + "</sheetData>"},
         "", ""},
        {"60,000 number cells", {EmptySheet, EmptySheet, NumberRows(600, 100)}, "", ""},
        {"the same cells out of order, with room to sort them", {EmptySheet, EmptySheet, NumberRows(400, 100, true)},
         "", ""},
        {"100,000 number cells", {EmptySheet, EmptySheet, NumberRows(1000, 100)}, "", sheet3},
        {"60,000 cells out of order, with no room to sort them", {EmptySheet, EmptySheet, NumberRows(600, 100, true)},
         "", sheet3},
        {"150,000 empty shared strings", {EmptySheet, EmptySheet, third}, Repeated("<si/>", 150000), strings},
        {"one shared string of a million characters", {EmptySheet, EmptySheet, third},
         "<si><t>" + std::string(1000 * 1000, 'x') + "</t></si>", strings},
        {"one inline string of a million characters", {EmptySheet, EmptySheet,
          "<sheetData><row><c t=\"inlineStr\"><is><t>" + std::string(1000 * 1000, 'x') + "</t></is></c></row></sheetData>"},
         "", sheet3},
        {"one formula result of a million characters", {EmptySheet, EmptySheet,
          "<sheetData><row><c t=\"str\"><v>" + std::string(1000 * 1000, 'x') + "</v></c></row></sheetData>"},
         "", sheet3},
        {"one tag of a million characters", {EmptySheet, EmptySheet,
          "<sheetData><row><c r=\"A1\" s=\"" + std::string(1000 * 1000, '1') + "\"/></row></sheetData>"},
         "", sheet3},
        {"20,000 sheets", {EmptySheet}, "", "xl/workbook.xml", 20000},
    };
    const SizeLimits limits(4 * 1024 * 1024, 1024 * 1024);
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder / "budget.xlsx";
        // For a many-sheet case, sheets[0] becomes the one part that every sheet names.
        if (c.sheetsOfOnePart > 0) WriteSheetsOfOnePart(path, c.sheetsOfOnePart, c.sheets[0]);
        else WriteRawWorkbook(path, c.sheets, c.sharedStrings);
        BookPtr book(xlCreateXMLBookW());
        const bool loaded = book->load(HostPath(path).c_str(), nullptr);
        // A case loads exactly when it names no refused part.
        EXPECT_EQ(loaded, c.refusedPart.empty()) << book->errorMessage();
        if (!c.refusedPart.empty()) {
            EXPECT_NE(std::string(book->errorMessage())
                          .find("the workbook needs more than 1 MiB of memory (while reading " + c.refusedPart + ")"),
                      std::string::npos)
                << book->errorMessage();
        }
    }
}

TEST(XlsxReader, ASheetRefusedForTheBudgetGivesBackWhatItTook)
{
    // The first sheet alone fits, but not beside the third; the second fits beside the third.
    const SizeLimits limits(4 * 1024 * 1024, 1024 * 1024);
    TempFolder folder;
    // Sheets 1 and 3 hold 40,000 number cells each and sheet 2 holds 30,000, so the third sheet
    // read while loading leaves room beside it for the second but not for the first.
    WriteRawWorkbook(folder / "sheets.xlsx", {NumberRows(400, 100), NumberRows(300, 100), NumberRows(400, 100)});
    const BookPtr book = LoadedBook(folder / "sheets.xlsx");
    // Sheet 1 is refused because the third sheet still holds its share of the budget.
    EXPECT_EQ(book->getSheet(0), nullptr);
    EXPECT_NE(std::string(book->errorMessage())
                  .find("worksheet \"S1\": the workbook needs more than 1 MiB of memory (while reading "
                        "xl/worksheets/sheet1.xml)"),
              std::string::npos)
        << book->errorMessage();
    // Sheet 2 fits only if the refused sheet 1 gave back everything it had charged.
    XL::Sheet* second = book->getSheet(1);
    ASSERT_NE(second, nullptr) << book->errorMessage();
    EXPECT_EQ(second->lastRow(), 300);
    // The third sheet stays readable after another sheet was refused.
    EXPECT_EQ(book->getSheet(2)->cellType(399, 99), XL::CELLTYPE_NUMBER);
}

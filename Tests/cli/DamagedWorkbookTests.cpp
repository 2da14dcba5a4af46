// A workbook the run cannot use, through the real module as a user meets it: the run's workbook alert,
// and in the session report the reason in words that say what to mend.
#include "cli/CliFixtures.hpp"

#include "support/RawWorkbook.hpp"
#include "support/ZipFile.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace CliTests {
namespace {

// The expected report line names this path, not the temporary file the test passes with
// --workbook.
const std::string InstalledWorkbook =
    "C:\\Program Files\\Brelvanto\\Plandrel 29\\Add-Ons\\BVSG Add-Ons\\CORENET-X\\Industry Mapping 24 Sep 2025.xlsx";
// The header row holds one cell, H1 "Discipline". Every sheet built by SheetWithSetCell starts
// with it.
const std::string Header = "<row r=\"1\"><c r=\"H1\" t=\"inlineStr\"><is><t>Discipline</t></is></c></row>";
// An empty sheet for the first two sheets, whose content the run does not use.
const std::string EmptySheet = "<sheetData/>";

// A third sheet of the header and one requirement row whose set name (K2) is the given cell XML.
std::string SheetWithSetCell(const std::string& cell)
{
    // Row 2 fills H2 (discipline), I2 (IFC type) and L2 (property). The caller's cell sits between
    // I2 and L2, so the reader meets it in column order.
    return "<sheetData>" + Header +
           "<row r=\"2\"><c r=\"H2\" t=\"inlineStr\"><is><t>ARC</t></is></c>"
           "<c r=\"I2\" t=\"inlineStr\"><is><t>IfcWall</t></is></c>" + cell +
           "<c r=\"L2\" t=\"inlineStr\"><is><t>FireRating</t></is></c></row></sheetData>";
}

// Texts the reader must keep past the default 512 MiB budget, each part under the 256 MiB part cap: a
// shared string table of 200 MiB of 4,000-character texts (each kept as UTF-16, 400 MiB), then a third
// sheet of 60 MiB of such texts inline.
void WriteOverBudgetWorkbook(const std::filesystem::path& path)
{
    // Every text is 4,000 characters, so its size in memory is fixed and the number of items
    // decides the total.
    const std::string text(4000, 'x');
    // Each shared string item is 7 + 4,000 + 9 = 4,016 bytes.
    const std::string item = "<si><t>" + text + "</t></si>";
    const std::string row = "<row><c t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
    const std::string types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Sheets "a" and "b" both point to rId1, so sheet1.xml stands for the first two sheets. Sheet
    // "c" (rId3) is the third sheet, and the reason names it by that name. rId2 links the shared
    // string table.
    const GridmarkTest::ZipEntries entries = {
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"" + types + "\"><sheets><sheet name=\"a\" r:id=\"rId1\"/><sheet name=\"b\" r:id=\"rId1\"/>"
         "<sheet name=\"c\" r:id=\"rId3\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + types + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + types + "/worksheet\" Target=\"worksheets/sheet3.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + types + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet>" + EmptySheet + "</worksheet>"}};
    // The counts use integer division. For example, 200 × 1,048,576 / 4,016 gives 52,220 shared
    // strings. Each part stays under the part cap while the total memory the reader needs does
    // not.
    const std::vector<GridmarkTest::RepeatedEntry> repeated = {
        {"xl/sharedStrings.xml", "<sst>", item, 200ull * 1024 * 1024 / item.size(), "</sst>"},
        {"xl/worksheets/sheet3.xml", "<worksheet><sheetData>", row, 60ull * 1024 * 1024 / row.size(),
         "</sheetData></worksheet>"}};
    GridmarkTest::WriteZipFile(path, entries, repeated);
}

struct DamageCase {
    const char* label;
    std::function<void(const std::filesystem::path&)> write;
    std::string reason;
};

// GoogleTest uses this overload to print a parameter. It shows only the label, because a
// std::function has no printable form.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class DamagedWorkbook : public ::testing::TestWithParam<DamageCase> {
protected:
    GridmarkTest::TempFolder folder;
    // The test does not create this folder; the run receives it through --data-dir.
    std::filesystem::path dataDir = folder / "data";
    std::filesystem::path workbook = folder / "mapping.xlsx";
};

TEST_P(DamagedWorkbook, EndsTheRunWithTheWorkbookAlertAndSaysWhyInTheReport)
{
    GetParam().write(workbook);
    const CommandResult result = RunCli({"validate", OfficesModel, "--model-desc", OfficesDescription, "--data-dir",
                                         dataDir.string(), "--workbook", workbook.string()});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    // An empty table shows that no validation result was printed.
    EXPECT_TRUE(TableLines(result.output).empty()) << result.output;
    const std::vector<std::string> lines = Lines(result.output);
    // The report gives the reason first, then the alert. The reason is quoted with a closing
    // period added.
    const std::vector<std::string> expected = {
        "report: Can't read the Industry Mapping workbook \"" + InstalledWorkbook + "\": " + GetParam().reason + ".",
        "alert: Failed to read IFC+SG Industry mapping excel file. Please try again"};
    // ASSERT_GE keeps the slice below from reaching before begin() when the output is short.
    ASSERT_GE(lines.size(), expected.size()) << result.output;
    // Only the last two lines are compared, so any earlier output lines do not affect the test.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), expected) << result.output;
    // No result CSV is left behind for a failed workbook read.
    EXPECT_FALSE(std::filesystem::exists(OfficesResultCsv(dataDir)));
    // Gridmark.ifc still exists in the folder where the CSV would go, even though no CSV does.
    EXPECT_TRUE(std::filesystem::exists(OfficesResultCsv(dataDir).parent_path() / "Gridmark.ifc"));
}

// The last argument names each instance after its label, so a failure shows "OverBudget" and not
// an index.
INSTANTIATE_TEST_SUITE_P(
    Workbooks, DamagedWorkbook,
    ::testing::Values(
        DamageCase{"TwoSheets",
                   [](const auto& p) { GridmarkTest::WriteRawWorkbook(p, {EmptySheet, EmptySheet}); },
                   "the workbook has 2 sheets; the requirements are read from the third"},
        DamageCase{"NotAWorkbook", [](const auto& p) { GridmarkTest::WriteZipFile(p, {{"word/document.xml", "<document/>"}}); },
                   "the file is a zip archive but not an xlsx workbook (no xl/workbook.xml)"},
        DamageCase{"BrokenThirdSheet",
                   [](const auto& p) { GridmarkTest::WriteRawWorkbook(p, {EmptySheet, EmptySheet, "<sheetData><row>"}); },
                   "worksheet \"S3\": xl/worksheets/sheet3.xml is not well-formed XML (line 1): mismatched tag"},
        DamageCase{"SharedStringOutOfRange",
                   [](const auto& p) {
                       // There is one shared string, so only index 0 is valid. Index 1 is one past
                       // the end, and the reason gives the count as 1.
                       GridmarkTest::WriteRawWorkbook(p, {EmptySheet, EmptySheet, SheetWithSetCell("<c r=\"K2\" t=\"s\"><v>1</v></c>")},
                                                      "<si><t>Pset_WallCommon</t></si>");
                   },
                   "worksheet \"S3\": xl/worksheets/sheet3.xml: cell K2 refers to shared string 1, but the workbook has 1"},
        DamageCase{"SharedStringNotANumber",
                   [](const auto& p) {
                       // "0x1" is rejected as not a number at all, rather than being read as
                       // hexadecimal.
                       GridmarkTest::WriteRawWorkbook(p, {EmptySheet, EmptySheet, SheetWithSetCell("<c r=\"K2\" t=\"s\"><v>0x1</v></c>")},
                                                      "<si><t>Pset_WallCommon</t></si>");
                   },
                   "worksheet \"S3\": xl/worksheets/sheet3.xml: cell K2 gives \"0x1\" as its shared string number, "
                   "which is not a number"},
        DamageCase{"BadCellReference",
                   [](const auto& p) {
                       // Rows are numbered from 1, so "K0" names no cell, even though the cell's
                       // inline text is valid.
                       GridmarkTest::WriteRawWorkbook(p, {EmptySheet, EmptySheet, SheetWithSetCell("<c r=\"K0\" t=\"inlineStr\"><is><t>Pset_WallCommon</t></is></c>")});
                   },
                   "worksheet \"S3\": xl/worksheets/sheet3.xml: a cell's reference \"K0\" names no cell of a worksheet"},
        DamageCase{"OverBudget", WriteOverBudgetWorkbook,
                   "worksheet \"c\": the workbook needs more than 512 MiB of memory (while reading "
                   "xl/worksheets/sheet3.xml)"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace CliTests

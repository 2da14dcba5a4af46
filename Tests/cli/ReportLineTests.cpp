// Session-report lines and alerts as the command line prints them: each stays on its line, with line
// breaks, tabs and other control characters escaped as the rows table shows them in a cell.
#include "cli/CliFixtures.hpp"

#include "support/ZipFile.hpp"

#include <gtest/gtest.h>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

// A workbook whose third sheet is named "Req", line break, "map", tab, "3", and holds a cell whose
// reference is "K", carriage return, "2", then the C1 control U+009B: the reader refuses the reference
// and quotes both texts in its reason.
void WriteWorkbookWithControlCharacters(const std::filesystem::path& path)
{
    const std::string types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    GridmarkTest::WriteZipFile(
        path, {{"xl/workbook.xml", "<workbook xmlns:r=\"" + types + "\"><sheets><sheet name=\"a\" r:id=\"rId1\"/>"
                                   "<sheet name=\"b\" r:id=\"rId1\"/><sheet name=\"Req&#10;map&#9;3\" r:id=\"rId3\"/>"
                                   "</sheets></workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<Relationships><Relationship Id=\"rId1\" Type=\"" + types + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId3\" Type=\"" + types + "/worksheet\" Target=\"worksheets/sheet3.xml\"/></Relationships>"},
               {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"},
               {"xl/worksheets/sheet3.xml", "<worksheet><sheetData><row r=\"2\"><c r=\"K&#13;2&#155;\" t=\"inlineStr\">"
                                            "<is><t>Pset_WallCommon</t></is></c></row></sheetData></worksheet>"}});
}

const std::string EscapedReport =
    "report: Can't read the Industry Mapping workbook \"" + std::string(Edition1Path) +
    "\": worksheet \"Req\\nmap\\t3\": xl/worksheets/sheet3.xml: a cell's reference \"K\\r2\\u009B\" names no cell "
    "of a worksheet.";
const std::string Alert = "alert: Failed to read IFC+SG Industry mapping excel file. Please try again";

class ReportLines : public ::testing::Test {
protected:
    void SetUp() override { WriteWorkbookWithControlCharacters(workbook); }

    GridmarkTest::TempFolder folder;
    std::filesystem::path dataDir = folder / "data";
    std::filesystem::path workbook = folder / "mapping.xlsx";
};

TEST_F(ReportLines, ValidatePrintsEachReportLineOnOneLineEscaped)
{
    const CommandResult result = RunCli({"validate", OfficesModel, "--model-desc", OfficesDescription, "--data-dir",
                                         dataDir.string(), "--workbook", workbook.string()});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    const Texts lines = Lines(result.output);
    ASSERT_GE(lines.size(), 2u) << result.output;
    EXPECT_EQ(Texts(lines.end() - 2, lines.end()), (Texts{EscapedReport, Alert})) << result.output;
}

TEST_F(ReportLines, TheShellPrintsThemEscapedAfterTheLineAndWhenAsked)
{
    const CommandResult result =
        RunCli({"shell", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()},
               "validate --workbook " + workbook.string() + "\nreport\nalerts\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Lines(result.output), (Texts{"> validate --workbook " + workbook.string(), EscapedReport, Alert,
                                           "the run ended without a result", "> report", EscapedReport,
                                           "> alerts", Alert}))
        << result.output;
}

}  // namespace
}  // namespace CliTests

// The command line as a user runs it: validate, results and shell over the offices model, comparing the
// printed rows, the result CSV on disk and the exit status.
#include "cli/CliFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

// Each test gets its own temporary folder holding the data dir and the workbook; the workbook is
// written in SetUp, before any run.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { WriteOfficesWorkbook(workbook); }

    // validate on the offices model with its description, the workbook and this data dir.
    CommandResult Validate(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"validate", OfficesModel, "--model-desc", OfficesDescription,
                                         "--data-dir", dataDir.string(), "--workbook", workbook.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args);
    }
    // Reads the CSV from the project-named folder under this test's data dir.
    std::string ResultCsv() const { return GridmarkTest::ReadTextFile(OfficesResultCsv(dataDir)); }

    GridmarkTest::TempFolder folder;
    // Declared after folder, so folder already exists when these paths are built.
    std::filesystem::path dataDir = folder / "data";
    std::filesystem::path workbook = folder / "mapping.xlsx";
};

// The printed choices are checked line by line except lines[1]; the four rows must appear in the
// same order in the table and in the CSV.
TEST_F(CommandLine, ValidatePrintsTheChoicesTheRowsAndTheResultCsv)
{
    const CommandResult result = Validate({"--view", "Roof"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Texts lines = Lines(result.output);
    ASSERT_GE(lines.size(), 5u) << result.output;
    EXPECT_EQ(lines[0], "model:      " + OfficesModel);
    EXPECT_EQ(lines[2], "view:       A2 Roof");
    EXPECT_EQ(lines[3], "translator: IFC+SG Translator B");
    EXPECT_EQ(lines[4], "discipline: All");
    EXPECT_EQ(TableLines(result.output), (Texts{"#  Element ID      IFC Type  Description         Issue",
                                                "1  Beam bare       IfcBeam   Missing Properties",
                                                "2  Door bare       IfcDoor   Missing Properties",
                                                "3  Wall no rating  IfcWall   Missing Values",
                                                "4  Wall bare       IfcWall   Missing Properties"}));
    EXPECT_NE(result.output.find("result CSV: " + OfficesResultCsv(dataDir).string() + "\n"), std::string::npos);
    EXPECT_EQ(ResultCsv(), BeamRow + DoorRow + RatingRow + BareWallRow);
    // The exported model is removed after a successful run.
    EXPECT_FALSE(std::filesystem::exists(OfficesResultCsv(dataDir).parent_path() / "Gridmark.ifc"));
}

struct DisciplineCase {
    const char* label;
    std::vector<std::string> options;
    std::string csv;
    // Expected names from the table's Element ID column, in printed order.
    Texts elementIds;
};

class ValidateChoices : public CommandLine, public ::testing::WithParamInterface<DisciplineCase> {};

TEST_P(ValidateChoices, WriteTheRowsOfTheChosenDiscipline)
{
    const CommandResult result = Validate(GetParam().options);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(ResultCsv(), GetParam().csv);
    Texts ids;
    const Texts table = TableLines(result.output);
    // Skips the three-character number column and stops at the next double blank; e.g. "1  Beam
    // bare       IfcBeam" gives start 3 and end 12, so "Beam bare". This needs row numbers of one
    // digit.
    for (std::size_t i = 1; i < table.size(); ++i) ids.push_back(table[i].substr(3, table[i].find("  ", 3) - 3));
    EXPECT_EQ(ids, GetParam().elementIds);
}

// ARC keeps the door and wall rows, STR with edition 2 keeps only the beam, and MEP with another
// translator and view gives an empty CSV and no rows.
INSTANTIATE_TEST_SUITE_P(
    Disciplines, ValidateChoices,
    ::testing::Values(DisciplineCase{"Arc", {"--discipline", "ARC"}, DoorRow + RatingRow + BareWallRow, {"Door bare", "Wall no rating", "Wall bare"}},
                      DisciplineCase{"StrEdition2", {"--discipline", "STR", "--edition", "2"}, BeamRow, {"Beam bare"}},
                      DisciplineCase{"Mep", {"--discipline", "MEP", "--translator", "General Translator", "--view", "S1 Cut"}, "", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Edition 2 with no --workbook must end with status 1, print the alert and no table, and create no
// result CSV.
TEST_F(CommandLine, ValidateWithoutAnInstalledWorkbookEndsWithTheAlert)
{
    const CommandResult result =
        RunCli({"validate", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string(), "--edition", "2"});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_TRUE(TableLines(result.output).empty());
    EXPECT_NE(result.output.find("alert: Failed to read IFC+SG Industry mapping excel file. Please try again\n"), std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(OfficesResultCsv(dataDir)));
}

// The failing description's output is exactly these two lines.
TEST_F(CommandLine, FailingViewMapQueryShowsItsAlertAndNoView)
{
    const CommandResult result = RunCli({"validate", OfficesModel, "--model-desc", FailingViewsDescription, "--data-dir",
                                         dataDir.string(), "--workbook", workbook.string()});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(Lines(result.output), (Texts{"the setup dialog was cancelled: the view map shows no view", "alert: -5"}));
}

struct UsageCase {
    const char* label;
    std::vector<std::string> args;
    std::string message;
};

class UsageErrors : public CommandLine, public ::testing::WithParamInterface<UsageCase> {};

// "DATA" stands in for the data dir, because the parameters are built before any fixture exists.
TEST_P(UsageErrors, ExitWithTwo)
{
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        if (arg == "DATA") arg = dataDir.string();
    const CommandResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(GetParam().message), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrors,
    ::testing::Values(UsageCase{"NoCommand", {}, "no command given"},
                      UsageCase{"NoModel", {"validate", "--data-dir", "DATA"}, "validate needs a model"},
                      UsageCase{"MissingModel", {"validate", "nowhere.ifc", "--data-dir", "DATA"}, "no model file nowhere.ifc"},
                      UsageCase{"BadEdition", {"validate", OfficesModel, "--edition", "3"}, "--edition is 1 or 2"},
                      UsageCase{"UnknownOption", {"results", OfficesModel, "--colour", "red"}, "unknown option --colour"},
                      UsageCase{"UnknownView",
                                {"validate", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", "DATA", "--view", "Attic"},
                                "the view map shows no \"Attic\""},
                      UsageCase{"FolderIsNoView",
                                {"validate", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", "DATA", "--view", "01Plans"},
                                "\"01Plans\" is not a view"},
                      UsageCase{"UnknownDiscipline",
                                {"validate", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", "DATA", "--discipline", "HVAC"},
                                "no discipline \"HVAC\""}),
    [](const auto& info) { return std::string(info.param.label); });

// A second process must read the CSV the first wrote and show its three ARC rows.
TEST_F(CommandLine, ResultsShowsTheLastRunsRowsInALaterSession)
{
    ASSERT_EQ(Validate({"--discipline", "ARC"}).exitCode, 0);
    const CommandResult result =
        RunCli({"results", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(TableLines(result.output), (Texts{"#  Element ID      IFC Type  Description         Issue",
                                                "1  Door bare       IfcDoor   Missing Properties",
                                                "2  Wall no rating  IfcWall   Missing Values",
                                                "3  Wall bare       IfcWall   Missing Properties"}));
}

// Without a CSV, results still exits 0, says so and creates no file; in the shell the palette is
// shown first.
TEST_F(CommandLine, ResultsWithoutAResultCsvSaysSo)
{
    const CommandResult result =
        RunCli({"results", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Lines(result.output), (Texts{"(no rows)", "no result CSV for this model yet"}));
    EXPECT_FALSE(std::filesystem::exists(OfficesResultCsv(dataDir)));

    const CommandResult shell =
        RunCli({"shell", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()}, "results\n");
    EXPECT_EQ(Lines(shell.output), (Texts{"> results", "palette: shown", "no result CSV for this model yet"}));
}

// Before validate, resize is refused. After it, growing the 584x345 palette by 100x50 gives
// 684x395: items 1 to 4 stay put, item 5 widens by 100, items 6 and 7 move 100 right, the list
// grows by 100x50 and the Description column ends at 646 instead of 546. The negative resize
// undoes all of it.
TEST_F(CommandLine, ShellResizePrintsEveryItemsRectangleAndTheListsColumns)
{
    const CommandResult result =
        RunCli({"shell", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()},
               "resize 10 10\nvalidate --workbook " + workbook.string() + "\nresize 100 50\nresize -100 -50\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const Texts lines = Lines(result.output);
    // The lines between the first resize and this one, printed by validate, are not compared.
    const auto from = std::find(lines.begin(), lines.end(), "> resize 100 50");
    ASSERT_NE(from, lines.end()) << result.output;
    EXPECT_EQ(Texts(lines.begin(), lines.begin() + 2), (Texts{"> resize 10 10", "error: the result palette is not shown"}));
    EXPECT_EQ(Texts(from, lines.end()),
              (Texts{"> resize 100 50",
                     "palette: 684x395 (was 584x345)",
                     "item 1 iconbutton: 10,3 23x23",
                     "item 2 iconbutton: 35,3 23x23",
                     "item 3 button: 63,3 120x23",
                     "item 4 popup: 193,3 120x23",
                     "item 5 popup: 323,3 265x23 (was 323,3 165x23)",
                     "item 6 iconbutton: 600,3 23x23 (was 500,3 23x23)",
                     "item 7 iconbutton: 633,3 23x23 (was 533,3 23x23)",
                     "item 8 multisellist: 10,33 664x355 (was 10,33 564x305)",
                     "item 8 columns: 0-23, 23-141 \"Element ID\", 141-282 \"IFC Type\", 282-646 \"Description\" "
                     "(was 0-23, 23-141 \"Element ID\", 141-282 \"IFC Type\", 282-546 \"Description\")",
                     "> resize -100 -50",
                     "palette: 584x345 (was 684x395)",
                     "item 1 iconbutton: 10,3 23x23",
                     "item 2 iconbutton: 35,3 23x23",
                     "item 3 button: 63,3 120x23",
                     "item 4 popup: 193,3 120x23",
                     "item 5 popup: 323,3 165x23 (was 323,3 265x23)",
                     "item 6 iconbutton: 500,3 23x23 (was 600,3 23x23)",
                     "item 7 iconbutton: 533,3 23x23 (was 633,3 23x23)",
                     "item 8 multisellist: 10,33 564x305 (was 10,33 664x355)",
                     "item 8 columns: 0-23, 23-141 \"Element ID\", 141-282 \"IFC Type\", 282-546 \"Description\" "
                     "(was 0-23, 23-141 \"Element ID\", 141-282 \"IFC Type\", 282-646 \"Description\")"}));
}

// After row 1 and row 3 are selected, all four buttons are enabled; delete removes both rows,
// which leaves no selection and so disables every button, and create-issue then does nothing. The
// Description column narrows to its widest remaining text.
TEST_F(CommandLine, ShellPrintsWhatEachLineChanges)
{
    const std::string script = "validate --workbook " + workbook.string() +
                               " --discipline ARC\n"
                               "select 1 3\n"
                               "button select\n"
                               "button delete\n"
                               "button create-issue\n"
                               "rows\n"
                               "close\n"
                               "type 2\n"
                               "quit\n";
    const CommandResult result =
        RunCli({"shell", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()}, script);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string csv = OfficesResultCsv(dataDir).string();
    EXPECT_EQ(Lines(result.output),
              (Texts{"> validate --workbook " + workbook.string() + " --discipline ARC",
                     "palette: shown",
                     "rows:",
                     "#  Element ID      IFC Type  Description         Issue",
                     "1  Door bare       IfcDoor   Missing Properties",
                     "2  Wall no rating  IfcWall   Missing Values",
                     "3  Wall bare       IfcWall   Missing Properties",
                     "result CSV: " + csv,
                     "> select 1 3",
                     "selected rows: 1 3",
                     "buttons enabled: create-issue, delete, select, comments",
                     "> button select",
                     "selection: 1Oq3bH7Nz0XvK6m9cTeD01, 1Oq3bH7Nz0XvK6m9cTeW03",
                     "> button delete",
                     "rows:",
                     "#  Element ID      IFC Type  Description     Issue",
                     "1  Wall no rating  IfcWall   Missing Values",
                     "buttons enabled: none",
                     "> button create-issue",
                     "button create-issue: nothing happened (disabled, hidden or no such entry)",
                     "> rows",
                     "#  Element ID      IFC Type  Description     Issue",
                     "1  Wall no rating  IfcWall   Missing Values",
                     "> close",
                     "palette: hidden",
                     "> type 2",
                     "error: the result palette is not shown",
                     "> quit"}));
    // Delete marks the rows in the file for good.
    EXPECT_EQ(ResultCsv(), "1Oq3bH7Nz0XvK6m9cTeD01,Door bare,IfcDoor,Pset_DoorCommon:FireRating,,1,0\n" + RatingRow +
                               "1Oq3bH7Nz0XvK6m9cTeW03,Wall bare,IfcWall,Pset_WallCommon:IsExternal;FireRating,,1,0\n");
}

// Each bad line prints an error and the shell goes on to the next one; the exit status is still 0.
TEST_F(CommandLine, ShellReportsBadLinesAndGoesOn)
{
    const CommandResult result = RunCli({"shell", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()},
                                        "rows\nselect 1\nfly\nvalidate --data-dir /x\nselection\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Lines(result.output), (Texts{"> rows", "(no rows)", "> select 1", "error: the result palette is not shown", "> fly",
                                           "error: unknown command \"fly\"; try help", "> validate --data-dir /x",
                                           "error: --data-dir is given when the shell starts", "> selection",
                                           "selection: none"}));
}

// demo needs only a data dir; the table must hold its header and at least one row.
TEST_F(CommandLine, DemoValidatesTheSampleModelAgainstTheSampleWorkbook)
{
    const CommandResult result = RunCli({"demo", "--data-dir", dataDir.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("SAMPLE workbook"), std::string::npos);
    EXPECT_GT(TableLines(result.output).size(), 1u) << result.output;
}

}  // namespace
}  // namespace CliTests

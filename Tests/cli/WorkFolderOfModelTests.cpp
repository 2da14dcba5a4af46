// Each model has a work folder of its own, named after its elements' GUIDs: where no element of a model has
// a usable GlobalId, the host still gives every element a GUID, derived from the model file and the
// instance, so two such models never share a folder nor list each other's rows.
#include "cli/CliFixtures.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

// The offices model with every GlobalId made unusable ("no id W02") and its bare wall named `bareWall`.
std::string WithoutUsableGlobalIds(const std::string& bareWall)
{
    const std::string ifc = std::regex_replace(GridmarkTest::ReadTextFile(OfficesModel),
                                               std::regex("'1Oq3bH7Nz0XvK6m9cTe(\\w+)'"), "'no id $1'");
    const std::string from = "'Wall bare'";
    std::string edited = ifc;
    return edited.replace(edited.find(from), from.size(), "'" + bareWall + "'");
}

std::string ResultCsvOf(const std::string& output)
{
    for (const std::string& line : Lines(output))
        if (line.rfind("result CSV: ", 0) == 0) return line.substr(12);
    return std::string();
}

TEST(WorkFolderOfModel, TwoModelsWithoutUsableGlobalIdsGetTwoFolders)
{
    GridmarkTest::TempFolder folder;
    const auto dataDir = folder / "data";
    const auto workbook = folder / "mapping.xlsx";
    WriteOfficesWorkbook(workbook);
    const auto first = folder / "first.ifc";
    const auto second = folder / "second.ifc";
    GridmarkTest::WriteTextFile(first, WithoutUsableGlobalIds("First bare wall"));
    GridmarkTest::WriteTextFile(second, WithoutUsableGlobalIds("Second bare wall"));

    const CommandResult firstRun =
        RunCli({"validate", first.string(), "--data-dir", dataDir.string(), "--workbook", workbook.string()});
    ASSERT_EQ(firstRun.exitCode, 0) << firstRun.output;
    const CommandResult secondRun = RunCli({"validate", second.string(), "--data-dir", dataDir.string()});
    ASSERT_EQ(secondRun.exitCode, 0) << secondRun.output;

    const std::filesystem::path firstCsv = ResultCsvOf(firstRun.output);
    const std::filesystem::path secondCsv = ResultCsvOf(secondRun.output);
    EXPECT_EQ(firstCsv.parent_path().parent_path(), dataDir / "Gridmark Validator");
    EXPECT_EQ(secondCsv.parent_path().parent_path(), dataDir / "Gridmark Validator");
    EXPECT_NE(firstCsv.parent_path(), secondCsv.parent_path());
    EXPECT_NE(GridmarkTest::ReadTextFile(firstCsv).find("no id W03,First bare wall,IfcWall"), std::string::npos);
    EXPECT_NE(GridmarkTest::ReadTextFile(secondCsv).find("no id W03,Second bare wall,IfcWall"), std::string::npos);

    // Each model's palette lists its own rows, in a later session too.
    const CommandResult firstResults = RunCli({"results", first.string(), "--data-dir", dataDir.string()});
    ASSERT_EQ(firstResults.exitCode, 0) << firstResults.output;
    EXPECT_NE(firstResults.output.find("First bare wall"), std::string::npos) << firstResults.output;
    EXPECT_EQ(firstResults.output.find("Second bare wall"), std::string::npos) << firstResults.output;
    EXPECT_EQ(ResultCsvOf(firstResults.output), firstCsv.string());
    const CommandResult secondResults = RunCli({"results", second.string(), "--data-dir", dataDir.string()});
    EXPECT_NE(secondResults.output.find("Second bare wall"), std::string::npos) << secondResults.output;
    EXPECT_EQ(secondResults.output.find("First bare wall"), std::string::npos) << secondResults.output;
}

}  // namespace
}  // namespace CliTests

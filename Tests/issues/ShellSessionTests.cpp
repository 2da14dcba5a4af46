// A whole session of the command line's shell over the offices model: validate, filter by type and by
// property, create an issue from a filtered row, reset, delete a row; then the result CSV on disk and the
// host's issues as the shell lists them.
#include "cli/CliFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace CliTests;
using Texts = std::vector<std::string>;

// The printed lines after the first line `from` up to the next line `to`.
Texts Between(const Texts& lines, const std::string& from, const std::string& to)
{
    const auto begin = std::find(lines.begin(), lines.end(), from);
    if (begin == lines.end()) return {};
    return Texts(begin + 1, std::find(begin + 1, lines.end(), to));
}

TEST(ShellSession, ValidateFilterCreateIssueAndDelete)
{
    GridmarkTest::TempFolder folder;
    const std::filesystem::path dataDir = folder / "data";
    const std::filesystem::path workbook = folder / "mapping.xlsx";
    WriteOfficesWorkbook(workbook);
    const std::string script = "validate --workbook " + workbook.string() +
                               " --discipline ARC\n"
                               "split filter\n"
                               "type 3\n"
                               "property 2\n"
                               "select 1\n"
                               "button create-issue\n"
                               "split reset\n"
                               "select 1\n"
                               "button delete\n"
                               "issues\n"
                               "quit\n";

    const CommandResult result =
        RunCli({"shell", OfficesModel, "--model-desc", OfficesDescription, "--data-dir", dataDir.string()}, script);

    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Texts lines = Lines(result.output);
    // The type filter offers both walls' properties; the entry narrows the list to the bare wall.
    EXPECT_EQ(Between(lines, "> type 3", "> property 2"),
              (Texts{"rows:", "#  Element ID      IFC Type  Description         Issue",
                     "1  Wall no rating  IfcWall   Missing Values", "2  Wall bare       IfcWall   Missing Properties",
                     "IFC Type Filter: 1 All Types, 2 IfcDoor, [3 IfcWall]",
                     "Properties Filter: [1 All Properties], 2 Pset_WallCommon:IsExternal, 3 Pset_WallCommon:FireRating"}));
    EXPECT_EQ(Between(lines, "> property 2", "> select 1"),
              (Texts{"rows:", "#  Element ID  IFC Type  Description         Issue", "1  Wall bare   IfcWall   Missing Properties",
                     "Properties Filter: 1 All Properties, [2 Pset_WallCommon:IsExternal], 3 Pset_WallCommon:FireRating"}));
    const Texts created = Between(lines, "> button create-issue", "> split reset");
    EXPECT_NE(std::find(created.begin(), created.end(), "alert: Issue created successfully!"), created.end()) << result.output;
    // Reset lists every row again, the new issue's row with its mark.
    EXPECT_EQ(Between(lines, "> split reset", "> select 1").at(4), "3  Wall bare       IfcWall   Missing Properties  issue");
    // The issue's lines, up to the end of its comment (a sanitizer's exit summary may follow them).
    Texts issues = Between(lines, "> issues", "> quit");
    issues.resize(std::min<std::size_t>(issues.size(), 5));
    EXPECT_EQ(issues,
              (Texts{"issue \"Wall bare\": elements 1Oq3bH7Nz0XvK6m9cTeW03; comment \"Missing Properties:",
                     "    Pset_WallCommon:", "        IsExternal", "        FireRating", "\""}));

    // The door is deleted for good and the bare wall carries its issue flag.
    EXPECT_EQ(GridmarkTest::ReadTextFile(OfficesResultCsv(dataDir)),
              "1Oq3bH7Nz0XvK6m9cTeD01,Door bare,IfcDoor,Pset_DoorCommon:FireRating,,1,0\n" + RatingRow +
                  "1Oq3bH7Nz0XvK6m9cTeW03,Wall bare,IfcWall,Pset_WallCommon:IsExternal;FireRating,,0,1\n");
}

}  // namespace

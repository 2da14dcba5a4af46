// --view on the command line: the tree item showing the text, else the one named so; never a part of a
// text. The chosen view is printed on the "view:" line; no match or more than one is a usage error that
// names the views the dialog offers.
#include "cli/CliFixtures.hpp"

#include <gtest/gtest.h>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

const std::string ViewsDescription = Fixture("offices-views.json");
const std::string OfferedViews =
    "(the dialog offers the views \"A1 Ground Floor\", \"B2 Floor\", \"A2 Roof\", \"C1 Cut\", \"S1 Roof\", \"C1 Cut\", "
    "\"Long Section\")";

struct ViewCase {
    const char* label;
    std::string view;
    std::string chosen;   // the "view:" line's text; empty: refused
    std::string message;  // when refused
};

class ViewChoice : public ::testing::TestWithParam<ViewCase> {
protected:
    void SetUp() override { WriteOfficesWorkbook(workbook); }
    GridmarkTest::TempFolder folder;
    std::filesystem::path workbook = folder / "mapping.xlsx";
};

TEST_P(ViewChoice, PicksTheShownTextElseTheNameOrRefuses)
{
    const ViewCase& c = GetParam();
    const CommandResult result = RunCli({"validate", OfficesModel, "--model-desc", ViewsDescription, "--data-dir",
                                         (folder / "data").string(), "--workbook", workbook.string(), "--view", c.view});
    const Texts lines = Lines(result.output);
    if (!c.chosen.empty()) {
        EXPECT_EQ(result.exitCode, 0) << result.output;
        ASSERT_GE(lines.size(), 3u) << result.output;
        EXPECT_EQ(lines[2], "view:       " + c.chosen);
    } else {
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_EQ(lines, (Texts{"the setup dialog was cancelled: " + c.message})) << result.output;
        EXPECT_FALSE(std::filesystem::exists(OfficesResultCsv(folder / "data")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewChoice,
    ::testing::Values(
        ViewCase{"ShownText", "A1 Ground Floor", "A1 Ground Floor", ""},
        ViewCase{"Name", "Ground Floor", "A1 Ground Floor", ""},
        // "Floor" ends "A1 Ground Floor" too, but only "B2 Floor" is named so.
        ViewCase{"NameThatEndsAnother", "Floor", "B2 Floor", ""},
        ViewCase{"ViewWithoutId", "Long Section", "Long Section", ""},
        ViewCase{"SuffixOfNoName", "Section", "", "the view map shows no \"Section\" " + OfferedViews},
        ViewCase{"PrefixOfAName", "Ground", "", "the view map shows no \"Ground\" " + OfferedViews},
        ViewCase{"CaseDiffers", "floor", "", "the view map shows no \"floor\" " + OfferedViews},
        ViewCase{"TwoNamedSo", "Roof", "", "the view map shows more than one \"Roof\" " + OfferedViews},
        ViewCase{"TwoShowingIt", "C1 Cut", "", "the view map shows more than one \"C1 Cut\" " + OfferedViews}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace CliTests

// What real exports write and IfcOpenShell reads as the standard means it: unset header values and "\S\'"
// (the character 0xA7 of ISO 8859-1). The host loads such a model and the add-on's run checks it, with the
// rows the plain model gives.
#include "cli/CliFixtures.hpp"
#include "cli/DamagedModelCases.hpp"

#include <gtest/gtest.h>

namespace CliTests {
namespace {

struct LibertyCase {
    const char* label;
    std::function<std::string(const std::string&)> make;
    std::string csv;
};

class ExporterLiberty : public ::testing::TestWithParam<LibertyCase> {};

TEST_P(ExporterLiberty, IsReadAndCheckedWithTheRightRows)
{
    GridmarkTest::TempFolder folder;
    const auto model = folder / "model.ifc";
    const auto workbook = folder / "mapping.xlsx";
    const auto data = folder / "data";
    WriteOfficesWorkbook(workbook);
    GridmarkTest::WriteTextFile(model, GetParam().make(GridmarkTest::ReadTextFile(OfficesModel)));

    const CommandResult result = RunCli({"validate", model.string(), "--model-desc", OfficesDescription, "--data-dir",
                                         data.string(), "--workbook", workbook.string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(GridmarkTest::ReadTextFile(OfficesResultCsv(data)), GetParam().csv);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, ExporterLiberty,
    ::testing::Values(
        LibertyCase{"UnsetHeaderValues",
                    [](const std::string& ifc) {
                        return Replaced(Replaced(ifc, "FILE_DESCRIPTION(('ViewDefinition [ReferenceView]')", "FILE_DESCRIPTION($"),
                                        "FILE_NAME('offices.ifc','2024-01-01T00:00:00',('Gridmark tests')",
                                        "FILE_NAME($,'2024-01-01T00:00:00',$");
                    },
                    BeamRow + DoorRow + RatingRow + BareWallRow},
        LibertyCase{"ApostropheAfterThePageEscape",
                    [](const std::string& ifc) { return Replaced(ifc, "'Door bare'", "'Door \\S\\'bare'"); },
                    BeamRow + "1Oq3bH7Nz0XvK6m9cTeD01,Door \xC2\xA7" "bare,IfcDoor,Pset_DoorCommon:FireRating,,0,0\n" + RatingRow +
                        BareWallRow}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace CliTests

// An export that ends with blanks, a tab or comments after END-ISO-10303-21; is what the standard allows:
// it is read and checked in full on both roads, the add-on's run in the host and the host's own loading
// of the model behind the command line.
#include "cli/CliFixtures.hpp"
#include "cli/OfficesModuleStart.hpp"

#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"

#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

struct Ending {
    const char* label;
    std::string text;  // what follows END-ISO-10303-21;
};

// The offices model ending so.
std::string EndedWith(const std::string& ending)
{
    std::string ifc = GridmarkTest::ReadTextFile(OfficesModel);
    const std::string end = "END-ISO-10303-21;";
    const std::size_t at = ifc.rfind(end);
    if (at == std::string::npos) throw std::logic_error("the offices model has no END-ISO-10303-21;");
    return ifc.substr(0, at + end.size()) + ending;
}

const Texts AllRows = {"Beam bare", "Door bare", "Wall no rating", "Wall bare"};

const std::vector<Ending> Endings = {
    {"Blanks", "   "},
    {"Tab", "\t"},
    {"Comment", "/* written by the exporter */"},
    {"LineEndAndBlanks", "\r\n  \r\n "},
    {"CommentsTabsAndLineEnds", "\n/* one */\t/* two */\n\t"},
};

std::string Label(const ::testing::TestParamInfo<Ending>& info) { return info.param.label; }

// The module in a host of the offices model, whose translators all export the file as the test writes it.
class ExportEnding : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override { StartModuleWithOfficesWorkbook(host, folder.Path()); }
    void TearDown() override
    {
        TQ::Driver::ClearModalScript();
        host.Finish();
    }

    GridmarkTest::TempFolder folder;
    HostSim::ModelHost host{HostSim::LoadHostModel(OfficesModel, OfficesDescription)};
};

TEST_P(ExportEnding, TheRunChecksEveryElement)
{
    const auto exported = folder / "export.ifc";
    GridmarkTest::WriteTextFile(exported, EndedWith(GetParam().text));
    for (std::size_t i = 0; i < host.LoadedModel().translators.size(); ++i) host.SetTranslatorFile(i, exported.string());

    TQ::Driver::SetModalScript([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        driver.Click(dialog, CheckButton);
    });
    EXPECT_EQ(host.DeliverMenuCommand(32510, 1), 0);

    EXPECT_TRUE(TQ::Driver::Alerts().empty()) << TQ::Driver::Alerts()[0].texts[0];
    Texts report;
    for (const HostSim::ReportLine& line : host.SessionReport()) report.push_back(line.text);
    EXPECT_EQ(report, Texts{});
    const TQ::Panel* palette = TQ::Driver::FindPanel(ResultPalette);
    ASSERT_NE(palette, nullptr);
    Texts listed;
    for (const auto& row : TQ::Driver().Read(*palette, ResultList).rows) listed.push_back(row.texts.at(1));
    EXPECT_EQ(listed, AllRows);
    EXPECT_EQ(GridmarkTest::ReadTextFile(OfficesResultCsv(folder / "data")), BeamRow + DoorRow + RatingRow + BareWallRow);
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportEnding, ::testing::ValuesIn(Endings), Label);

class ModelEnding : public ::testing::TestWithParam<Ending> {
protected:
    GridmarkTest::TempFolder folder;
};

// The host reads the model to start, and the add-on its exported copy.
TEST_P(ModelEnding, TheCommandLineValidatesIt)
{
    const auto model = folder / "model.ifc";
    GridmarkTest::WriteTextFile(model, EndedWith(GetParam().text));
    const auto workbook = folder / "mapping.xlsx";
    WriteOfficesWorkbook(workbook);
    const auto data = folder / "data";

    const CommandResult result =
        RunCli({"validate", model.string(), "--data-dir", data.string(), "--workbook", workbook.string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(TableLines(result.output), (Texts{"#  Element ID      IFC Type  Description         Issue",
                                                "1  Beam bare       IfcBeam   Missing Properties",
                                                "2  Door bare       IfcDoor   Missing Properties",
                                                "3  Wall no rating  IfcWall   Missing Values",
                                                "4  Wall bare       IfcWall   Missing Properties"}));
    EXPECT_EQ(GridmarkTest::ReadTextFile(OfficesResultCsv(data)), BeamRow + DoorRow + RatingRow + BareWallRow);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelEnding, ::testing::ValuesIn(Endings), Label);

}  // namespace
}  // namespace CliTests

// Element names made of what the result CSV's own syntax is made of, through a real run and the result
// palette: a line break, a second line with six commas that is another element's whole row, a lone CR,
// quotes and commas. The run writes each element as one record; the palette lists each element once with
// its name whole; Delete and Create Issue change only the selected element's flag, and every other byte of
// the file stays as it was.
#include "cli/CliFixtures.hpp"
#include "cli/OfficesModuleStart.hpp"

#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"

#include "FW/PathMapping.hpp"
#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

constexpr short DeleteButton = 2;
constexpr short FilterSplitButton = 3;
constexpr short TypeFilterPopUp = 4;
constexpr short IssueCommentsButton = 7;
constexpr std::int16_t ResultsMenu = 32520;
constexpr std::int32_t IssueIcon = 24006;

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("the offices model holds no " + from);
    return text.replace(at, from.size(), to);
}

// The names as the model holds them (STEP encodes a line feed as \X2\000A\X0\, a CR as \X2\000D\X0\)
// and as the run reads them.
struct HostileName {
    const char* original;
    const char* step;
    std::string name;
};

const HostileName Names[] = {
    {"'Beam bare'", "'Beam \"A\", 6,000'", "Beam \"A\", 6,000"},
    {"'Door bare'", "'Door\\X2\\000D\\X0\\bare'", "Door\rbare"},
    {"'Wall no rating'", "'Basic Wall\\X2\\000A\\X0\\Exterior, 200'", "Basic Wall\nExterior, 200"},
    // Its second line is the door's whole row, six commas and all.
    {"'Wall bare'", "'Wall bare\\X2\\000A\\X0\\1Oq3bH7Nz0XvK6m9cTeD01,Door bare,IfcDoor,Pset_DoorCommon:FireRating,,0,0'",
     "Wall bare\n1Oq3bH7Nz0XvK6m9cTeD01,Door bare,IfcDoor,Pset_DoorCommon:FireRating,,0,0"},
};

// The records the run writes, in its order: each name quoted, its quotes doubled, its line breaks kept.
const Texts Records = {
    "1Oq3bH7Nz0XvK6m9cTeB01,\"Beam \"\"A\"\", 6,000\",IfcBeam,Pset_BeamCommon:LoadBearing,,0,0\n",
    "1Oq3bH7Nz0XvK6m9cTeD01,\"Door\rbare\",IfcDoor,Pset_DoorCommon:FireRating,,0,0\n",
    "1Oq3bH7Nz0XvK6m9cTeW02,\"Basic Wall\nExterior, 200\",IfcWall,,Pset_WallCommon:FireRating,0,0\n",
    "1Oq3bH7Nz0XvK6m9cTeW03,\"Wall bare\n1Oq3bH7Nz0XvK6m9cTeD01,Door bare,IfcDoor,Pset_DoorCommon:FireRating,,0,0\","
    "IfcWall,Pset_WallCommon:IsExternal;FireRating,,0,0\n",
};

std::string Joined(const Texts& records) { return JoinedRecords(records); }

// The file with one record's deleted (column 5) or issue (column 6) flag set.
std::string WithFlag(std::size_t record, int column) { return RecordsWithFlag(Records, record, column); }

class HostileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartModuleWithOfficesWorkbook(host, folder.Path());
        if (HasFatalFailure()) return;

        std::string ifc = GridmarkTest::ReadTextFile(OfficesModel);
        for (const HostileName& name : Names) ifc = Replaced(ifc, name.original, name.step);
        const auto exported = folder / "export.ifc";
        GridmarkTest::WriteTextFile(exported, ifc);
        ExportThroughEveryTranslator(host, exported);
        RunValidatorOnGroundFloor(host);
        palette = TQ::Driver::FindPanel(ResultPalette);
        ASSERT_NE(palette, nullptr);
    }
    void TearDown() override
    {
        TQ::Driver::ClearModalScript();
        host.Finish();
    }

    std::filesystem::path ResultCsv() const { return OfficesResultCsv(folder / "data"); }
    std::string CsvBytes() const { return GridmarkTest::ReadTextFile(ResultCsv()); }

    // Menu "Gridmark Validation Results...": the palette reads the file again.
    void ShowResults() { EXPECT_EQ(host.DeliverMenuCommand(ResultsMenu, 1), 0); }

    Texts Column(short field) const
    {
        Texts texts;
        for (const TQ::ListRowView& row : driver.Read(*palette, ResultList).rows) texts.push_back(row.texts.at(field - 1));
        return texts;
    }
    Texts ListedNames() const { return Column(2); }
    std::vector<std::int32_t> RowIcons() const
    {
        std::vector<std::int32_t> icons;
        for (const TQ::ListRowView& row : driver.Read(*palette, ResultList).rows) icons.push_back(row.icons.at(0));
        return icons;
    }

    static Texts AllNames()
    {
        Texts names;
        for (const HostileName& name : Names) names.push_back(name.name);
        return names;
    }

    GridmarkTest::TempFolder folder;
    HostSim::ModelHost host{HostSim::LoadHostModel(OfficesModel, OfficesDescription)};
    TQ::Driver driver;
    TQ::Panel* palette = nullptr;
};

TEST_F(HostileNames, TheRunWritesOneRecordPerElementAndThePaletteListsEachOnce)
{
    EXPECT_EQ(CsvBytes(), Joined(Records));
    EXPECT_EQ(ListedNames(), AllNames());
    EXPECT_EQ(Column(3), (Texts{"IfcBeam", "IfcDoor", "IfcWall", "IfcWall"}));
    EXPECT_EQ(Column(4), (Texts{"Missing Properties", "Missing Properties", "Missing Values", "Missing Properties"}));

    // The type filter finds the two walls, and nothing under the door's type but the door.
    ASSERT_TRUE(driver.ChooseSplitItem(*palette, FilterSplitButton, 1));
    EXPECT_EQ(ListedNames(), AllNames());
    const std::vector<TQ::ChoiceView> types = driver.Read(*palette, TypeFilterPopUp).choices;
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[2].text, "IfcDoor");
    ASSERT_TRUE(driver.ChoosePopUpItem(*palette, TypeFilterPopUp, 3));
    EXPECT_EQ(ListedNames(), Texts{Names[1].name});
    ASSERT_TRUE(driver.ChoosePopUpItem(*palette, TypeFilterPopUp, 4));
    EXPECT_EQ(ListedNames(), (Texts{Names[2].name, Names[3].name}));

    // The comments of the wall whose name holds the door's row are its own.
    ASSERT_TRUE(driver.SelectListRows(*palette, ResultList, {2}));
    ASSERT_TRUE(driver.Click(*palette, IssueCommentsButton));
    EXPECT_EQ(host.Alerts(), Texts{"Missing Properties:\n    Pset_WallCommon:\n        IsExternal\n        FireRating\n"});
}

TEST_F(HostileNames, DeleteChangesOnlyTheSelectedElementsFlag)
{
    for (std::size_t row = 0; row < Records.size(); ++row) {
        SCOPED_TRACE(Names[row].name);
        GridmarkTest::WriteTextFile(ResultCsv(), Joined(Records));
        ShowResults();
        ASSERT_TRUE(driver.SelectListRows(*palette, ResultList, {static_cast<short>(row + 1)}));
        ASSERT_TRUE(driver.Click(*palette, DeleteButton));

        EXPECT_EQ(CsvBytes(), WithFlag(row, 5));
        Texts remaining = AllNames();
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(row));
        EXPECT_EQ(ListedNames(), remaining);
        ShowResults();
        EXPECT_EQ(ListedNames(), remaining);
    }
    EXPECT_TRUE(host.Alerts().empty());
}

TEST_F(HostileNames, CreateIssueFlagsOnlyTheSelectedElement)
{
    for (std::size_t row = 0; row < Records.size(); ++row) {
        SCOPED_TRACE(Names[row].name);
        GridmarkTest::WriteTextFile(ResultCsv(), Joined(Records));
        ShowResults();
        const std::size_t issuesBefore = host.Issues().size();
        ASSERT_TRUE(driver.SelectListRows(*palette, ResultList, {static_cast<short>(row + 1)}));
        ASSERT_TRUE(driver.Click(*palette, CreateIssueButton));

        ASSERT_EQ(host.Issues().size(), issuesBefore + 1);
        EXPECT_EQ(host.Issues().back().name, Names[row].name);
        EXPECT_EQ(host.Issues().back().comments.size(), 1u);
        EXPECT_EQ(CsvBytes(), WithFlag(row, 6));
        std::vector<std::int32_t> icons(Records.size(), 0);
        icons[row] = IssueIcon;
        EXPECT_EQ(RowIcons(), icons);
        ShowResults();
        EXPECT_EQ(ListedNames(), AllNames());
        EXPECT_EQ(RowIcons(), icons);
    }
    EXPECT_EQ(host.Alerts(), Texts(Records.size(), "Issue created successfully!"));
}

}  // namespace
}  // namespace CliTests

// The row key of an element is its GlobalId as the export holds it, byte for byte, through a real run:
// walls whose GlobalIds differ only in a byte that is not UTF-8 keep rows of their own, and Delete and Create
// Issue change the selected wall's record alone.
#include "cli/CliFixtures.hpp"
#include "cli/DamagedModelCases.hpp"
#include "cli/OfficesModuleStart.hpp"

#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"

#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

// The palette's Delete control, clicked by its id.
constexpr short DeleteButton = 2;
constexpr std::int16_t ResultsMenu = 32520;

// The keys differ only in their last byte, 0xFF against 0xFE, and neither is valid UTF-8. The
// walls keep separate rows only if keys are compared byte for byte.
const std::string FirstKey = "1Oq3bH7Nz0XvK6m9cTeW0\xFF";
const std::string SecondKey = "1Oq3bH7Nz0XvK6m9cTeW0\xFE";

// The expected CSV records in file order: beam, door, then the two walls carrying the replaced
// GlobalIds.
const Texts Records = {
    BeamRow,
    DoorRow,
    FirstKey + ",Wall no rating,IfcWall,,Pset_WallCommon:FireRating,0,0\n",
    SecondKey + ",Wall bare,IfcWall,Pset_WallCommon:IsExternal;FireRating,,0,0\n",
};


class NonUtf8Keys : public ::testing::Test {
protected:
    // `HasFatalFailure` is checked because an ASSERT inside the start helper returns only from the
    // helper. Every translator writes the edited export, so the run reads it whichever translator
    // is chosen.
    void SetUp() override
    {
        StartModuleWithOfficesWorkbook(host, folder.Path());
        if (HasFatalFailure()) return;
        std::string ifc = GridmarkTest::ReadTextFile(OfficesModel);
        ifc = Replaced(ifc, "'1Oq3bH7Nz0XvK6m9cTeW02'", "'" + FirstKey + "'");
        ifc = Replaced(ifc, "'1Oq3bH7Nz0XvK6m9cTeW03'", "'" + SecondKey + "'");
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

    std::string CsvBytes() const { return GridmarkTest::ReadTextFile(OfficesResultCsv(folder / "data")); }
    void ShowResults() { EXPECT_EQ(host.DeliverMenuCommand(ResultsMenu, 1), 0); }
    Texts ListedNames() const
    {
        Texts names;
        for (const TQ::ListRowView& row : driver.Read(*palette, ResultList).rows) names.push_back(row.texts.at(1));
        return names;
    }

    GridmarkTest::TempFolder folder;
    HostSim::ModelHost host{HostSim::LoadHostModel(OfficesModel, OfficesDescription)};
    TQ::Driver driver;
    TQ::Panel* palette = nullptr;
};

TEST_F(NonUtf8Keys, TheRunWritesEachGlobalIdAsTheExportHoldsIt)
{
    EXPECT_EQ(CsvBytes(), JoinedRecords(Records));
    EXPECT_EQ(ListedNames(), (Texts{"Beam bare", "Door bare", "Wall no rating", "Wall bare"}));
}

TEST_F(NonUtf8Keys, DeleteMarksTheSelectedWallAlone)
{
    // List rows count from 1 here: row 3 is "Wall no rating", which is record index 2.
    ASSERT_TRUE(driver.SelectListRows(*palette, ResultList, {3}));
    ASSERT_TRUE(driver.Click(*palette, DeleteButton));

    // Column 5 sets the byte four from the end of the record, so ",0,0\n" becomes ",1,0\n".
    EXPECT_EQ(CsvBytes(), RecordsWithFlag(Records, 2, 5));
    EXPECT_EQ(ListedNames(), (Texts{"Beam bare", "Door bare", "Wall bare"}));
    // The deleted row stays out of the list after the results menu reopens it.
    ShowResults();
    EXPECT_EQ(ListedNames(), (Texts{"Beam bare", "Door bare", "Wall bare"}));
}

TEST_F(NonUtf8Keys, CreateIssueFlagsTheSelectedWallAlone)
{
    // Row 4 is "Wall bare", record index 3.
    ASSERT_TRUE(driver.SelectListRows(*palette, ResultList, {4}));
    ASSERT_TRUE(driver.Click(*palette, CreateIssueButton));

    // Column 6 sets the byte two from the end, so ",0,0\n" becomes ",0,1\n".
    EXPECT_EQ(CsvBytes(), RecordsWithFlag(Records, 3, 6));
    ASSERT_FALSE(host.Issues().empty());
    EXPECT_EQ(host.Issues().back().name, "Wall bare");
}

}  // namespace
}  // namespace CliTests

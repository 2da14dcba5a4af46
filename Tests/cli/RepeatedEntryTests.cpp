// Elements and property sets the export lists more than once, through a real run: an element is checked
// against each distinct property set once, however often a relation lists it or a set lists a property,
// so its row is the row it has with every entry listed once; a set shared by elements gives each its row.
#include "cli/CliFixtures.hpp"
#include "cli/OfficesModuleStart.hpp"

#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"

#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace CliTests {
namespace {

struct Edit {
    const char* from;
    const char* to;
};

struct RepeatCase {
    const char* name;
    std::vector<Edit> edits;
    std::string rows;  // the result CSV the run writes
};

// The offices model's rows without edits: the wall with the empty rating lists its set and its properties
// once.
const std::string OfficesRows = BeamRow + DoorRow + RatingRow + BareWallRow;

const char* const EndOfData = "ENDSEC;\nEND-ISO-10303-21;";

const RepeatCase Cases[] = {
    {"ElementAndPropertyListedThreeTimes",
     {{"(#11),#32)", "(#11,#11,#11),#32)"}, {"(#30,#31)", "(#30,#31,#31,#31)"}},
     OfficesRows},
    {"ElementRelatedToOneSetByThreeRelations",
     {{EndOfData,
       "#34=IFCRELDEFINESBYPROPERTIES('1Oq3bH7Nz0XvK6m9cTeR07',$,$,$,(#11),#32);\n"
       "#35=IFCRELDEFINESBYPROPERTIES('1Oq3bH7Nz0XvK6m9cTeR08',$,$,$,(#11,#11),#32);\nENDSEC;\nEND-ISO-10303-21;"}},
     OfficesRows},
    // The bare wall shares the set of the wall with the empty rating: both rows come from the one set.
    {"SetSharedByTwoWalls",
     {{"(#11),#32)", "(#11,#12,#11),#32)"}},
     BeamRow + DoorRow + RatingRow + "1Oq3bH7Nz0XvK6m9cTeW03,Wall bare,IfcWall,,Pset_WallCommon:FireRating,0,0\n"},
    // Two distinct sets of one name are each checked: the first leaves FireRating missing, the second holds
    // it empty; the second, listed twice, still gives its empty value once.
    {"TwoSetsOfOneNameTheSecondListedTwice",
     {{EndOfData,
       "#40=IFCPROPERTYSINGLEVALUE('IsExternal',$,IFCBOOLEAN(.T.),$);\n"
       "#41=IFCPROPERTYSET('1Oq3bH7Nz0XvK6m9cTeP03',$,'Pset_WallCommon',$,(#40));\n"
       "#42=IFCRELDEFINESBYPROPERTIES('1Oq3bH7Nz0XvK6m9cTeR09',$,$,$,(#12),#41);\n"
       "#43=IFCPROPERTYSINGLEVALUE('FireRating',$,IFCLABEL(''),$);\n"
       "#44=IFCPROPERTYSET('1Oq3bH7Nz0XvK6m9cTeP04',$,'Pset_WallCommon',$,(#43,#43));\n"
       "#45=IFCRELDEFINESBYPROPERTIES('1Oq3bH7Nz0XvK6m9cTeR10',$,$,$,(#12,#12),#44);\n"
       "#46=IFCRELDEFINESBYPROPERTIES('1Oq3bH7Nz0XvK6m9cTeR11',$,$,$,(#12),#44);\nENDSEC;\nEND-ISO-10303-21;"}},
     BeamRow + DoorRow + RatingRow +
         "1Oq3bH7Nz0XvK6m9cTeW03,Wall bare,IfcWall,Pset_WallCommon:FireRating,Pset_WallCommon:FireRating,0,0\n"},
};

std::string Edited(std::string text, const std::vector<Edit>& edits)
{
    for (const Edit& edit : edits) {
        const std::size_t at = text.find(edit.from);
        if (at == std::string::npos) throw std::logic_error(std::string("the offices model holds no ") + edit.from);
        text.replace(at, std::string(edit.from).size(), edit.to);
    }
    return text;
}

class RepeatedEntries : public ::testing::TestWithParam<RepeatCase> {
protected:
    void TearDown() override
    {
        TQ::Driver::ClearModalScript();
        host.Finish();
    }

    GridmarkTest::TempFolder folder;
    HostSim::ModelHost host{HostSim::LoadHostModel(OfficesModel, OfficesDescription)};
};

TEST_P(RepeatedEntries, GiveTheRowOfTheElementWithEveryEntryListedOnce)
{
    StartModuleWithOfficesWorkbook(host, folder.Path());
    ASSERT_FALSE(HasFatalFailure());
    const auto exported = folder / "export.ifc";
    GridmarkTest::WriteTextFile(exported, Edited(GridmarkTest::ReadTextFile(OfficesModel), GetParam().edits));
    ExportThroughEveryTranslator(host, exported);
    RunValidatorOnGroundFloor(host);

    EXPECT_TRUE(host.Alerts().empty());
    EXPECT_EQ(GridmarkTest::ReadTextFile(OfficesResultCsv(folder / "data")), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Export, RepeatedEntries, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace CliTests

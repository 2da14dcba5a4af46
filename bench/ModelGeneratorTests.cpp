/*
 * Tests the generator in three ways. First, fixed values check the GlobalId encoding. Next, a
 * 400-element model is parsed with IfcOpenShell and checked for its schema, counts, storeys,
 * GlobalId shape and uniqueness, element containment, and whether runs with one seed match. Last,
 * the synthetic workbook's requirement table is run against the model to see that the element
 * check reports rows for every element class but not for every element.
 */
#include "ModelGenerator.hpp"
#include "SyntheticCatalogue.hpp"
#include "WorkbookGenerator.hpp"

#include "support/TempFolder.hpp"

#include "validation/ElementCheck.hpp"
#include "validation/ReadRequirementTable.hpp"

#include <ifcparse/Ifc4.h>
#include <ifcparse/IfcFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>

namespace {

using GridmarkBench::EncodeGlobalId;

struct GlobalIdCase {
    std::uint64_t high;
    std::uint64_t low;
    const char* text;
};

TEST(GlobalIdEncoding, WritesTwoBitsThenSixBitGroups)
{
    // 64 is 1 then 0 in base 64, giving "10" at the end; setting only the top bit of high sets bit
    // 127, so the first character has index 2.
    const GlobalIdCase cases[] = {
        {0, 0, "0000000000000000000000"},
        {0, 1, "0000000000000000000001"},
        {0, 63, "000000000000000000000$"},
        {0, 64, "0000000000000000000010"},
        {~0ULL, ~0ULL, "3$$$$$$$$$$$$$$$$$$$$$"},
        {1ULL << 63, 0, "2000000000000000000000"},
    };
    for (const auto& c : cases) {
        char text[22];
        EncodeGlobalId(c.high, c.low, text);
        EXPECT_EQ(std::string(text, 22), c.text) << c.high << " " << c.low;
    }
}

class SyntheticModel : public ::testing::Test {
protected:
    static constexpr std::size_t Elements = 400;

    GridmarkTest::TempFolder folder;
    // This relies on folder being declared and built first, since members are initialised in
    // declaration order.
    std::filesystem::path ifcPath = folder / "model.ifc";

    GridmarkBench::ModelSummary Write(std::uint64_t seed, const std::filesystem::path& path)
    {
        GridmarkBench::ModelOptions options;
        options.elementCount = Elements;
        options.seed = seed;
        return GridmarkBench::WriteSyntheticModel(path, options);
    }
};

TEST_F(SyntheticModel, OpensAsIfc4WithTheAskedElementsAndUniqueValidGlobalIds)
{
    const auto summary = Write(7, ifcPath);
    IfcParse::IfcFile file(ifcPath.string());
    ASSERT_TRUE(file.good());
    EXPECT_EQ(file.schema()->name(), "IFC4");

    std::size_t elements = 0;
    // Counting without subtypes keeps an instance from being counted under both its own class and
    // a parent class in the list.
    for (const auto& spec : GridmarkBench::ElementClasses())
        elements += file.instances_by_type_excl_subtypes(spec.ifcClass)->size();
    EXPECT_EQ(elements, Elements);
    EXPECT_EQ(summary.elements, Elements);
    EXPECT_GE(file.instances_by_type<Ifc4::IfcDistributionSystem>()->size(), 1u);
    EXPECT_GE(file.instances_by_type<Ifc4::IfcBuildingSystem>()->size(), 1u);
    EXPECT_EQ(file.instances_by_type<Ifc4::IfcBuildingStorey>()->size(), summary.storeys);

    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
    std::set<std::string> seen;
    const auto roots = file.instances_by_type<Ifc4::IfcRoot>();
    for (auto* root : *roots) {
        const std::string id = root->GlobalId();
        ASSERT_EQ(id.size(), 22u) << id;
        // The first character carries only two bits, so it must be 0 to 3.
        EXPECT_NE(std::string("0123").find(id[0]), std::string::npos) << id;
        EXPECT_EQ(id.find_first_not_of(alphabet), std::string::npos) << id;
        // insert returns false in second for a GlobalId already seen.
        EXPECT_TRUE(seen.insert(id).second) << "duplicate " << id;
    }

    // Every building element stands in a storey.
    const auto elementList = file.instances_by_type<Ifc4::IfcElement>();
    for (auto* element : *elementList)
        EXPECT_EQ(element->ContainedInStructure()->size(), 1u) << element->GlobalId();
}

TEST_F(SyntheticModel, IsTheSameForOneSeedAndDiffersForAnother)
{
    Write(11, ifcPath);
    // One seed written to two different paths must give equal text, so the path does not enter the
    // content.
    Write(11, folder / "again.ifc");
    Write(12, folder / "other.ifc");
    const auto first = GridmarkTest::ReadTextFile(ifcPath);
    EXPECT_EQ(first, GridmarkTest::ReadTextFile(folder / "again.ifc"));
    EXPECT_NE(first, GridmarkTest::ReadTextFile(folder / "other.ifc"));
}

// The workbook must fit the model, or the benchmark measures look-ups that find nothing.
TEST_F(SyntheticModel, WorkbookFitsTheModelSoSomeButNotAllElementsFail)
{
    Write(3, ifcPath);
    const auto xlsxPath = folder / "mapping.xlsx";
    GridmarkBench::WriteSyntheticWorkbook(xlsxPath);

    Gridmark::RequirementTable table;
    ASSERT_TRUE(Gridmark::ReadRequirementTable(BV::UniString(xlsxPath.string()), BV::UniString("All"), table));
    EXPECT_NE(table.GetPtr(BV::UniString("IfcWall:SOLIDWALL")), nullptr);
    EXPECT_NE(table.GetPtr(BV::UniString("IfcWall:PARTITIONING")), nullptr);  // written "PARTITIONING *"
    EXPECT_NE(table.GetPtr(BV::UniString("IfcWall:Parapet")), nullptr);
    EXPECT_NE(table.GetPtr(BV::UniString("IfcDistributionSystem:VENTILATION")), nullptr);

    IfcParse::IfcFile file(ifcPath.string());
    ASSERT_TRUE(file.good());
    std::ostringstream csv;
    Gridmark::CheckModelElements(file, table, csv);

    std::set<std::string> classes;
    std::size_t rows = 0, rowsWithEmptyValues = 0;
    std::istringstream lines(csv.str());
    for (std::string line; std::getline(lines, line);) {
        ++rows;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ',');) fields.push_back(field);
        // Each row must split into exactly seven comma-separated fields; a comma inside a field
        // would fail this.
        ASSERT_EQ(fields.size(), 7u) << line;
        classes.insert(fields[2]);
        // Counts rows whose fifth field is non-empty.
        if (!fields[4].empty()) ++rowsWithEmptyValues;
    }
    // Rows must number more than 40 and fewer than 400.
    EXPECT_GT(rows, Elements / 10);
    EXPECT_LT(rows, Elements);
    EXPECT_GT(rowsWithEmptyValues, 0u);
    for (const char* expected : {"IfcWall", "IfcSlab", "IfcDoor", "IfcWindow", "IfcBeam", "IfcColumn"})
        EXPECT_EQ(classes.count(expected), 1u) << expected;
}

}  // namespace

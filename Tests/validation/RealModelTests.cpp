/*
 * Runs the check over real IFC models from the shared data folder and compares row counts per
 * class with the expected counts. The whole test is skipped when the folder is absent, but a
 * single missing model fails. Every row must have seven fields, a 22-character GlobalId not seen
 * before in that model, an SGPset_ set among its missing properties, and "0" in both counters.
 */
#include "validation/ElementCheck.hpp"
#include "validation/ResultRowReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using Gridmark::RequirementTable;

// The same helper as in the element check tests: repeated calls append sets and properties under
// one key.
void Require(RequirementTable& table, const char* key, const char* set, std::initializer_list<const char*> properties)
{
    Gridmark::PropertyNameList& list = table[key][set];
    for (const char* property : properties) list.Push(property);
}

// No model carries SGPset_ sets, so every element that resolves to a key gets a row.
RequirementTable ModelTable()
{
    RequirementTable table;
    // Both wall classes get a key, because a subclass is not looked up under its superclass.
    for (const char* cls : {"IfcWall", "IfcWallStandardCase"}) {
        const std::string key = std::string(cls) + ":Need not specify";
        Require(table, key.c_str(), "Pset_WallCommon", {"IsExternal", "FireRating"});
        Require(table, key.c_str(), "SGPset_Wall", {"Gridmark"});
    }
    Require(table, "IfcDoor:Need not specify", "Pset_DoorCommon", {"IsExternal", "FireRating"});
    Require(table, "IfcDoor:Need not specify", "SGPset_Door", {"Gridmark"});
    Require(table, "IfcSlab:Need not specify", "Pset_SlabCommon", {"IsExternal", "LoadBearing"});
    Require(table, "IfcSlab:Need not specify", "SGPset_Slab", {"Gridmark"});
    return table;
}

struct ModelCase {
    const char* file;
    // Rows per class; the counts are the instance counts of the data folder's README.
    std::map<std::string, std::size_t> rowsByClass;
};

TEST(RealModels, CheckGivesPlausibleRows)
{
    const std::filesystem::path folder = std::filesystem::path(GRIDMARK_SHARED_DIR) / "data" / "ifc";
    // GTEST_SKIP returns from the test, so no case runs without the folder.
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no real IFC models in " << folder;

    const ModelCase cases[] = {
        {"FZK-Haus.ifc", {{"IfcWallStandardCase", 13}, {"IfcSlab", 4}, {"IfcDoor", 5}}},
        {"SampleHouse4.ifc", {{"IfcWall", 3}, {"IfcWallStandardCase", 2}, {"IfcSlab", 2}, {"IfcDoor", 3}}},
        {"ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc", {{"IfcWall", 19}, {"IfcSlab", 3}}},
        {"IfcOpenHouse_IFC4.ifc", {{"IfcWallStandardCase", 4}, {"IfcSlab", 2}, {"IfcDoor", 1}}},
        {"duplex.ifc", {}},
        {"example.ifc", {}},
    };
    const RequirementTable table = ModelTable();
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = folder / c.file;
        if (!std::filesystem::exists(path)) {
            ADD_FAILURE() << "model missing: " << path;
            continue;
        }
        IfcParse::IfcFile file(path.string());
        ASSERT_TRUE(file.good());
        std::ostringstream csv;
        // A throw fails the test here instead of ending it with an uncaught exception.
        ASSERT_NO_THROW(Gridmark::CheckModelElements(file, table, csv));

        std::istringstream in(csv.str());
        Gridmark::ResultRowReader reader(in);
        std::map<std::string, std::size_t> rowsByClass;
        std::set<std::string> globalIds;
        while (reader.Next()) {
            const auto& fields = reader.Fields();
            ASSERT_EQ(fields.GetSize(), 7u) << reader.RecordText();
            EXPECT_EQ(fields[0].size(), 22u) << reader.RecordText();
            // insert() returns false in .second when this GlobalId already had a row.
            EXPECT_TRUE(globalIds.insert(fields[0]).second) << "two rows for " << fields[0];
            ++rowsByClass[fields[2]];
            // the required SG set is missing everywhere
            EXPECT_NE(fields[3].find("SGPset_"), std::string::npos) << reader.RecordText();
            EXPECT_EQ(fields[5], "0");
            EXPECT_EQ(fields[6], "0");
        }
        // Compares the whole map, so a class with rows that are not expected also fails.
        EXPECT_EQ(rowsByClass, c.rowsByClass);
    }
}

}  // namespace

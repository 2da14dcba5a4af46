/*
 * Tests the element check against IFC fixtures. Requirement tables are built with Require, the CSV
 * output is read back with ResultRowReader and indexed by the readable word at the start of each
 * GlobalId. Rows hold seven fields: GlobalId, Name, class, missing properties, missing values and
 * two counters. The tests cover which class key an element is looked up under, which sets,
 * properties and empty values are reported and in what format, emptiness by argument kind, row
 * order, another schema and CSV quoting.
 */
#include "validation/ElementCheck.hpp"
#include "validation/PropertyValue.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultRowReader.hpp"
#include "validation/SplitText.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Gridmark::RequirementTable;

// Adds one required set with its properties under a class key.
void Require(RequirementTable& table, const char* key, const char* set, std::initializer_list<const char*> properties)
{
    // operator[] creates the key and the set when absent, so repeated calls add sets under one
    // key. Push appends, so repeated property names are kept, which the Duplicates case relies on.
    Gridmark::PropertyNameList& list = table[key][set];
    for (const char* property : properties) list.Push(property);
}

std::string CheckFixture(const std::string& name, const RequirementTable& table)
{
    IfcParse::IfcFile file(std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/" + name);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void; a
    // bad file is still checked and usually fails later expectations.
    EXPECT_TRUE(file.good()) << name;
    std::ostringstream result;
    Gridmark::CheckModelElements(file, table, result);
    return result.str();
}

std::vector<std::vector<std::string>> ReadRows(const std::string& csv)
{
    std::istringstream in(csv);
    Gridmark::ResultRowReader reader(in);
    std::vector<std::vector<std::string>> rows;
    while (reader.Next()) rows.emplace_back(reader.Fields().begin(), reader.Fields().end());
    return rows;
}

// GlobalIds of the fixtures are readable words padded to 22 characters with "_".
std::string Gid(const std::string& word)
{
    // For example, Gid("Site") gives "Site" followed by 18 underscores.
    return word + std::string(22 - word.size(), '_');
}

std::map<std::string, std::vector<std::string>> RowsByWord(const std::string& csv)
{
    std::map<std::string, std::vector<std::string>> rows;
    for (auto& row : ReadRows(csv)) {
        EXPECT_EQ(row.size(), 7u) << row[0];
        // The key is the text before the first underscore, so fixture words must not contain "_";
        // a second row with the same word replaces the first.
        std::string word = row[0].substr(0, row[0].find('_'));
        rows[word] = std::move(row);
    }
    return rows;
}

// Each wall of class_keys.ifc requires a set named after the key it was checked against.
RequirementTable ClassKeyTable()
{
    // Each key gets a set name of its own, so the missing-properties text shows which key an
    // element matched.
    RequirementTable table;
    Require(table, "IfcWall:SOLIDWALL", "Pset_Solid", {"a"});
    Require(table, "IfcWall:Need not specify", "Pset_Any", {"b"});
    Require(table, "IfcWall:Parapet", "Pset_Parapet", {"c"});
    Require(table, "IfcWallStandardCase:Need not specify", "Pset_StandardCase", {"d"});
    Require(table, "IfcSite:Need not specify", "Pset_Site", {"e"});
    Require(table, "IfcAnnotation:Need not specify", "Pset_Annotation", {"f"});
    return table;
}

struct KeyCase {
    const char* element;
    std::optional<std::string> missingProperties;  // no row when empty
};

TEST(ElementCheck, LooksUpEachElementUnderItsClassKeyThenNeedNotSpecify)
{
    const auto rows = RowsByWord(CheckFixture("class_keys.ifc", ClassKeyTable()));
    // Elements without a key of their own are expected to fall back to "IfcWall:Need not specify"
    // (Pset_Any:b).
    const KeyCase cases[] = {
        {"WallSolid", "Pset_Solid:a"},
        {"WallNotDefined", "Pset_Any:b"},
        {"WallShear", "Pset_Any:b"},
        {"WallUserParapet", "Pset_Parapet:c"},
        {"WallUserOther", "Pset_Any:b"},
        {"WallUserBlank", "Pset_Any:b"},  // ObjectType " Parapet" is not trimmed
        {"WallUserNoObjectType", std::nullopt},
        {"WallUnset", "Pset_Any:b"},  // an unset PredefinedType reads as NOTDEFINED
        {"WallStandardCase", "Pset_StandardCase:d"},
        {"Site", "Pset_Site:e"},
        {"Storey", std::nullopt},     // no IfcBuildingStorey key
        {"Annotation", std::nullopt}, // no PredefinedType and not one of the classes without it
        {"Slab", std::nullopt},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.element);
        const auto row = rows.find(c.element);
        if (!c.missingProperties) {
            // An element with no expected findings must not appear at all.
            EXPECT_EQ(row, rows.end());
            continue;
        }
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->second[3], *c.missingProperties);
        // No values are required, so column 4 stays empty.
        EXPECT_EQ(row->second[4], "");
    }
    // Nine is the number of cases that expect a row; a row for any other element would raise the
    // count.
    EXPECT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.at("WallStandardCase")[2], "IfcWallStandardCase");
    EXPECT_EQ(rows.at("Site")[2], "IfcSite");
    EXPECT_EQ(rows.at("WallUnset")[1], "Unset wall");
}

TEST(ElementCheck, SkipsElementsWithoutTheirKeyOrNeedNotSpecify)
{
    // Without a "Need not specify" key there is no fallback, so only the two exact matches give
    // rows, in file order.
    RequirementTable table;
    Require(table, "IfcWall:SOLIDWALL", "Pset_Solid", {"a"});
    Require(table, "IfcWall:Parapet", "Pset_Parapet", {"c"});
    const auto rows = ReadRows(CheckFixture("class_keys.ifc", table));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], Gid("WallSolid"));
    EXPECT_EQ(rows[1][0], Gid("WallUserParapet"));
}

TEST(ElementCheck, SubclassIsNotLookedUpUnderItsSuperclass)
{
    RequirementTable table;
    Require(table, "IfcWall:Need not specify", "Pset_Any", {"b"});
    const auto rows = RowsByWord(CheckFixture("class_keys.ifc", table));
    // IfcWallStandardCase is not checked under the IfcWall key, although it derives from IfcWall.
    EXPECT_EQ(rows.count("WallStandardCase"), 0u);
    EXPECT_EQ(rows.count("WallSolid"), 1u);
}

TEST(ElementCheck, ResolvesToUnrequiredForAnEmptyEntryAndSkipsWithoutKey)
{
    IfcParse::IfcFile file(std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/class_keys.ifc");
    ASSERT_TRUE(file.good());
    auto* wall = file.instance_by_id(1)->as<Ifc4::IfcObject>();
    ASSERT_NE(wall, nullptr);
    RequirementTable table;
    // Creates the key with no sets. The expectations below show that a present but empty key
    // resolves to Unrequired, while an absent key gives Skipped.
    table["IfcWall:SOLIDWALL"];
    using Outcome = Gridmark::ElementRequirement::Outcome;
    EXPECT_EQ(Gridmark::ResolveElementRequirement(*wall, "IfcWall", table, true).outcome, Outcome::Unrequired);
    EXPECT_EQ(Gridmark::ResolveElementRequirement(*wall, "IfcWall", RequirementTable(), true).outcome,
              Outcome::Skipped);
    Require(table, "IfcWall:SOLIDWALL", "Pset_Solid", {"a"});
    const auto found = Gridmark::ResolveElementRequirement(*wall, "IfcWall", table, true);
    ASSERT_EQ(found.outcome, Outcome::Required);
    // The resolved sets point into the table itself rather than to a copy.
    EXPECT_EQ(found.sets, table.GetPtr("IfcWall:SOLIDWALL"));
}

// Each wall of property_sets.ifc is USERDEFINED with an ObjectType naming its own key.
RequirementTable PropertySetTable()
{
    // Each wall in property_sets.ifc selects its own key through ObjectType.
    RequirementTable table;
    Require(table, "IfcWall:Complete", "Pset_WallCommon", {"IsExternal", "FireRating"});
    Require(table, "IfcWall:Values", "Pset_Values",
            {"LabelEmpty", "TextEmpty", "LabelBlank", "LabelQuote", "LabelSet", "IntegerZero", "IntegerFive",
             "CountZero", "RealZero", "RealNegativeZero", "RealHalf", "LengthZero", "BooleanFalse", "BooleanTrue",
             "LogicalUnknown", "Unset", "Enumerated"});
    Require(table, "IfcWall:MissingSets", "Pset_A", {"p1", "p2"});
    Require(table, "IfcWall:MissingSets", "SGPset_B", {"q1", "q2"});
    Require(table, "IfcWall:SetNames", "Pset_WallCommon", {"FireRating"});
    Require(table, "IfcWall:SetNames", "Pset_SlabCommon", {"FireRating"});
    Require(table, "IfcWall:SetNames", "Custom_Set", {"FireRating"});
    Require(table, "IfcWall:PropertyNames", "Pset_WallCommon", {"FireRating"});
    // Repeated names stay in the list, so each one must be met on its own.
    Require(table, "IfcWall:Duplicates", "Pset_A", {"p1", "p1", "p2", "p2"});
    Require(table, "IfcWall:Duplicates", "SGPset_C", {"x", "x"});
    Require(table, "IfcWall:Twice", "Pset_A", {"p1", "p2", "p3"});
    Require(table, "IfcWall:HeldTwice", "Pset_A", {"p1"});
    Require(table, "IfcWall:TypeOnly", "Pset_WallCommon", {"FireRating"});
    Require(table, "IfcWall:Quantities", "Pset_Q", {"Width"});
    Require(table, "IfcWall:Quantities", "Pset_WallCommon", {"FireRating"});
    Require(table, "IfcWall:Names", "Pset_X", {"a"});
    return table;
}

struct FindingsCase {
    const char* element;
    const char* missingProperties;
    const char* missingValues;
};

TEST(ElementCheck, ReportsMissingSetsPropertiesAndValues)
{
    const auto rows = RowsByWord(CheckFixture("property_sets.ifc", PropertySetTable()));
    // Sets in column 3 are joined by ";>", and properties within a set by ";". Sets that were
    // found but lack properties come before sets that were not found at all.
    const FindingsCase cases[] = {
        // found sets with properties missing come before the sets not found
        {"MissingSets", "SGPset_B:q1;>Pset_A:p1;p2", ""},
        // " Pset_WallCommon " counts; "pset_SlabCommon" and a set without either prefix do not
        {"SetNames", "Pset_SlabCommon:FireRating;>Custom_Set:FireRating", ""},
        {"PropertyNames", "Pset_WallCommon:FireRating", ""},
        // one p1 is met; the second p1 and both p2 stay, as does a whole missing list
        {"Duplicates", "Pset_A:p1;p2;p2;>SGPset_C:x;x", ""},
        // the first of two sets with properties left keeps its entry; empty values of both are collected
        {"Twice", "Pset_A:p2", "Pset_A:p3;p3"},
        // a property held twice is checked once
        {"HeldTwice", "", "Pset_A:p1"},
        {"TypeOnly", "Pset_WallCommon:FireRating", ""},
        // the quantity set and the set without a name are passed over
        {"Quantities", "Pset_Q:Width", "Pset_WallCommon:FireRating"},
    };
    for (const FindingsCase& c : cases) {
        SCOPED_TRACE(c.element);
        const auto row = rows.find(c.element);
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->second[2], "IfcWall");
        EXPECT_EQ(row->second[3], c.missingProperties);
        EXPECT_EQ(row->second[4], c.missingValues);
        // Both counters read "0" for every row of this fixture.
        EXPECT_EQ(row->second[5], "0");
        EXPECT_EQ(row->second[6], "0");
    }
    // The Complete wall holds all its required properties with values, so it gets no row.
    EXPECT_EQ(rows.count("Complete"), 0u);
    EXPECT_EQ(rows.at("Quantities")[1], "");  // unset Name
    EXPECT_EQ(rows.at("TypeOnly")[1], "Type only wall");
}

struct ValueCase {
    const char* property;
    bool empty;
};

TEST(ElementCheck, CountsSingleValuesAsEmptyByTheirKind)
{
    const auto rows = RowsByWord(CheckFixture("property_sets.ifc", PropertySetTable()));
    ASSERT_EQ(rows.count("Values"), 1u);
    const auto& row = rows.at("Values");
    EXPECT_EQ(row[3], "");
    // rfind with position 0 succeeds only at the start, so this tests for the "Pset_Values:"
    // prefix.
    ASSERT_EQ(row[4].rfind("Pset_Values:", 0), 0u) << row[4];
    const auto listed = Gridmark::SplitText(row[4].substr(std::string("Pset_Values:").size()), ';');
    const ValueCase cases[] = {
        {"LabelEmpty", true},    {"TextEmpty", true},       {"LabelBlank", false},   {"LabelQuote", false},
        {"LabelSet", false},     {"IntegerZero", true},     {"IntegerFive", false},  {"CountZero", true},
        {"RealZero", true},      {"RealNegativeZero", true}, {"RealHalf", false},    {"LengthZero", true},
        {"BooleanFalse", false}, {"BooleanTrue", false},    {"LogicalUnknown", false}, {"Unset", true},
        {"Enumerated", false},
    };
    for (const ValueCase& c : cases) {
        // Each property must appear in the missing-values list exactly when its value counts as
        // empty.
        EXPECT_EQ(listed.Contains(c.property), c.empty) << c.property;
    }
    // in the order the set holds them
    EXPECT_EQ(row[4], "Pset_Values:LabelEmpty;TextEmpty;IntegerZero;CountZero;RealZero;RealNegativeZero;LengthZero;"
                      "Unset");
}

TEST(ElementCheck, ValueTextIsTheArgumentInStepForm)
{
    IfcParse::IfcFile file(std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/property_sets.ifc");
    ASSERT_TRUE(file.good());
    const std::map<int, std::string> expected = {
        {12, "''"}, {16, "'x'"}, {18, "5"}, {22, "0.5"}, {24, ".F."}, {26, ".U."}};
    for (const auto& [id, text] : expected) {
        const auto* property = file.instance_by_id(id)->as<Ifc4::IfcPropertySingleValue>();
        ASSERT_NE(property, nullptr) << id;
        EXPECT_EQ(Gridmark::ValueText(*property->NominalValue()).ToCStr(), text) << id;
    }
}

TEST(ElementCheck, ReadingTheArgumentAgreesWithTheValueText)
{
    // The check decides from the stored argument; it must answer as the text rule does for every value.
    IfcParse::IfcFile file(std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/property_sets.ifc");
    ASSERT_TRUE(file.good());
    const auto values = file.instances_by_type<Ifc4::IfcPropertySingleValue>();
    std::size_t compared = 0;
    for (const auto* property : *values) {
        const Ifc4::IfcValue* value = property->NominalValue();
        // A property without a NominalValue has no argument to compare, so it is passed over.
        if (value == nullptr) continue;
        const AttributeValue argument = value->data().get_attribute_value(0);
        // The check decides from the stored argument. This loop holds it to the same answer as the
        // text-based rule for every value in the fixture.
        EXPECT_EQ(Gridmark::IsEmptyArgument(argument),
                  Gridmark::IsEmptyValue(argument.type(), Gridmark::ValueText(*value)))
            << property->Name();
        ++compared;
    }
    // Guards against the loop passing without comparing anything if the fixture shrinks.
    EXPECT_GT(compared, 20u);
}

TEST(ElementCheck, CollectFindingsGivesBothTables)
{
    IfcParse::IfcFile file(std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/property_sets.ifc");
    ASSERT_TRUE(file.good());
    // Instance 80 is the wall checked under "IfcWall:Twice".
    const auto* wall = file.instance_by_id(80)->as<Ifc4::IfcObject>();
    ASSERT_NE(wall, nullptr);
    const RequirementTable table = PropertySetTable();
    const Gridmark::ElementFindings findings = Gridmark::CollectFindings(*wall, *table.GetPtr("IfcWall:Twice"));
    ASSERT_EQ(findings.MissingProperties.GetSize(), 1u);
    // p2 is listed as missing in the first set that still lacks properties, and p3 is listed once
    // for each set that holds it empty.
    EXPECT_EQ(*findings.MissingProperties.GetPtr("Pset_A"), (Gridmark::PropertyNameList{"p2"}));
    ASSERT_EQ(findings.MissingValues.GetSize(), 1u);
    EXPECT_EQ(*findings.MissingValues.GetPtr("Pset_A"), (Gridmark::PropertyNameList{"p3", "p3"}));
}

struct EmptyCase {
    IfcUtil::ArgumentType kind;
    const char* text;
    bool empty;
};

TEST(ElementCheck, IsEmptyValueReadsTheTextByKind)
{
    // The cases show that a "-0" integer or double counts as empty while "nan" does not. A BOOL
    // ".U." is empty but a LOGICAL ".U." is not. A lone "'''" string and an empty BINARY text are
    // not empty.
    const EmptyCase cases[] = {
        {IfcUtil::Argument_INT, "0", true},         {IfcUtil::Argument_INT, "-0", true},
        {IfcUtil::Argument_INT, "12", false},       {IfcUtil::Argument_INT, "x", false},
        {IfcUtil::Argument_BOOL, ".T.", false},     {IfcUtil::Argument_BOOL, ".F.", false},
        {IfcUtil::Argument_BOOL, ".U.", true},      {IfcUtil::Argument_DOUBLE, "0.", true},
        {IfcUtil::Argument_DOUBLE, "-0.", true},    {IfcUtil::Argument_DOUBLE, "1.E-05", false},
        {IfcUtil::Argument_DOUBLE, "nan", false},   {IfcUtil::Argument_STRING, "''", true},
        {IfcUtil::Argument_STRING, "' '", false},   {IfcUtil::Argument_STRING, "'''", false},
        {IfcUtil::Argument_ENUMERATION, "''", true}, {IfcUtil::Argument_ENUMERATION, ".A.", false},
        {IfcUtil::Argument_LOGICAL, ".U.", false},  {IfcUtil::Argument_BINARY, "", false},
    };
    for (const EmptyCase& c : cases) {
        EXPECT_EQ(Gridmark::IsEmptyValue(c.kind, c.text), c.empty) << c.kind << " " << c.text;
    }
    // Starts at 7, so the expectation below shows the parsed value replaced it.
    std::int32_t number = 7;
    EXPECT_TRUE(Gridmark::TextToInteger("42", number, BV::ToValueMode::LeadingNumber, BV::TrimWSMode::TrimWhiteSpace));
    EXPECT_EQ(number, 42);
}

TEST(ElementCheck, WritesProductsThenDistributionSystemsThenBuildingSystems)
{
    RequirementTable table;
    Require(table, "IfcWall:Need not specify", "Pset_WallCommon", {"FireRating"});
    Require(table, "IfcSlab:FLOOR", "Pset_SlabCommon", {"FireRating"});
    Require(table, "IfcDistributionSystem:ELECTRICAL", "Pset_DistributionSystemCommon", {"Reference"});
    Require(table, "IfcDistributionCircuit:ELECTRICAL", "Pset_DistributionSystemCommon", {"Reference"});
    Require(table, "IfcBuildingSystem:FENESTRATION", "Pset_BuildingSystemCommon", {"Reference"});
    const auto rows = ReadRows(CheckFixture("systems.ifc", table));
    std::vector<std::string> classes;
    for (const auto& row : rows) classes.push_back(row[2]);
    ASSERT_EQ(classes.size(), 5u);
    // the products in the library's order, whatever it is between the two classes
    EXPECT_TRUE((classes[0] == "IfcWall" && classes[1] == "IfcSlab") ||
                (classes[0] == "IfcSlab" && classes[1] == "IfcWall"));
    EXPECT_EQ(std::vector<std::string>(classes.begin() + 2, classes.end()),
              (std::vector<std::string>{"IfcDistributionSystem", "IfcDistributionCircuit", "IfcBuildingSystem"}));
}

TEST(ElementCheck, GivesNoRowForAnotherSchema)
{
    RequirementTable table;
    Require(table, "IfcWall:Need not specify", "Pset_WallCommon", {"FireRating"});
    Require(table, "IfcWallStandardCase:Need not specify", "Pset_WallCommon", {"FireRating"});
    // Keys exist for both wall classes, yet a file in another schema gives empty output.
    EXPECT_EQ(CheckFixture("other_schema.ifc", table), "");
}

TEST(ElementCheck, KeepsNamesWithSeparatorsInOneField)
{
    const std::string csv = CheckFixture("property_sets.ifc", PropertySetTable());
    const auto rows = RowsByWord(csv);
    EXPECT_EQ(rows.at("NameComma")[1], "Wall, 200mm");
    EXPECT_EQ(rows.at("NameQuote")[1], "Door 36\"x80\"");
    EXPECT_EQ(rows.at("NameLineBreak")[1], "Line\nbreak");
    // A field holding a comma is wrapped in quotes, an inner quote is doubled, and each row ends
    // with "\n".
    EXPECT_NE(csv.find(Gid("NameComma") + ",\"Wall, 200mm\",IfcWall,Pset_X:a,,0,0\n"), std::string::npos);
    EXPECT_NE(csv.find(Gid("NameQuote") + ",\"Door 36\"\"x80\"\"\",IfcWall,"), std::string::npos);
    // names without those characters are written as they are
    EXPECT_NE(csv.find(Gid("TypeOnly") + ",Type only wall,IfcWall,Pset_WallCommon:FireRating,,0,0\n"),
              std::string::npos);
}

TEST(ElementCheck, CheckElementWritesTheRowOfOneInstance)
{
    IfcParse::IfcFile file(std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/property_sets.ifc");
    ASSERT_TRUE(file.good());
    const auto* wall = file.instance_by_id(40)->as<Ifc4::IfcObject>();
    ASSERT_NE(wall, nullptr);
    std::ostringstream result;
    Gridmark::CheckElement(*wall, PropertySetTable(), true, result);
    // Checking one instance writes exactly its single row, in the same format as the whole-model
    // check.
    EXPECT_EQ(result.str(), Gid("MissingSets") + ",Missing sets wall,IfcWall,SGPset_B:q1;>Pset_A:p1;p2,,0,0\n");
}

}  // namespace

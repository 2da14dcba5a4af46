/*
 * Checks how ReadRequirementTable turns an industry mapping workbook into a RequirementTable:
 * which rows of the third sheet it takes for a chosen discipline, how it trims and keys them,
 * which cell kinds of columns H to L it reads, and when it fails and leaves the table empty. Each
 * test builds its workbook in a TempFolder, either from MappingRow lists through
 * WriteIndustryMappingWorkbook or cell by cell through WorkbookBuilder. Results are compared as
 * the text Describe makes, so one string comparison covers key order, set order, property order
 * and duplicates at once. Read bundles the call with that text; tests that need the failure reason
 * or the exact stored units call ReadRequirementTable directly.
 */
#include "validation/ReadRequirementTable.hpp"

#include "FW/PathMapping.hpp"
#include "support/TempFolder.hpp"
#include "support/WorkbookBuilder.hpp"
#include "support/ZipFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using Gridmark::ReadRequirementTable;
using Gridmark::RequirementTable;
using GridmarkTest::MappingRow;
using GridmarkTest::TempFolder;
using GridmarkTest::WorkbookBuilder;

namespace {

// One line per class key, in table order: key | "set" ["property", ...] | ...
std::string Describe(const RequirementTable& table)
{
    // The table and each key's sets are walked in their stored order, so an expected string checks
    // order too: key IfcWall:A whose set Pset_X holds p1 and p3 gives IfcWall:A | "Pset_X" ["p1",
    // "p3"].
    std::string text;
    for (const auto& [key, sets] : table) {
        text += key.ToCStr();
        for (const auto& [setName, properties] : sets) {
            text += " | \"" + setName.ToCStr() + "\" [";
            // first keeps the separating comma off the first property, so a set with no properties
            // would print as [].
            bool first = true;
            for (const auto& property : properties) {
                text += (first ? "\"" : ", \"") + property.ToCStr() + "\"";
                first = false;
            }
            text += "]";
        }
        text += "\n";
    }
    return text;
}

// Every test hands the reader a UniString built from the narrow string form of the filesystem
// path.
BV::UniString PathText(const std::filesystem::path& path) { return BV::UniString(path.string()); }

// The table is described even when reading fails, so failure cases can check that it came back
// empty.
struct Reading {
    bool loaded;
    std::string table;
};

Reading Read(const std::filesystem::path& path, const char* discipline)
{
    // A fresh table on every call, so nothing from an earlier case can show up in this
    // description.
    RequirementTable table;
    const bool loaded = ReadRequirementTable(PathText(path), discipline, table);
    return {loaded, Describe(table)};
}

}  // namespace

TEST(ReadRequirementTable, TakesTheRowsThatApplyToTheChosenDiscipline)
{
    // Each case writes its rows over the same mapping.xlsx and gives the expected Describe text;
    // an empty expected text means no row was taken although the workbook was read.
    struct Case {
        const char* what;
        const char* discipline;
        std::vector<MappingRow> rows;
        std::string expected;
    };
    // Keys are class and type joined by a colon; in the star case both "*" and "" leave an empty
    // type, so p1 and p4 share key IfcWall: and land in one set list in row order.
    const std::vector<Case> cases = {
        {"header row only", "All", {}, ""},
        {"discipline after trimming; All, lower case and other disciplines not taken",
         "ARC",
         {{"ARC ", "IfcWall", "STANDARD", "Pset_WallCommon", "IsExternal"},
          {"All", "IfcSlab", "FLOOR", "Pset_SlabCommon", "LoadBearing"},
          {"arc", "IfcBeam", "BEAM", "Pset_BeamCommon", "Span"},
          {"STR", "IfcColumn", "COLUMN", "Pset_ColumnCommon", "Reference"}},
         "IfcWall:STANDARD | \"Pset_WallCommon\" [\"IsExternal\"]\n"},
        {"the choice All takes every discipline, also an empty one",
         "All",
         {{"ARC", "IfcWall", "A", "Pset_X", "p1"},
          {"STR", "IfcBeam", "B", "Pset_X", "p2"},
          {"", "IfcSlab", "C", "Pset_X", "p3"},
          {"All", "IfcRoof", "D", "Pset_X", "p4"}},
         "IfcWall:A | \"Pset_X\" [\"p1\"]\nIfcBeam:B | \"Pset_X\" [\"p2\"]\nIfcSlab:C | \"Pset_X\" [\"p3\"]\n"
         "IfcRoof:D | \"Pset_X\" [\"p4\"]\n"},
        {"the chosen discipline is not trimmed", "ARC ", {{"ARC", "IfcWall", "A", "Pset_X", "p1"}}, ""},
        {"stars removed from the type before trimming",
         "STR",
         {{"STR", "IfcWall", "*", "Pset_X", "p1"},
          {"STR", "IfcWall", "  STANDARD *  ", "Pset_X", "p2"},
          {"STR", "IfcWall", "Need not specify", "Pset_X", "p3"},
          {"STR", "IfcWall", "", "Pset_X", "p4"}},
         "IfcWall: | \"Pset_X\" [\"p1\", \"p4\"]\nIfcWall:STANDARD | \"Pset_X\" [\"p2\"]\n"
         "IfcWall:Need not specify | \"Pset_X\" [\"p3\"]\n"},
        {"class, set and property trimmed; keys compared exactly",
         "ARC",
         {{"ARC", "  IfcWall ", "STANDARD", " Pset_X ", "\tp1 "},
          {"ARC", "IfcWall", "standard", "Pset_X", "p2"}},
         "IfcWall:STANDARD | \"Pset_X\" [\"p1\"]\nIfcWall:standard | \"Pset_X\" [\"p2\"]\n"},
        {"N.A names no set; n.a and N.A. are set names",
         "ARC",
         {{"ARC", "IfcWall", "A", " N.A ", "p1"},
          {"ARC", "IfcWall", "A", "n.a", "p2"},
          {"ARC", "IfcWall", "A", "N.A.", "p3"}},
         "IfcWall:A | \"n.a\" [\"p2\"] | \"N.A.\" [\"p3\"]\n"},
        {"duplicates kept",
         "ARC",
         {{"ARC", "IfcDoor", "DOOR", "Pset_DoorCommon", "FireRating"},
          {"ARC", "IfcDoor", "DOOR", "Pset_DoorCommon", "FireRating"}},
         "IfcDoor:DOOR | \"Pset_DoorCommon\" [\"FireRating\", \"FireRating\"]\n"},
        {"keys and sets in the order they first appear",
         "ARC",
         {{"ARC", "IfcWindow", "WINDOW", "Pset_WindowCommon", "IsExternal"},
          {"ARC", "IfcWall", "A", "Pset_X", "p1"},
          {"ARC", "IfcWall", "A", "SGPset_Y", "p2"},
          {"ARC", "IfcWall", "A", "Pset_X", "p3"},
          {"ARC", "IfcDoor", "DOOR", "SGPset_Door", "Width"}},
         "IfcWindow:WINDOW | \"Pset_WindowCommon\" [\"IsExternal\"]\n"
         "IfcWall:A | \"Pset_X\" [\"p1\", \"p3\"] | \"SGPset_Y\" [\"p2\"]\n"
         "IfcDoor:DOOR | \"SGPset_Door\" [\"Width\"]\n"},
        {"empty texts are taken like any other", "All", {{"ARC", "", "", "", ""}}, ": | \"\" [\"\"]\n"},
    };
    // One folder serves every case, since each case writes the file again before reading it.
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridmarkTest::WriteIndustryMappingWorkbook(folder / "mapping.xlsx", c.rows);
        const Reading reading = Read(folder / "mapping.xlsx", c.discipline);
        // Every case is a readable workbook, so loaded must be true even when no row matches.
        EXPECT_TRUE(reading.loaded);
        EXPECT_EQ(reading.table, c.expected);
    }
}

// Column indexes are zero-based: 7 is H and 11 is L, as the comment on the number cell below
// states for L.
TEST(ReadRequirementTable, ReadsOnlyTextCellsOfColumnsHToL)
{
    TempFolder folder;
    WorkbookBuilder builder;
    auto& sheet = GridmarkTest::AddIndustryMappingSheets(
        builder, {{"ARC", "IfcWall", "A", "Pset_X", "p1"}, {"ARC", "IfcWall", "A", "Pset_X", "p2"}});
    sheet.SetNumber(2, 11, 42);  // L of the second row: a number, read as the empty property
    // Index 12 is M and index 6 is G, one column on either side of H to L; neither text appears in
    // the expected results.
    sheet.SetString(1, 12, "column M is not read").SetString(1, 6, "nor is G");
    // Rich text, inline and formula texts are string cells like any other; booleans and errors are not.
    sheet.SetRichText(3, 7, {"A", "RC"}).SetInlineString(3, 8, "IfcSlab").SetFormulaText(3, 9, "\"FLOOR\"", "FLOOR");
    // The rich text runs A and RC must read as ARC for this row to count under ARC; the boolean in
    // L leaves its property empty, as the expected IfcSlab entry shows.
    sheet.SetString(3, 10, "Pset_SlabCommon").SetBoolean(3, 11, true);
    // The discipline here is an error cell and column J (index 9) is never set, so under ARC the
    // row is dropped and under All it gives key IfcRoof: with property x.
    sheet.SetError(4, 7, "#N/A").SetString(4, 8, "IfcRoof").SetString(4, 10, "Pset_RoofCommon").SetString(4, 11, "x");
    builder.Save(folder / "kinds.xlsx");

    EXPECT_EQ(Read(folder / "kinds.xlsx", "ARC").table,
              "IfcWall:A | \"Pset_X\" [\"p1\", \"\"]\nIfcSlab:FLOOR | \"Pset_SlabCommon\" [\"\"]\n");
    // With All, a row whose discipline cell is not text is taken too.
    EXPECT_EQ(Read(folder / "kinds.xlsx", "All").table,
              "IfcWall:A | \"Pset_X\" [\"p1\", \"\"]\nIfcSlab:FLOOR | \"Pset_SlabCommon\" [\"\"]\n"
              "IfcRoof: | \"Pset_RoofCommon\" [\"x\"]\n");
}

// Two sheets come before Mapping so that the data sits on the third sheet, the one the reader
// takes.
TEST(ReadRequirementTable, SkipsOnlyTheFirstUsedRowWhereverItIs)
{
    TempFolder folder;
    WorkbookBuilder builder;
    builder.AddSheet("a");
    builder.AddSheet("b");
    auto& sheet = builder.AddSheet("Mapping");
    // The used range begins at a data row (row 5 of the spreadsheet): that row is lost as the header.
    for (int row : {4, 5, 9}) {
        // n goes into the type and the property so the result shows which rows survive: index 4 is
        // the first used row and is dropped as the header, leaving T5 and T9, while the gap of
        // empty rows before index 9 changes nothing.
        const std::string n = std::to_string(row);
        sheet.SetString(row, 7, "ARC").SetString(row, 8, "IfcWall").SetString(row, 9, "T" + n);
        sheet.SetString(row, 10, "Pset_X").SetString(row, 11, "p" + n);
    }
    builder.Save(folder / "offset.xlsx");

    EXPECT_EQ(Read(folder / "offset.xlsx", "ARC").table,
              "IfcWall:T5 | \"Pset_X\" [\"p5\"]\nIfcWall:T9 | \"Pset_X\" [\"p9\"]\n");
}

TEST(ReadRequirementTable, AnEmptyThirdSheetGivesAnEmptyTable)
{
    TempFolder folder;
    WorkbookBuilder builder;
    // Sheets a and b hold text in column H, but nothing of it is taken, since only the third
    // sheet, empty here, is read.
    builder.AddSheet("a").SetString(0, 7, "ARC");
    builder.AddSheet("b").SetString(5, 7, "ARC");
    builder.AddSheet("Mapping");
    builder.Save(folder / "empty.xlsx");

    // An empty third sheet is still a successful read, unlike a workbook that lacks a third sheet.
    const Reading reading = Read(folder / "empty.xlsx", "All");
    EXPECT_TRUE(reading.loaded);
    EXPECT_EQ(reading.table, "");
}

// Compares the stored UTF-16 units rather than Describe text, so the test covers non-ASCII
// letters, CJK characters and an emoji that takes two units.
TEST(ReadRequirementTable, KeepsNonAsciiNamesExactly)
{
    TempFolder folder;
    GridmarkTest::WriteIndustryMappingWorkbook(
        folder / "unicode.xlsx", {{"ARC", "IfcWall", "Wänd", "SGPset_Überprüfung", "防火等级"},
                                  {"ARC", "IfcWall", "Wänd", "SGPset_Überprüfung", "Ø 200 mm² 😀"}});
    RequirementTable table;
    ASSERT_TRUE(ReadRequirementTable(PathText(folder / "unicode.xlsx"), "ARC", table));
    // Both rows share class, type and set, so they fold into one key and one set whose two
    // properties keep row order.
    ASSERT_EQ(table.GetSize(), 1u);
    const auto& entry = *table.begin();
    EXPECT_EQ(entry.key.Units(), u"IfcWall:Wänd");
    ASSERT_EQ(entry.value.GetSize(), 1u);
    const auto& set = *entry.value.begin();
    EXPECT_EQ(set.key.Units(), u"SGPset_Überprüfung");
    ASSERT_EQ(set.value.GetSize(), 2u);
    EXPECT_EQ(set.value[0].Units(), u"防火等级");
    EXPECT_EQ(set.value[1].Units(), u"Ø 200 mm² 😀");
}

TEST(ReadRequirementTable, ReadsTheBuiltInDrivePaths)
{
    TempFolder folder;
    // The drive root is saved first so it can be put back once the read is done.
    const std::string previousRoot = FW::GetDriveRoot();
    // With the root set to the temp folder, the Windows-style path below has to resolve to
    // folder/C/Program Files/Gridmark for the read to succeed.
    FW::SetDriveRoot(folder.Path().string());
    std::filesystem::create_directories(folder / "C/Program Files/Gridmark");
    GridmarkTest::WriteIndustryMappingWorkbook(folder / "C/Program Files/Gridmark/Industry Mapping.xlsx",
                                               {{"STR", "IfcBeam", "BEAM", "Pset_BeamCommon", "Span"}});
    RequirementTable table;
    const bool loaded =
        ReadRequirementTable("C:\\Program Files\\Gridmark\\Industry Mapping.xlsx", "STR", table);
    // Restored right after the read, before the checks, so later tests see the previous root
    // whatever the outcome.
    FW::SetDriveRoot(previousRoot);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Describe(table), "IfcBeam:BEAM | \"Pset_BeamCommon\" [\"Span\"]\n");
}

TEST(ReadRequirementTable, FailsWithAnEmptyTableWhenTheWorkbookCannotBeRead)
{
    TempFolder folder;
    GridmarkTest::WriteTextFile(folder / "garbage.xlsx", "ARC,IfcWall,STANDARD,Pset_X,p1\n");
    GridmarkTest::WriteZipFile(folder / "plain.zip", {{"readme.txt", "no workbook here"}});
    WorkbookBuilder twoSheets;
    twoSheets.AddSheet("a").SetString(1, 7, "ARC");
    twoSheets.AddSheet("b").SetString(1, 7, "ARC");
    twoSheets.Save(folder / "two-sheets.xlsx");

    // A missing file, plain text named .xlsx, a zip that holds no workbook, and a workbook with
    // only two sheets must all fail with an empty table.
    for (const std::string name : {"missing.xlsx", "garbage.xlsx", "plain.zip", "two-sheets.xlsx"}) {
        SCOPED_TRACE(name);
        const Reading reading = Read(folder / name, "All");
        EXPECT_FALSE(reading.loaded);
        EXPECT_EQ(reading.table, "");
    }
    RequirementTable table;
    // An empty path fails as well, with the table left empty.
    EXPECT_FALSE(ReadRequirementTable(BV::UniString(), "All", table));
    EXPECT_TRUE(table.IsEmpty());
}

// One shared string on every row is one entry in the workbook but a copy per row in the table: the rows'
// text is bounded, and a workbook over the bound is refused as a whole with the reason.
TEST(ReadRequirementTable, RefusesRowsHoldingMoreTextThanItsBudget)
{
    TempFolder folder;
    // Twenty rows each carrying a 1000-character property make 20000 characters of property text,
    // far more than one shared string's storage in the workbook.
    const std::string longName(1000, 'p');
    std::vector<MappingRow> rows(20, MappingRow{"ARC", "IfcWall", "STANDARD", "Pset_WallCommon", longName});
    GridmarkTest::WriteIndustryMappingWorkbook(folder / "long.xlsx", rows);

    // With the budget set to 15000 the refusal names 30000 bytes; the twenty rows exceed it, so
    // nothing is taken.
    Gridmark::SetRequirementTextBudget(15000);
    RequirementTable table;
    std::string whyNot;
    const bool loaded = ReadRequirementTable(PathText(folder / "long.xlsx"), "All", table, &whyNot);
    // Setting 0 brings back the default for the reads that follow, as the full read below shows.
    Gridmark::SetRequirementTextBudget(0);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(whyNot, "its requirement rows hold more than 30000 bytes of text");

    // Within the default the same rows are read in full.
    ASSERT_TRUE(ReadRequirementTable(PathText(folder / "long.xlsx"), "All", table));
    // All twenty identical rows share one key and one set, and duplicates are kept.
    EXPECT_EQ(table.begin()->value.begin()->value.GetSize(), 20u);
}

// Loading the result list from the result CSV: which rows are listed and what each row shows.
#include "PaletteFixture.hpp"

#include <gtest/gtest.h>

namespace {

using namespace GridmarkTest;

using ResultListLoading = PaletteTest;

// Of the five rows only the second has exactly "1" in the sixth field, the deleted flag, so only
// it is dropped. The fourth ("01") and fifth ("true") fail the exact match, which leaves four
// names listed in file order.
TEST_F(ResultListLoading, DeletedRowsAreNeverListed)
{
    // Rows given with two or three fields take their other fields from CsvRow's defaults, so their
    // deleted flag is not "1".
    WriteCsv({{"0000000000000000000001", "Wall 1"},
              {"0000000000000000000002", "Wall 2", "IfcWall", "Pset_A:a", "", "1"},
              {"0000000000000000000003", "Slab 1", "IfcSlab"},
              // Only exactly "1" counts as set.
              {"0000000000000000000004", "Slab 2", "IfcSlab", "Pset_A:a", "", "01"},
              {"0000000000000000000005", "Slab 3", "IfcSlab", "Pset_A:a", "", "true"}});
    EXPECT_EQ(ListedNames(ShowPalette()), (std::vector<std::string>{"Wall 1", "Slab 1", "Slab 2", "Slab 3"}));
}

TEST_F(ResultListLoading, EveryRowDeletedOrAnEmptyFileGivesAnEmptyList)
{
    // There are two inputs: an empty file, and a file whose only line has deleted flag "1". Each
    // must produce a list with no rows.
    for (const std::string& text : {std::string(), CsvRow{"0000000000000000000001", "Wall 1", "IfcWall", "P:a", "", "1"}.Line()}) {
        // The trace carries the file text, so a failure names the input that caused it.
        SCOPED_TRACE(text);
        WriteCsv(text);
        EXPECT_TRUE(Read(ShowPalette(), ResultList).rows.empty());
    }
}

TEST_F(ResultListLoading, RowShowsNameTypeDescriptionAndIssueIcon)
{
    // Each case pairs one written row with the four column texts and four icons the list must
    // show, in column order: icon column, name, IFC type, description.
    struct Case {
        CsvRow row;
        std::vector<std::string> texts;
        std::vector<std::int32_t> icons;
    };
    // The seventh field is the issue flag and, like the deleted flag, counts only as exactly "1",
    // so the third case's "1 " gets icon 0. The description depends on which of the fourth and
    // fifth fields is non-empty: both give "Missing Properties & Missing Values", and one alone
    // gives its own label. The first text stays empty and the icon sits in the first slot.
    const Case cases[] = {
        {{"0000000000000000000001", "Wall 1", "IfcWall", "Pset_A:a", "SGPset_B:b", "0", "0"},
         {"", "Wall 1", "IfcWall", "Missing Properties & Missing Values"},
         {0, 0, 0, 0}},
        {{"0000000000000000000002", "Wall 2", "IfcWall", "Pset_A:a", "", "0", "1"},
         {"", "Wall 2", "IfcWall", "Missing Properties"},
         {24006, 0, 0, 0}},
        {{"0000000000000000000003", "Slab 1", "IfcSlab", "", "Pset_A:a", "0", "1 "},
         {"", "Slab 1", "IfcSlab", "Missing Values"},
         {0, 0, 0, 0}},
        // An issue with both list fields empty: the icon and no description.
        {{"0000000000000000000004", "Slab 2", "IfcSlab", "", "", "0", "1"}, {"", "Slab 2", "IfcSlab", ""}, {24006, 0, 0, 0}},
    };
    std::string text;
    // All cases go into one file, so list row i matches cases[i].
    for (const Case& c : cases) text += c.row.Line();
    WriteCsv(text);

    const std::vector<TQ::ListRowView> rows = Read(ShowPalette(), ResultList).rows;
    // ASSERT stops the test before rows[i] is indexed if the row count differs.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].row.name);
        EXPECT_EQ(rows[i].texts, cases[i].texts);
        EXPECT_EQ(rows[i].icons, cases[i].icons);
    }
}

TEST_F(ResultListLoading, QuotedNameWithCommaAndLineBreakIsOneRowShownWhole)
{
    // The quoted second field holds a comma, a line break and doubled quotes. It must be read as
    // one field of one row, with each "" turned into a single quote.
    WriteCsv("0000000000000000000001,\"Wall, north\nside \"\"A\"\"\",IfcWall,Pset_A:a,,0,1\n"
             "0000000000000000000002,Wall 2,IfcWall,Pset_A:a,,0,0\n");
    const TQ::Panel& palette = ShowPalette();
    EXPECT_EQ(ListedNames(palette), (std::vector<std::string>{"Wall, north\nside \"A\"", "Wall 2"}));
    // Column 3 is the IFC type. Both rows read IfcWall, so the fields after the quoted name kept
    // their positions.
    EXPECT_EQ(Column(palette, 3), (std::vector<std::string>{"IfcWall", "IfcWall"}));
    EXPECT_EQ(Read(palette, ResultList).rows.at(0).icons.at(0), 24006);
}

TEST_F(ResultListLoading, BlankLinesAddNothingAndShortLinesAreListedWithEmptyFields)
{
    // The empty second line must become neither a row nor a key. The two-field line is still
    // listed.
    WriteCsv("0000000000000000000001,Wall 1,IfcWall,Pset_A:a,,0,0\n"
             "\n"
             "0000000000000000000002,Wall 2\n"
             "0000000000000000000003,Wall 3,IfcWall,Pset_A:a,,0,0\n");
    // Elements are linked only for GlobalIds 2 and 3, which is enough to check that rows 2 and 3
    // map to them.
    AddModelElement("0000000000000000000002", 2);
    AddModelElement("0000000000000000000003", 3);
    TQ::Panel& palette = ShowPalette();
    EXPECT_EQ(ListedNames(palette), (std::vector<std::string>{"Wall 1", "Wall 2", "Wall 3"}));
    // Row 2's line stops after the name, so its type and description texts are empty and only the
    // name shows.
    EXPECT_EQ(Read(palette, ResultList).rows.at(1).texts, (std::vector<std::string>{"", "Wall 2", "", ""}));

    // List and keys stay in step: rows 2 and 3 select their own elements.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2, 3}));
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
    EXPECT_EQ(host.Selection(), (std::vector<API_Guid>{ElementOf(2), ElementOf(3)}));
}

TEST_F(ResultListLoading, LineWithExtraFieldsIsReadByPosition)
{
    // The eighth and ninth fields are ignored, and the first seven are read by position as usual.
    WriteCsv("0000000000000000000001,Wall 1,IfcWall,Pset_A:a,,0,1,extra,more\n");
    const TQ::ListRowView row = Read(ShowPalette(), ResultList).rows.at(0);
    EXPECT_EQ(row.texts, (std::vector<std::string>{"", "Wall 1", "IfcWall", "Missing Properties"}));
    EXPECT_EQ(row.icons.at(0), 24006);
}

TEST_F(ResultListLoading, ShowingAgainReadsTheFileAgain)
{
    // The first file has one row without the issue flag.
    WriteCsv({{"0000000000000000000001", "Wall 1"}});
    const TQ::Panel& palette = ShowPalette();
    // The file is rewritten before the second show: row 1 now has issue flag 1 and a second row is
    // added.
    WriteCsv({{"0000000000000000000001", "Wall 1", "IfcWall", "Pset_A:a", "", "0", "1"}, {"0000000000000000000002", "Wall 2"}});
    ShowPalette();
    // The reference from the first show is still the same panel, so it sees the contents refilled
    // from the new file.
    EXPECT_EQ(ListedNames(palette), (std::vector<std::string>{"Wall 1", "Wall 2"}));
    EXPECT_EQ(Read(palette, ResultList).rows.at(0).icons.at(0), 24006);
}

// Rows are 16-bit numbers: a file longer than the list can hold fills it, and rows and keys stay in step.
TEST_F(ResultListLoading, AFileLongerThanTheListFillsItWithoutShiftingKeys)
{
    // This is 32769 rows, two more than 32767, the largest 16-bit row number.
    const int rows = 32767 + 2;
    std::string text;
    for (int n = 1; n <= rows; ++n) {
        const std::string digits = std::to_string(n);
        // The GlobalId is n left-padded with zeros to 22 characters; for n = 32767 that is
        // seventeen zeros followed by 32767.
        text += CsvRow{std::string(22 - digits.size(), '0') + digits, "Element " + digits}.Line();
    }
    WriteCsv(text);
    AddModelElement("0000000000000000000001", 1);
    AddModelElement("0000000000000000032767", 32767);

    TQ::Panel& palette = ShowPalette();
    const std::vector<std::string> names = ListedNames(palette);
    // The list stops at 32767 rows, and the file's last two lines are not listed.
    ASSERT_EQ(names.size(), 32767u);
    EXPECT_EQ(names.back(), "Element 32767");
    // Selecting the first and last listed rows must reach elements 1 and 32767, which shows no key
    // was dropped or shifted along the way.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1, 32767}));
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
    EXPECT_EQ(host.Selection(), (std::vector<API_Guid>{ElementOf(1), ElementOf(32767)}));
}

}  // namespace

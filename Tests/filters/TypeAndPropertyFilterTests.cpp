// The IFC Type Filter and the Properties Filter, driven through "Filter Options" and the two pop-ups of
// the real module's result palette: what each choice lists, what the pop-ups offer, and that the row
// actions still reach the listed rows' elements afterwards.
#include "palette/PaletteFixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

namespace {

using namespace GridmarkTest;

// Item numbers of the "Filter Options" split button, counted from 1: item 1 turns the two filters
// on, item 2 resets them.
constexpr short FilterChoice = 1;
constexpr short ResetChoice = 2;
// The icon the split button shows on the item chosen last, with 0 on the other item: SplitIcons
// reads {ChosenMark, 0} after Filter and {0, ChosenMark} after Reset.
constexpr std::int32_t ChosenMark = 994;

// Pads the decimal number with leading zeros to the 22 characters of a GlobalId. For example,
// Gid(12) is twenty '0' characters followed by "12". An int prints as at most 11 characters, so
// the count passed to the string constructor never goes below zero.
std::string Gid(int number)
{
    std::string digits = std::to_string(number);
    return std::string(22 - digits.size(), '0') + digits;
}

using Texts = std::vector<std::string>;

// Each test writes the result CSV, shows the palette, drives its controls through driver and
// checks what the palette and host then hold, using the helpers this fixture shares with
// PaletteTest.
class Filters : public PaletteTest {
protected:
    // Row N has GlobalId Gid(N) and element N. Row 2 is a slab whose element name is a class name; row 3
    // names Pset_A and p1 only among its missing values; row 5 is deleted.
    void WriteRows()
    {
        // Fields are GlobalId, name, type, missing properties, missing values and deleted flag. In
        // a property field, '>' separates sets, ':' ends a set's name and ';' separates
        // properties. Row 1's trailing ';' adds no entry, while row 4's ";;" adds one entry with
        // an empty property.
        WriteCsv({{Gid(1), "Wall 1", "IfcWall", "Pset_A:p1;p2;>SGPset_B:p3"},
                  {Gid(2), "IfcWall", "IfcSlab", "Pset_A:p2;p4"},
                  {Gid(3), "Wall std", "IfcWallStandardCase", "", "Pset_A:p1"},
                  {Gid(4), "Door 1", "IfcDoor", "Pset_D:;;x"},
                  {Gid(5), "Wall gone", "IfcWall", "Pset_Z:z", "", "1"},
                  {Gid(6), "Beam 1", "IfcBeam", "", "Pset_B:b"}});
        // Every row gets an element, the deleted row 5 too, so when 5 is absent from
        // ElementsBehindRows it is because its row is not listed, not because it lacks an element.
        for (int n = 1; n <= 6; ++n) AddModelElement(Gid(n), n);
    }

    // These helpers return void so ASSERT_TRUE can be used. A failed assertion ends only the
    // helper, and the calling test runs on and reports its later checks as well.
    void Split(TQ::Panel& palette, short choice) { ASSERT_TRUE(driver.ChooseSplitItem(palette, FilterSplitButton, choice)); }
    void ChooseType(TQ::Panel& palette, short item) { ASSERT_TRUE(driver.ChoosePopUpItem(palette, TypeFilterPopUp, item)); }
    void ChooseProperty(TQ::Panel& palette, short item)
    {
        ASSERT_TRUE(driver.ChoosePopUpItem(palette, PropertyFilterPopUp, item));
    }

    // The texts of the item's choices in their order; empty when the pop-up holds none, as after
    // "All Types".
    Texts Choices(const TQ::Panel& palette, short item) const
    {
        Texts texts;
        for (const TQ::ChoiceView& choice : Read(palette, item).choices) texts.push_back(choice.text);
        return texts;
    }
    // One icon per split-button item, in item order; compared with {ChosenMark, 0} or {0,
    // ChosenMark}.
    std::vector<std::int32_t> SplitIcons(const TQ::Panel& palette) const
    {
        std::vector<std::int32_t> icons;
        for (const TQ::ChoiceView& choice : Read(palette, FilterSplitButton).choices) icons.push_back(choice.icon);
        return icons;
    }

    // Selects every listed row and clicks "Select element(s) from list": the element numbers behind the
    // rows, in list order, show which GlobalId each row holds. Leaves the selection set.
    std::vector<int> ElementsBehindRows(TQ::Panel& palette)
    {
        std::vector<short> rows;
        // Row numbers run from 1 to the count of listed rows, so every row currently in the list
        // is selected.
        for (short row = 1; row <= static_cast<short>(Read(palette, ResultList).rows.size()); ++row) rows.push_back(row);
        // With nothing listed, the helper returns at once and makes no selection or click.
        if (rows.empty()) return {};
        EXPECT_TRUE(driver.SelectListRows(palette, ResultList, rows));
        EXPECT_TRUE(driver.Click(palette, SelectElementsButton));
        std::vector<int> numbers;
        // Maps each selected element back to its row number by comparing it with ElementOf(1..6).
        // An element that matches none of them is left out.
        for (const API_Guid& element : host.Selection())
            for (int n = 1; n <= 6; ++n)
                if (element == ElementOf(n)) numbers.push_back(n);
        return numbers;
    }
};

// The names of rows 1 to 4 and 6. The deleted row 5 is never listed.
const Texts AllLoaded{"Wall 1", "IfcWall", "Wall std", "Door 1", "Beam 1"};
// "All Types" followed by each type once, in the order the rows first name it. IfcWall appears
// once although two rows hold it.
const Texts LoadedTypes{"All Types", "IfcWall", "IfcSlab", "IfcWallStandardCase", "IfcDoor", "IfcBeam"};
// Positions in LoadedTypes, counted from 1.
constexpr short IfcWallItem = 2;
constexpr short IfcDoorItem = 5;
constexpr short IfcBeamItem = 6;

// After "Filter", the type pop-up is shown with "All Types" chosen, the property pop-up stays
// hidden and every row that is not deleted is listed.
TEST_F(Filters, FilterOffersAllTypesAndTheLoadedTypesAndListsEveryRow)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();

    Split(palette, FilterChoice);

    const TQ::ItemView types = Read(palette, TypeFilterPopUp);
    EXPECT_TRUE(types.visible);
    EXPECT_EQ(Choices(palette, TypeFilterPopUp), LoadedTypes);
    EXPECT_EQ(types.selectedChoice, 1);
    EXPECT_FALSE(Read(palette, PropertyFilterPopUp).visible);
    EXPECT_EQ(ListedNames(palette), AllLoaded);
    EXPECT_EQ(SplitIcons(palette), (std::vector<std::int32_t>{ChosenMark, 0}));
    EXPECT_EQ(ElementsBehindRows(palette), (std::vector<int>{1, 2, 3, 4, 6}));
}

// The types are read when the palette is shown, but the rows are read again on "Filter", so all
// rows are listed while only "All Types" is offered.
TEST_F(Filters, FilterWithNoTypesKnownOffersOnlyAllTypes)
{
    // Shown before the file exists: nothing is loaded and no type is known.
    TQ::Panel& palette = ShowPalette();
    WriteRows();

    Split(palette, FilterChoice);

    EXPECT_EQ(Choices(palette, TypeFilterPopUp), Texts{"All Types"});
    EXPECT_EQ(ListedNames(palette), AllLoaded);
}

// The type is matched against each whole field of a line, not against part of one. Only the listed
// rows' missing-property fields fill the property pop-up, each set:property once in order of first
// appearance, so Pset_A:p2 from rows 1 and 2 appears once.
TEST_F(Filters, TypeListsRowsWithAWholeFieldEqualToItAndOffersTheirProperties)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);

    ChooseType(palette, IfcWallItem);

    // The slab named "IfcWall" is listed, IfcWallStandardCase and the deleted wall are not.
    EXPECT_EQ(ListedNames(palette), (Texts{"Wall 1", "IfcWall"}));
    EXPECT_TRUE(Read(palette, PropertyFilterPopUp).visible);
    EXPECT_EQ(Choices(palette, PropertyFilterPopUp),
              (Texts{"All Properties", "Pset_A:p1", "Pset_A:p2", "SGPset_B:p3", "Pset_A:p4"}));
    EXPECT_EQ(ElementsBehindRows(palette), (std::vector<int>{1, 2}));
    // The type list stays as "Filter" filled it.
    EXPECT_EQ(Choices(palette, TypeFilterPopUp), LoadedTypes);
}

// Item 2 is the empty-property entry "Pset_D:". Row 4 is the only IfcDoor row.
TEST_F(Filters, ConsecutiveSemicolonsGiveAnEntryWithAnEmptyProperty)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);

    ChooseType(palette, IfcDoorItem);

    EXPECT_EQ(Choices(palette, PropertyFilterPopUp), (Texts{"All Properties", "Pset_D:", "Pset_D:x"}));

    // That entry's property test passes every line: the type and the set decide.
    ChooseProperty(palette, 2);
    EXPECT_EQ(ListedNames(palette), Texts{"Door 1"});
    EXPECT_EQ(ElementsBehindRows(palette), std::vector<int>{4});
}

// Unlike the type filter, a property entry lists a line when the type, set and property each occur
// anywhere in its text. Row 3 matches because "IfcWallStandardCase" contains "IfcWall" and its
// missing-values field holds Pset_A and p1.
TEST_F(Filters, PropertyEntryListsEveryLineHoldingTypeSetAndPropertyAsText)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);
    ChooseType(palette, IfcWallItem);

    ChooseProperty(palette, 2);  // Pset_A:p1

    // IfcWallStandardCase holds "IfcWall", and its missing values hold Pset_A and p1; the slab lacks p1.
    EXPECT_EQ(ListedNames(palette), (Texts{"Wall 1", "Wall std"}));
    EXPECT_EQ(ElementsBehindRows(palette), (std::vector<int>{1, 3}));
    // Neither pop-up changes.
    EXPECT_EQ(Choices(palette, PropertyFilterPopUp),
              (Texts{"All Properties", "Pset_A:p1", "Pset_A:p2", "SGPset_B:p3", "Pset_A:p4"}));
    EXPECT_EQ(Choices(palette, TypeFilterPopUp), LoadedTypes);

    // Item 5 is the last entry of the five-entry list, and only the slab's line holds p4.
    ChooseProperty(palette, 5);  // Pset_A:p4
    EXPECT_EQ(ListedNames(palette), Texts{"IfcWall"});
    EXPECT_EQ(ElementsBehindRows(palette), std::vector<int>{2});
}

// Choosing item 1 after an entry lists the chosen type's rows again and keeps the property list as
// it was.
TEST_F(Filters, AllPropertiesListsTheTypesRowsAgain)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);
    ChooseType(palette, IfcWallItem);
    ChooseProperty(palette, 2);

    ChooseProperty(palette, 1);

    EXPECT_EQ(ListedNames(palette), (Texts{"Wall 1", "IfcWall"}));
    EXPECT_EQ(ElementsBehindRows(palette), (std::vector<int>{1, 2}));
    EXPECT_EQ(Choices(palette, PropertyFilterPopUp),
              (Texts{"All Properties", "Pset_A:p1", "Pset_A:p2", "SGPset_B:p3", "Pset_A:p4"}));
}

// Going back to "All Types" clears the property pop-up as well as hiding it.
TEST_F(Filters, AllTypesEmptiesAndHidesThePropertiesFilterAndListsEveryRow)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);
    ChooseType(palette, IfcWallItem);

    ChooseType(palette, 1);

    EXPECT_FALSE(Read(palette, PropertyFilterPopUp).visible);
    EXPECT_TRUE(Choices(palette, PropertyFilterPopUp).empty());
    EXPECT_EQ(ListedNames(palette), AllLoaded);
    EXPECT_EQ(ElementsBehindRows(palette), (std::vector<int>{1, 2, 3, 4, 6}));
}

// Row 6 names a set only in its missing-values field, which does not feed the property pop-up, so
// IfcBeam leaves that pop-up empty and hidden.
TEST_F(Filters, ATypeWhoseRowsNameNoPropertyEmptiesAndHidesThePropertiesFilter)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);
    ChooseType(palette, IfcWallItem);

    ChooseType(palette, IfcBeamItem);

    EXPECT_EQ(ListedNames(palette), Texts{"Beam 1"});
    EXPECT_FALSE(Read(palette, PropertyFilterPopUp).visible);
    EXPECT_TRUE(Choices(palette, PropertyFilterPopUp).empty());
}

// Reset hides both pop-ups without emptying them, lists every row again and moves the chosen mark
// to the Reset item.
TEST_F(Filters, ResetHidesBothPopUpsKeepsTheirItemsAndListsEveryRow)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);
    ChooseType(palette, IfcWallItem);
    ChooseProperty(palette, 2);

    Split(palette, ResetChoice);

    EXPECT_FALSE(Read(palette, TypeFilterPopUp).visible);
    EXPECT_FALSE(Read(palette, PropertyFilterPopUp).visible);
    EXPECT_EQ(Choices(palette, TypeFilterPopUp), LoadedTypes);
    EXPECT_EQ(Choices(palette, PropertyFilterPopUp).size(), 5u);
    EXPECT_EQ(ListedNames(palette), AllLoaded);
    EXPECT_EQ(SplitIcons(palette), (std::vector<std::int32_t>{0, ChosenMark}));
    EXPECT_EQ(ElementsBehindRows(palette), (std::vector<int>{1, 2, 3, 4, 6}));
}

// A row is left out only when its deleted field is the exact text "1". The values "0", empty, "11"
// and "1 " with a trailing blank all stay listed, under the type and under entry 2 (Pset_A:p1)
// alike.
TEST_F(Filters, OnlyADeletedFlagOfExactlyOneKeepsARowOut)
{
    WriteCsv({{Gid(1), "Flag 1", "IfcWall", "Pset_A:p1", "", "1"},
              {Gid(2), "Flag 0", "IfcWall", "Pset_A:p1", "", "0"},
              {Gid(3), "Flag empty", "IfcWall", "Pset_A:p1", "", ""},
              {Gid(4), "Flag 11", "IfcWall", "Pset_A:p1", "", "11"},
              {Gid(5), "Flag 1 blank", "IfcWall", "Pset_A:p1", "", "1 "}});
    const Texts listed{"Flag 0", "Flag empty", "Flag 11", "Flag 1 blank"};
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);

    ChooseType(palette, IfcWallItem);
    EXPECT_EQ(ListedNames(palette), listed);

    ChooseProperty(palette, 2);
    EXPECT_EQ(ListedNames(palette), listed);
}

TEST_F(Filters, EveryFilterChoiceDisablesTheActionButtons)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    // The steps run in this order because each needs the one before it: a type needs "Filter" and
    // an entry needs a type.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Filter", [&] { Split(palette, FilterChoice); }},
        {"a type", [&] { ChooseType(palette, IfcWallItem); }},
        {"an entry", [&] { ChooseProperty(palette, 2); }},
        {"All Properties", [&] { ChooseProperty(palette, 1); }},
        {"All Types", [&] { ChooseType(palette, 1); }},
        {"Reset", [&] { Split(palette, ResetChoice); }},
    };
    // Before each step, row 1 is selected and the buttons are confirmed enabled, so the check
    // after the step shows that the step itself disabled them.
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
        ASSERT_EQ(ActionButtonsEnabled(palette), AllEnabled);
        step();
        EXPECT_EQ(ActionButtonsEnabled(palette), AllDisabled);
    }
}

// The row numbers of a filtered list refer to the listed rows, not to lines of the file.
TEST_F(Filters, RowActionsOnFilteredRowsReachTheListedRows)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);
    ChooseType(palette, IfcWallItem);

    // Row 2 of the filtered list is the slab named "IfcWall".
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2}));
    ASSERT_TRUE(driver.Click(palette, CreateIssueButton));
    ASSERT_EQ(host.Issues().size(), 1u);
    EXPECT_EQ(host.Issues()[0].name, "IfcWall");
    EXPECT_EQ(host.Issues()[0].elements, std::vector<API_Guid>{ElementOf(2)});
    // The line gains issue flag 1 in its last field while its deleted field stays 0. CsvLines()[1]
    // is the second line of the file, which is row 2's.
    EXPECT_EQ(CsvLines()[1], Gid(2) + ",IfcWall,IfcSlab,Pset_A:p2;p4,,0,1");

    // Deleting it removes exactly that line from every later listing.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));
    EXPECT_EQ(ListedNames(palette), Texts{"Wall 1"});
    EXPECT_EQ(ElementsBehindRows(palette), std::vector<int>{1});
    ChooseType(palette, IfcWallItem);
    EXPECT_EQ(ListedNames(palette), Texts{"Wall 1"});
    // Deleting sets the line's deleted field to 1 and keeps its issue flag.
    EXPECT_EQ(CsvLines()[1], Gid(2) + ",IfcWall,IfcSlab,Pset_A:p2;p4,,1,1");
}

// Once the file is gone, each choice lists no rows, keeps both pop-ups' items and writes nothing
// to the session report.
TEST_F(Filters, AChoiceAfterTheResultCsvWasRemovedListsNothingAndSaysNothing)
{
    WriteRows();
    TQ::Panel& palette = ShowPalette();
    Split(palette, FilterChoice);
    ChooseType(palette, IfcWallItem);
    std::filesystem::remove(ResultCsvPath());

    ChooseProperty(palette, 2);
    EXPECT_TRUE(ListedNames(palette).empty());
    EXPECT_EQ(Choices(palette, PropertyFilterPopUp).size(), 5u);

    ChooseType(palette, IfcDoorItem);
    EXPECT_TRUE(ListedNames(palette).empty());
    EXPECT_EQ(Choices(palette, TypeFilterPopUp), LoadedTypes);

    // "Filter" still offers the types known before.
    Split(palette, FilterChoice);
    EXPECT_EQ(Choices(palette, TypeFilterPopUp), LoadedTypes);
    EXPECT_TRUE(host.SessionReport().empty());
}

}  // namespace

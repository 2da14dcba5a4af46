// The result palette as a window: creation on first show, its items and icons, the list's columns,
// resizing, the action buttons following the selection, closing, and its release at unload.
#include "PaletteFixture.hpp"

#include "BV/MemoryManager.hpp"

#include <gtest/gtest.h>

namespace {

using namespace GridmarkTest;

class ResultPaletteWindow : public PaletteTest {
protected:
    // Every test in this fixture starts from the same three-row file: Wall 1, Wall 2, Slab 1, in
    // that order.
    void SetUp() override
    {
        PaletteTest::SetUp();
        WriteCsv({{"0000000000000000000001", "Wall 1"}, {"0000000000000000000002", "Wall 2"},
                  {"0000000000000000000003", "Slab 1", "IfcSlab"}});
    }

    // Collects each column's begin and end offsets from the list's tab fields, in column order, so
    // layouts can be compared as pairs.
    std::vector<std::pair<short, short>> Fields(const TQ::Panel& palette) const
    {
        std::vector<std::pair<short, short>> fields;
        for (const TQ::TabFieldView& field : Read(palette, ResultList).tabFields) fields.emplace_back(field.begin, field.end);
        return fields;
    }
};

TEST_F(ResultPaletteWindow, FirstShowCreatesTheOpenedPaletteAndMakesTheHostCallOnce)
{
    TQ::Panel& palette = ShowPalette();
    // The panel view holds the title, visibility, opened and event-processing state, and the front
    // order, which must be above 0 once shown.
    const TQ::PanelView view = driver.ReadPanel(palette);
    EXPECT_EQ(view.title, "Gridmark Validator Results");
    EXPECT_TRUE(view.visible);
    EXPECT_TRUE(view.opened);
    EXPECT_TRUE(view.eventProcessing);
    EXPECT_GT(view.frontOrder, 0u);
    // The host records one entry per palette-creation notice. There must be exactly one, recorded
    // with the value true.
    EXPECT_EQ(host.PaletteCreatedCalls(), std::vector<bool>{true});

    // Each action button carries a fixed icon resource. Create Issue uses the same 24006 that list
    // rows with the issue flag show.
    EXPECT_EQ(Read(palette, CreateIssueButton).icon, 24006);
    EXPECT_EQ(Read(palette, DeleteButton).icon, 10819);
    EXPECT_EQ(Read(palette, SelectElementsButton).icon, 10006);
    EXPECT_EQ(Read(palette, IssueCommentsButton).icon, 601);
    EXPECT_EQ(Read(palette, CreateIssueButton).tooltip, "Create Issue from selection");

    // Both filter pop-ups start hidden. The split button offers exactly two icon-less choices,
    // Filter and Reset, and its own text is "Filter Options".
    EXPECT_FALSE(Read(palette, TypeFilterPopUp).visible);
    EXPECT_FALSE(Read(palette, PropertyFilterPopUp).visible);
    const TQ::ItemView split = Read(palette, FilterSplitButton);
    ASSERT_EQ(split.choices.size(), 2u);
    EXPECT_EQ(split.choices[0].text, "Filter");
    EXPECT_EQ(split.choices[0].icon, 0);
    EXPECT_EQ(split.choices[1].text, "Reset");
    EXPECT_EQ(split.choices[1].icon, 0);
    EXPECT_EQ(split.text, "Filter Options");

    EXPECT_EQ(ListedNames(palette), (std::vector<std::string>{"Wall 1", "Wall 2", "Slab 1"}));
    // Rows are listed in file order. Nothing is selected yet, so every action button starts
    // disabled.
    EXPECT_EQ(ActionButtonsEnabled(palette), AllDisabled);
}

TEST_F(ResultPaletteWindow, ListHasTheFourHeadedColumns)
{
    const TQ::ItemView list = Read(ShowPalette(), ResultList);
    // The list has exactly four columns. Only the first, headed by icon 24006 with no text, has a
    // fixed width, and the list header must also be synchronous.
    ASSERT_EQ(list.tabFields.size(), 4u);
    const std::vector<std::string> texts{"", "Element ID", "IFC Type", "Description"};
    const std::vector<std::int32_t> icons{24006, 0, 0, 0};
    const std::vector<bool> sizeable{false, true, true, true};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(list.tabFields[i].headerText, texts[i]);
        EXPECT_EQ(list.tabFields[i].headerIcon, icons[i]);
        EXPECT_EQ(list.tabFields[i].sizeable, sizeable[i]);
    }
    EXPECT_TRUE(list.headerSynchron);
}

TEST_F(ResultPaletteWindow, ColumnsFollowTheListWidth)
{
    struct Case {
        short widening;  // of the palette, before the palette is shown again
        std::vector<std::pair<short, short>> fields;
    };
    // 564 wide (the resource) and 565: the same quarters and halves, only the description's end differs.
    const Case cases[] = {
        {0, {{0, 23}, {23, 141}, {141, 282}, {282, 546}}},
        {1, {{0, 23}, {23, 141}, {141, 282}, {282, 547}}},
    };
    // Worked numbers for 564: the icon column is 0–23, then 23 to 564/4 = 141, 141 to 564/2 = 282,
    // and the description runs from 282 to 564 − 18 = 546. For 565, integer division keeps 141 and
    // 282, and only the end moves to 547.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widening);
        TQ::Panel& palette = ShowPalette();
        // The widened case goes through a resize and then a second show, so it checks the layout
        // the second show produces at the new width.
        if (c.widening != 0) {
            driver.Resize(palette, c.widening, 0);
            ShowPalette();
        }
        // The list width is the resource's 564 plus the widening.
        EXPECT_EQ(Read(palette, ResultList).width, 564 + c.widening);
        EXPECT_EQ(Fields(palette), c.fields);
    }
}

TEST_F(ResultPaletteWindow, ResizeGrowsTheListAndFilterAndMovesTheRightButtons)
{
    TQ::Panel& palette = ShowPalette();
    std::vector<TQ::ItemView> before;
    // Snapshot of items 1 to 8 before resizing. Indexing with before[item - 1] relies on item IDs
    // running from 1 to 8.
    for (short item = 1; item <= 8; ++item) before.push_back(Read(palette, item));

    // Grows the palette by 100 in width and 50 in height.
    driver.Resize(palette, 100, 50);

    const TQ::ItemView list = Read(palette, ResultList);
    // The list takes the whole growth in both directions and keeps its left edge.
    EXPECT_EQ(list.width, before[ResultList - 1].width + 100);
    EXPECT_EQ(list.height, before[ResultList - 1].height + 50);
    EXPECT_EQ(list.x, before[ResultList - 1].x);
    // The list was 564 wide inside the resize: 564 + 100 - 18.
    EXPECT_EQ(list.tabFields.at(3).begin, 282);
    // The description's end follows the new width, while its begin stays at 282.
    EXPECT_EQ(list.tabFields.at(3).end, 646);

    const TQ::ItemView properties = Read(palette, PropertyFilterPopUp);
    // The property filter pop-up widens by the same 100 and keeps its x.
    EXPECT_EQ(properties.width, before[PropertyFilterPopUp - 1].width + 100);
    EXPECT_EQ(properties.x, before[PropertyFilterPopUp - 1].x);
    // These two buttons shift right by the full 100 and keep their width, so they stay at the
    // right edge.
    for (const short item : {SelectElementsButton, IssueCommentsButton}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(Read(palette, item).x, before[item - 1].x + 100);
        EXPECT_EQ(Read(palette, item).width, before[item - 1].width);
    }
    // Items 1 to 4 keep their whole frame: position and size are unchanged.
    for (short item = 1; item <= 4; ++item) {
        SCOPED_TRACE(item);
        const TQ::ItemView now = Read(palette, item);
        EXPECT_EQ(std::vector<short>({now.x, now.y, now.width, now.height}),
                  std::vector<short>({before[item - 1].x, before[item - 1].y, before[item - 1].width, before[item - 1].height}));
    }
}

TEST_F(ResultPaletteWindow, SelectionEnablesTheActionButtonsAndClearingDisablesThem)
{
    TQ::Panel& palette = ShowPalette();
    // One selected row enables every action button, two non-adjacent rows do too, and an empty
    // selection disables them all again.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2}));
    EXPECT_EQ(ActionButtonsEnabled(palette), AllEnabled);
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1, 3}));
    EXPECT_EQ(ActionButtonsEnabled(palette), AllEnabled);
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {}));
    EXPECT_EQ(ActionButtonsEnabled(palette), AllDisabled);
    // The filter controls are not action buttons.
    EXPECT_TRUE(Read(palette, FilterSplitButton).enabled);
}

TEST_F(ResultPaletteWindow, SecondShowReusesThePaletteRefilledWithButtonsDisabled)
{
    TQ::Panel& palette = ShowPalette();
    // Before the second show, two rows are selected, the buttons are enabled, and a one-row Door
    // file replaces the result file.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1, 2}));
    ASSERT_EQ(ActionButtonsEnabled(palette), AllEnabled);
    WriteCsv({{"0000000000000000000004", "Door 1", "IfcDoor"}});

    TQ::Panel& again = ShowPalette();

    // The second show returns the same panel object, only one panel exists, and the host saw one
    // creation notice.
    EXPECT_EQ(&again, &palette);
    EXPECT_EQ(TQ::Driver::Panels().size(), 1u);
    EXPECT_EQ(host.PaletteCreatedCalls().size(), 1u);
    EXPECT_EQ(ListedNames(again), std::vector<std::string>{"Door 1"});
    // The palette is refilled from the new file, and the earlier selection and enabled buttons do
    // not survive the refill.
    EXPECT_TRUE(Read(again, ResultList).selectedRows.empty());
    EXPECT_EQ(ActionButtonsEnabled(again), AllDisabled);
    // Opened once: the split button still has its two items.
    EXPECT_EQ(Read(again, FilterSplitButton).choices.size(), 2u);
}

TEST_F(ResultPaletteWindow, CloseHidesThePaletteAndTheNextShowResolvesThePathAgain)
{
    TQ::Panel& palette = ShowPalette();
    // The GetIFCExportTranslators call count stands for path resolutions, and the first show made
    // exactly one.
    const std::size_t resolves = host.CallCount(HostSim::HostOperation::GetIFCExportTranslators);
    ASSERT_EQ(resolves, 1u);

    ShowPalette();  // the path is still known
    // A show while the palette is open reuses the known path without a new host call.
    EXPECT_EQ(host.CallCount(HostSim::HostOperation::GetIFCExportTranslators), resolves);

    // Close returns true and only hides the panel.
    EXPECT_TRUE(driver.Close(palette));
    EXPECT_FALSE(driver.ReadPanel(palette).visible);
    EXPECT_EQ(ListedNames(palette).size(), 3u);  // hidden, not emptied

    ShowPalette();
    // The first show after a close resolves the path once more. The palette becomes visible with
    // the same three rows, because the file is unchanged.
    EXPECT_EQ(host.CallCount(HostSim::HostOperation::GetIFCExportTranslators), resolves + 1);
    EXPECT_TRUE(driver.ReadPanel(palette).visible);
    EXPECT_EQ(ListedNames(palette).size(), 3u);
}

TEST_F(ResultPaletteWindow, MissingResultFileGivesAnEmptyListWithoutMessage)
{
    // With the result file removed, the show still succeeds: the list is empty and nothing is
    // added to the session report.
    std::filesystem::remove(ResultCsvPath());
    TQ::Panel& palette = ShowPalette();
    EXPECT_TRUE(Read(palette, ResultList).rows.empty());
    EXPECT_TRUE(host.SessionReport().empty());
}

// One session: load, show the palette over a file, act on a row, unload.
void PaletteSession()
{
    // Each session builds its own temporary folder and host and sets special folder 4 to that
    // folder. The result file goes under "Gridmark Validator" and a folder named by the root
    // element's GUID text.
    TempFolder data;
    HostSim::Host host;
    const API_Guid root = ElementOf(1000);
    host.Model().specialFolders[4] = data.Path().string();
    // The root element, number 1000, is the model's only element, and its GUID names the result
    // folder.
    host.Model().elements = {root};
    // Only GlobalId 1 is linked to an element, so row 2 has none.
    host.Model().elementsByGlobalId["0000000000000000000001"] = ElementOf(1);
    const std::filesystem::path folder = data / "Gridmark Validator" / APIGuidToGuid(root).ToString();
    std::filesystem::create_directories(folder);
    WriteTextFile(folder / "GridmarkValidatorResult.csv",
                  CsvRow{"0000000000000000000001", "Wall 1", "IfcWall", "Pset_A:a", "Pset_B:b", "0", "1"}.Line() +
                      CsvRow{"0000000000000000000002", "Wall 2"}.Line());
    // Start loads the module at GRIDMARK_MODULE_PATH, and on failure the load error is printed.
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    // Menu item 1 of ResultsMenu shows the palette and returns 0, after which the panel is found
    // by its id.
    ASSERT_EQ(host.DeliverMenuCommand(ResultsMenu, 1), 0);
    TQ::Panel* palette = TQ::Driver::FindPanel(ResultPaletteId);
    ASSERT_NE(palette, nullptr);
    TQ::Driver driver;
    ASSERT_TRUE(driver.SelectListRows(*palette, ResultList, {1}));
    // Row 1 has both lists filled, so Issue Comments raises one alert. The later steps add no
    // alert, which keeps the count at one.
    ASSERT_TRUE(driver.Click(*palette, IssueCommentsButton));
    ASSERT_TRUE(driver.Click(*palette, SelectElementsButton));
    ASSERT_TRUE(driver.DoubleClickListRow(*palette, ResultList, 1));
    ASSERT_TRUE(driver.Click(*palette, DeleteButton));
    ASSERT_EQ(host.Alerts().size(), 1u);
    // The palette is closed and then shown again through the menu, so the unload happens while it
    // is visible.
    ASSERT_TRUE(driver.Close(*palette));
    ASSERT_EQ(host.DeliverMenuCommand(ResultsMenu, 1), 0);
    host.Finish();
    // Finish unloads the module, and the palette must be destroyed with it.
    EXPECT_EQ(TQ::Driver::FindPanel(ResultPaletteId), nullptr);
}

TEST(ResultPaletteRelease, UnloadDestroysThePaletteAndLeavesNoAllocationLive)
{
    // The first session also makes the platform's own lazily built state; the second must add nothing.
    PaletteSession();
    // The baseline is taken after the first session, so state built once per process does not
    // count.
    const std::size_t before = BV::MemoryManager::LiveBlocks();
    PaletteSession();
    // A second identical session must leave the live allocation count unchanged.
    EXPECT_EQ(BV::MemoryManager::LiveBlocks(), before);
}

TEST(ResultPaletteRelease, UnloadWithoutShowingCreatesNothing)
{
    HostSim::Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    host.Finish();
    // The module is loaded and unloaded without any menu command, so no creation notice and no
    // panel may exist.
    EXPECT_TRUE(host.PaletteCreatedCalls().empty());
    EXPECT_TRUE(TQ::Driver::Panels().empty());
}

TEST(ResultPaletteMenu, OtherItemsOfTheResultsMenuShowNothing)
{
    HostSim::Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    // Menu item 2 returns 0 but creates no palette and sends no creation notice.
    EXPECT_EQ(host.DeliverMenuCommand(ResultsMenu, 2), 0);
    EXPECT_EQ(TQ::Driver::FindPanel(ResultPaletteId), nullptr);
    EXPECT_TRUE(host.PaletteCreatedCalls().empty());
}

}  // namespace

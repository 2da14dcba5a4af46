// Numbering and selection conventions of the items as the add-on's own calls see them: numbers from 1,
// -1 for the last entry or no selection, 0 for all rows, tree items numbered in insertion order, and
// item geometry inside a move/resize batch.

#include "dialogs/DialogFixtures.hpp"

#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

namespace {

using DialogTests::TestPalette;
using DialogTests::TestResources;

// Members are built in declaration order, so the module is registered before the palette loads
// text 100. In reverse order, the palette is destroyed before the module it came from.
class ItemConventions : public ::testing::Test {
protected:
    // Reads item 2 through the driver, which gives what the window shows rather than what the
    // PopUp API answers.
    std::vector<std::string> PopUpTexts() const
    {
        std::vector<std::string> texts;
        for (const TQ::ChoiceView& c : driver.Read(palette, 2).choices) texts.push_back(c.text);
        return texts;
    }
    // BottomItem names the position after the last entry on insert and the last entry on
    // SetItemText, so the text goes to the entry just added.
    void AppendPopUpItem(const char* text)
    {
        palette.popUp.InsertItem(TQ::PopUp::BottomItem);
        palette.popUp.SetItemText(TQ::PopUp::BottomItem, text);
    }

    TestResources resources;
    TestPalette palette;
    TQ::Driver driver;
};

// Trace: A B C, then inserting at 1 gives Z A B C. Inserting at 5 (count 4 + 1) appends E.
// Inserting at 0 or 9 does nothing. DeleteItem(-1) drops E, and DeleteItem(2) drops A, leaving Z B
// C. DeleteItem(0) empties the popup.
TEST_F(ItemConventions, PopUpPositionMinusOneAppendsAndNamesTheLastItem)
{
    for (const char* text : {"A", "B", "C"}) AppendPopUpItem(text);
    EXPECT_EQ(PopUpTexts(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(palette.popUp.GetItemText(-1).ToCStr(), "C");

    palette.popUp.InsertItem(1);  // before item 1
    palette.popUp.SetItemText(1, "Z");
    palette.popUp.InsertItem(5);  // count + 1 appends
    palette.popUp.SetItemText(5, "E");
    palette.popUp.InsertItem(0);  // names no position
    palette.popUp.InsertItem(9);
    EXPECT_EQ(PopUpTexts(), (std::vector<std::string>{"Z", "A", "B", "C", "E"}));

    palette.popUp.DeleteItem(-1);
    palette.popUp.DeleteItem(2);
    EXPECT_EQ(PopUpTexts(), (std::vector<std::string>{"Z", "B", "C"}));
    palette.popUp.DeleteItem(0);
    EXPECT_EQ(palette.popUp.GetItemCount(), 0);
}

// Each insert at position i lands at count + 1 and so appends, which keeps the five names in the
// order given.
TEST_F(ItemConventions, ItemsInsertedAtTheirOwnPositionKeepTheirOrder)
{
    const std::vector<std::string> disciplines{"All", "ARC", "External Works", "MEP", "STR"};
    for (short i = 1; i <= 5; ++i) {
        palette.popUp.InsertItem(i);
        palette.popUp.SetItemText(i, BV::UniString(disciplines[i - 1]));
    }
    EXPECT_EQ(PopUpTexts(), disciplines);
}

// Trace: an empty popup has -1 selected. Its first entry is selected at once. Inserting Z before
// it still leaves number 1 selected. Once B (3) is chosen, inserting at 1 moves B to 4 and the
// selection moves with it. Deleting B falls back to 1, and emptying gives -1 again.
TEST_F(ItemConventions, APopUpWithItemsAlwaysHasOneSelected)
{
    TQ::PopUp& popUp = palette.popUp;
    EXPECT_EQ(popUp.GetSelectedItem(), -1) << "empty";
    AppendPopUpItem("A");
    EXPECT_EQ(popUp.GetSelectedItem(), 1) << "first item";
    popUp.InsertItem(1);
    popUp.SetItemText(1, "Z");
    EXPECT_EQ(popUp.GetSelectedItem(), 1) << "item 1 until another is chosen";

    AppendPopUpItem("B");  // Z A B
    popUp.SelectItem(3);
    popUp.InsertItem(1);  // _ Z A B: the chosen B moves to 4
    EXPECT_EQ(popUp.GetSelectedItem(), 4);
    EXPECT_EQ(popUp.GetItemText(popUp.GetSelectedItem()).ToCStr(), "B");
    popUp.SelectItem(9);
    EXPECT_EQ(popUp.GetSelectedItem(), 4) << "a number naming no item changes nothing";
    popUp.SelectItem(-1);
    EXPECT_EQ(popUp.GetSelectedItem(), 4) << "-1 names the last item";

    popUp.DeleteItem(4);
    EXPECT_EQ(popUp.GetSelectedItem(), 1) << "the chosen item deleted";
    popUp.DeleteItem(0);
    EXPECT_EQ(popUp.GetSelectedItem(), -1) << "all deleted";
    AppendPopUpItem("All Types");
    EXPECT_EQ(popUp.GetSelectedItem(), 1) << "refilled";
}

// Unlike the popup, the split button selects nothing by itself. A default Icon() reads as 0, and
// Icon(1, 994) reads as 994. The entries do not replace the button's resource text "Options".
TEST_F(ItemConventions, SplitButtonHasNoSelectedItemUntilOneIsChosen)
{
    TQ::SplitButton& split = palette.splitButton;
    split.InsertItem(1, "Filter", TQ::Icon());
    split.InsertItem(2, "Reset", TQ::Icon());
    EXPECT_EQ(split.GetItemCount(), 2);
    EXPECT_EQ(split.GetSelectedItem(), -1);
    split.SelectItem(2);
    split.SetItemIcon(2, TQ::Icon(1, 994));
    EXPECT_EQ(split.GetSelectedItem(), 2);

    const TQ::ItemView view = driver.Read(palette, 3);
    ASSERT_EQ(view.choices.size(), 2u);
    EXPECT_EQ(view.choices[0].text, "Filter");
    EXPECT_EQ(view.choices[0].icon, 0);
    EXPECT_EQ(view.choices[1].text, "Reset");
    EXPECT_EQ(view.choices[1].icon, 994);
    EXPECT_EQ(view.text, "Options") << "the button keeps its own text";
}

// After four rows, -1 names row 4, so the icon lands there. A row or field out of range reads back
// empty. Selected rows come back sorted, {2, 4}, whatever order they were chosen in. Deleting row
// 1 shifts them to {1, 3}, and 0 deselects or deletes every row.
TEST_F(ItemConventions, ListRowsCountFromOneAndZeroMeansAll)
{
    TQ::MultiSelListBox& list = palette.list;
    list.SetTabFieldCount(2);
    for (const char* text : {"r1", "r2", "r3", "r4"}) {
        list.AppendItem();
        list.SetTabItemText(list.GetItemCount(), 2, text);
    }
    list.SetTabItemIcon(-1, 1, TQ::Icon(1, 24006));
    EXPECT_EQ(list.GetTabItemText(3, 2).ToCStr(), "r3");
    EXPECT_EQ(list.GetTabItemIcon(4, 1).GetResourceId(), 24006);
    EXPECT_TRUE(list.GetTabItemText(5, 2).IsEmpty()) << "no row 5";
    EXPECT_TRUE(list.GetTabItemText(1, 3).IsEmpty()) << "no field 3";

    EXPECT_TRUE(list.GetSelectedItems().IsEmpty());
    list.SelectItem(4);
    list.SelectItem(2);
    EXPECT_EQ(list.GetSelectedItems(), (BV::Array<short>{2, 4}));

    list.DeleteItem(1);  // rows move up, their selection with them
    EXPECT_EQ(list.GetSelectedItems(), (BV::Array<short>{1, 3}));
    EXPECT_EQ(list.GetTabItemText(1, 2).ToCStr(), "r2");

    list.DeselectItem(0);
    EXPECT_TRUE(list.GetSelectedItems().IsEmpty());
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemCount(), 0);
}

// Trace with w = 280: field 2 spans 23..70 (w/4), and field 3 spans 70..140 (w/2). Field 4 begins
// at width3 70 + width2 47 + 23 = 140 and ends at 280 - 18 = 262. The view's tabFields are
// 0-based, so tabFields[1] is field 2.
TEST_F(ItemConventions, ListTabFieldsAndHeaderAreReadBack)
{
    TQ::MultiSelListBox& list = palette.list;
    list.SetTabFieldCount(4);
    list.SetHeaderItemSizeableFlag(1, false);
    const short w = list.GetWidth();
    list.SetTabFieldProperties(1, 0, 23, TQ::ListBox::JustLeft, TQ::ListBox::NoTruncate, true, true);
    list.SetTabFieldProperties(2, 23, static_cast<short>(w / 4), 0, 0, true, true);
    list.SetTabFieldProperties(3, static_cast<short>(w / 4), static_cast<short>(w / 2), 0, 0, true, true);
    list.SetTabFieldBeginEndPosition(4, static_cast<short>(list.GetTabFieldWidth(3) + list.GetTabFieldWidth(2) + 23),
                                     static_cast<short>(w - 18));
    list.SetHeaderItemIcon(1, TQ::Icon(1, 24006));
    list.SetHeaderItemText(2, "Element ID");
    list.SetHeaderSynchronState(true);

    const TQ::ItemView view = driver.Read(palette, 4);
    ASSERT_EQ(view.tabFields.size(), 4u);
    EXPECT_EQ(w, 280);
    EXPECT_EQ(view.tabFields[1].begin, 23);
    EXPECT_EQ(view.tabFields[1].end, 70);
    EXPECT_EQ(view.tabFields[3].begin, 140);
    EXPECT_EQ(view.tabFields[3].end, 262);
    EXPECT_EQ(view.tabFields[0].headerIcon, 24006);
    EXPECT_FALSE(view.tabFields[0].sizeable);
    EXPECT_TRUE(view.tabFields[1].sizeable);
    EXPECT_EQ(view.tabFields[1].headerText, "Element ID");
    EXPECT_TRUE(view.headerSynchron);
}

// Numbers follow insertion order across the whole tree, not per parent. The view lists items depth
// first: top at depth 0, folder at 1, view1 at 2, view2 at 1. An insert under a missing parent
// returns 0. GetSelectedItem(0) gives -1 when nothing is selected, and SelectItem(-1) clears the
// selection.
TEST_F(ItemConventions, TreeItemsAreNumberedInInsertionOrderUnderTheirParents)
{
    TQ::SingleSelTreeView& tree = palette.tree;
    const std::int32_t top = tree.InsertItem(TQ::TreeView::RootItem, 0);
    const std::int32_t folder = tree.InsertItem(top, TQ::TreeView::BottomItem);
    const std::int32_t view1 = tree.InsertItem(folder, TQ::TreeView::BottomItem);
    const std::int32_t view2 = tree.InsertItem(top, TQ::TreeView::BottomItem);
    EXPECT_EQ((std::vector<std::int32_t>{top, folder, view1, view2}), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(tree.InsertItem(17, TQ::TreeView::BottomItem), 0) << "no parent 17";
    EXPECT_EQ(tree.GetParentItem(view1), folder);

    tree.SetItemText(view1, "A1 Ground Floor");
    tree.SetItemNormalIcon(view1, TQ::Icon(1, 9951));
    std::vector<std::pair<std::int32_t, int>> shown;  // number, depth, in display order
    for (const TQ::TreeItemView& item : driver.Read(palette, 5).treeItems) shown.emplace_back(item.number, item.depth);
    EXPECT_EQ(shown, (std::vector<std::pair<std::int32_t, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 1}}));
    EXPECT_EQ(driver.Read(palette, 5).treeItems[2].text, "A1 Ground Floor");
    EXPECT_EQ(driver.Read(palette, 5).treeItems[2].icon, 9951);

    EXPECT_EQ(tree.GetSelectedItem(0), -1);
    tree.SelectItem(view1);
    EXPECT_EQ(tree.GetSelectedItem(0), view1);
    tree.SelectItem(-1);
    EXPECT_EQ(tree.GetSelectedItem(0), -1);
}

// Move and Resize take changes, not positions. The list 10 40 280x100 becomes x 15 and 380x150,
// and OK's y 10 and width 80 become 40 and 130. The list's width still reads 280 until
// EndMoveResizeItems applies the batch.
TEST_F(ItemConventions, MovesAndResizesInABatchShowAtItsEnd)
{
    TQ::MultiSelListBox& list = palette.list;
    palette.BeginMoveResizeItems();
    list.Resize(100, 50);
    list.Move(5, 0);
    EXPECT_EQ(list.GetWidth(), 280) << "inside the batch the width from before it";
    palette.okButton.MoveAndResize(0, 30, 50, 0);
    palette.EndMoveResizeItems();

    const TQ::ItemView listView = driver.Read(palette, 4);
    EXPECT_EQ((std::array<short, 4>{listView.x, listView.y, listView.width, listView.height}), (std::array<short, 4>{15, 40, 380, 150}));
    EXPECT_EQ(palette.okButton.GetY(), 40);
    EXPECT_EQ(palette.okButton.GetWidth(), 130);

    palette.label.Move(0, -5);  // outside a batch at once
    EXPECT_EQ(palette.label.GetY(), 185);
}

}  // namespace

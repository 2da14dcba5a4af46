// Panels driven as a user would: the modal loop, palettes shown, closed and shown again, notifications
// with their sources, none from the add-on's own calls, and alerts.

#include "dialogs/DialogFixtures.hpp"

#include "TQ/Alert.hpp"
#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using DialogTests::TestDialog;
using DialogTests::TestPalette;
using DialogTests::TestResources;
using Log = std::vector<std::string>;

// The modal script is set statically and stays for later Invoke calls, so TearDown clears it to
// keep it from reaching other tests.
class ModalDialogs : public ::testing::Test {
protected:
    void TearDown() override { TQ::Driver::ClearModalScript(); }

    TestResources resources;
};

// The script runs inside Invoke after PanelOpened. Invoke returns true only for an Accept close.
// The close box, a script that returns with the dialog still open, and no script all give false.
// After Cancel, a later posted Accept changes nothing.
TEST_F(ModalDialogs, InvokeAnswersByTheCloseResponse)
{
    struct Case {
        const char* name;
        TQ::Driver::ModalScript script;
        bool result;
        Log log;
    };
    const std::vector<Case> cases{
        {"accept", [](TQ::Driver& d, TQ::Panel& p) { d.Click(p, 1); }, true, {"PanelOpened", "ok"}},
        {"cancel", [](TQ::Driver& d, TQ::Panel& p) { d.Click(p, 2); }, false, {"PanelOpened", "cancel"}},
        {"close box", [](TQ::Driver& d, TQ::Panel& p) { d.Close(p); }, false, {"PanelOpened"}},
        {"script ends open", [](TQ::Driver&, TQ::Panel&) {}, false, {"PanelOpened"}},
        {"no script", nullptr, false, {"PanelOpened"}},
        {"first close wins", [](TQ::Driver& d, TQ::Panel& p) {
             d.Click(p, 2);
             dynamic_cast<TQ::ModalDialog&>(p).PostCloseRequest(TQ::ModalDialog::Accept);
         }, false, {"PanelOpened", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQ::Driver::SetModalScript(c.script);
        // A new dialog for each case, so each log starts with its own PanelOpened.
        TestDialog dialog;
        EXPECT_EQ(dialog.Invoke(), c.result);
        EXPECT_EQ(dialog.log, c.log);
        EXPECT_FALSE(dialog.IsVisible());
    }
}

// Within one Invoke, the first click closes the dialog, so a second click throws. Invoking again
// reruns the same script and logs "ok" again, but not PanelOpened.
TEST_F(ModalDialogs, TheScriptSeesWhatPanelOpenedFilledAndActsOnlyWhileOpen)
{
    std::string shownPopUp;
    TQ::Driver::SetModalScript([&](TQ::Driver& driver, TQ::Panel& dialog) {
        EXPECT_TRUE(driver.ReadPanel(dialog).running);
        shownPopUp = driver.Read(dialog, 3).choices.at(0).text;
        driver.Click(dialog, 1);
        EXPECT_THROW(driver.Click(dialog, 2), std::logic_error) << "closed";
    });
    TestDialog dialog;
    EXPECT_TRUE(dialog.Invoke());
    EXPECT_EQ(shownPopUp, "first");
    TQ::Driver driver;
    EXPECT_THROW(driver.Click(dialog, 1), std::logic_error) << "outside Invoke";

    EXPECT_TRUE(dialog.Invoke()) << "the script stays set for the next run";
    EXPECT_EQ(dialog.log, (Log{"PanelOpened", "ok", "ok"})) << "opened notification once per object";
}

class Palettes : public ::testing::Test {
protected:
    TestResources resources;
    TestPalette palette;
    TQ::Driver driver;
};

// The driver throws for a palette never shown, one hidden by an accepted close, or one without
// event processing. Show() works again after a close, and PanelOpened is logged only once. A
// declined close still logs PanelCloseRequested.
TEST_F(Palettes, OpenedOnceAndReusableAfterACloseRequest)
{
    EXPECT_THROW(driver.Click(palette, 1), std::logic_error) << "not shown yet";
    palette.Show(TQ::ModelessBase::DefaultShowPosition);
    palette.BringToFront();
    EXPECT_TRUE(driver.ReadPanel(palette).visible);
    EXPECT_GT(driver.ReadPanel(palette).frontOrder, 0u);

    EXPECT_TRUE(driver.Close(palette));
    EXPECT_FALSE(palette.IsVisible());
    EXPECT_THROW(driver.Click(palette, 1), std::logic_error) << "hidden";

    palette.Show();
    EXPECT_TRUE(driver.Click(palette, 1));
    palette.acceptClose = false;
    EXPECT_FALSE(driver.Close(palette));
    EXPECT_TRUE(palette.IsVisible());
    EXPECT_EQ(palette.log, (Log{"PanelOpened", "PanelCloseRequested", "ButtonClicked okButton", "PanelCloseRequested"}));

    palette.EndEventProcessing();
    EXPECT_THROW(driver.Click(palette, 1), std::logic_error) << "no event processing";
    // Event processing is begun again, so the destructor's EndEventProcessing follows a matching
    // begin.
    palette.BeginEventProcessing();
}

TEST_F(Palettes, EveryUserActionNamesItsSource)
{
    palette.Show();
    palette.popUp.InsertItem(-1);
    palette.popUp.InsertItem(-1);
    palette.splitButton.AppendItem("Filter");
    palette.splitButton.AppendItem("Reset");
    palette.list.SetTabFieldCount(1);
    for (int i = 0; i < 3; ++i) palette.list.AppendItem();
    const std::int32_t top = palette.tree.InsertItem(0, 0);
    palette.tree.InsertItem(top, TQ::TreeView::BottomItem);
    // Setup calls are the add-on's own and notify nothing. Clearing the log anyway leaves only the
    // user actions below.
    palette.log.clear();

    // Item 3 is the split button, and clicking its button part logs ButtonClicked.
    EXPECT_TRUE(driver.Click(palette, 3));
    EXPECT_TRUE(driver.ChooseSplitItem(palette, 3, 2));
    EXPECT_TRUE(driver.ChoosePopUpItem(palette, 2, 2));
    EXPECT_TRUE(driver.ChoosePopUpItem(palette, 2, 2));
    EXPECT_TRUE(driver.SelectListRows(palette, 4, {3, 1}));
    EXPECT_TRUE(driver.SelectListRows(palette, 4, {}));
    // The double-click first makes row 2 the only selected row, logging a selection change with
    // count 1. The second double-click finds it already selected and logs only the double-click.
    EXPECT_TRUE(driver.DoubleClickListRow(palette, 4, 2));
    EXPECT_TRUE(driver.DoubleClickListRow(palette, 4, 2));
    EXPECT_TRUE(driver.SelectTreeItem(palette, 5, 2));
    EXPECT_TRUE(driver.SelectTreeItem(palette, 5, -1));
    // The palette starts 300 wide, so growing it by 100 gives width 400.
    driver.Resize(palette, 100, 50);

    EXPECT_EQ(palette.log, (Log{
        "ButtonClicked splitButton",
        "SplitButtonChanged splitButton 2",
        "PopUpChanged popUp 2",
        "PopUpChanged popUp 2",  // choosing the shown item again is a choice too
        "ListBoxSelectionChanged list 2",
        "ListBoxSelectionChanged list 0",
        "ListBoxSelectionChanged list 1",
        "ListBoxDoubleClicked list 2",
        "ListBoxDoubleClicked list 2",  // already the one selected row
        "TreeViewSelectionChanged tree 2",
        "TreeViewSelectionChanged tree -1",
        "PanelResized 100 50",
    }));
    EXPECT_EQ(driver.Read(palette, 4).selectedRows, (std::vector<short>{2}));
    EXPECT_EQ(driver.ReadPanel(palette).width, 400);
}

// A disabled button, a hidden popup, a split button with no entries, row 2 of a one-row list and
// an empty tree all make the driver return false without any notification. Using an item as the
// wrong kind throws logic_error.
TEST_F(Palettes, ActionsOnDisabledHiddenOrMissingEntriesDoNothing)
{
    palette.Show();
    palette.popUp.InsertItem(-1);
    palette.list.AppendItem();
    palette.okButton.Disable();
    palette.popUp.SetVisibility(false);
    palette.log.clear();

    EXPECT_FALSE(driver.Click(palette, 1));
    EXPECT_FALSE(driver.ChoosePopUpItem(palette, 2, 1));
    EXPECT_FALSE(driver.ChooseSplitItem(palette, 3, 1)) << "no split items";
    EXPECT_FALSE(driver.SelectListRows(palette, 4, {1, 2})) << "no row 2";
    EXPECT_FALSE(driver.SelectTreeItem(palette, 5, 1)) << "empty tree";
    EXPECT_THROW(driver.ChoosePopUpItem(palette, 1, 1), std::logic_error) << "item 1 is a button";
    EXPECT_TRUE(palette.log.empty());
    EXPECT_FALSE(driver.Read(palette, 1).enabled);
    EXPECT_FALSE(driver.Read(palette, 2).visible);

    palette.okButton.Enable();
    EXPECT_TRUE(driver.Click(palette, 1));
}

// Every change made through the item and panel APIs, including Hide and Show, must leave the log
// empty, so only driver actions count as user actions.
TEST_F(Palettes, TheAddOnsOwnCallsRaiseNoNotification)
{
    palette.Show();
    palette.log.clear();
    palette.popUp.InsertItem(-1);
    palette.popUp.InsertItem(-1);
    palette.popUp.SelectItem(2);
    palette.popUp.DeleteItem(0);
    palette.splitButton.AppendItem("Filter");
    palette.splitButton.SelectItem(1);
    palette.splitButton.SetItemIcon(1, TQ::Icon(1, 994));
    palette.list.SetTabFieldCount(1);
    palette.list.AppendItem();
    palette.list.SelectItem(1);
    palette.list.DeselectItem(0);
    palette.list.DeleteItem(0);
    palette.tree.InsertItem(0, 0);
    palette.tree.SelectItem(1);
    palette.okButton.Disable();
    palette.popUp.SetVisibility(false);
    palette.BeginMoveResizeItems();
    palette.list.Resize(10, 10);
    palette.EndMoveResizeItems();
    palette.Hide();
    palette.Show();
    EXPECT_TRUE(palette.log.empty()) << palette.log.front();
}

// okButton is observed directly as well as through the compound, yet one click logs once. The
// second Button bound to item 1 reports itself as the source to its own observer only. After all
// observers detach, a click reaches neither log.
TEST_F(Palettes, ItemsObservedDirectlyAndThroughTheCompoundAreNotifiedOnce)
{
    palette.Show();
    palette.okButton.Attach(static_cast<TQ::ButtonItemObserver&>(palette));
    TQ::Button second(palette.GetReference(), 1);  // another object bound to the same item
    struct Counter : TQ::ButtonItemObserver {
        std::vector<const TQ::ButtonItem*> sources;
        void ButtonClicked(const TQ::ButtonClickEvent& ev) override { sources.push_back(ev.GetSource()); }
    } counter;
    second.Attach(counter);
    palette.log.clear();

    driver.Click(palette, 1);
    EXPECT_EQ(palette.log, (Log{"ButtonClicked okButton"}));
    EXPECT_EQ(counter.sources, (std::vector<const TQ::ButtonItem*>{&second}));

    second.Detach(counter);
    palette.okButton.Detach(static_cast<TQ::ButtonItemObserver&>(palette));
    palette.DetachFromAllItems(palette.GetReference());
    driver.Click(palette, 1);
    EXPECT_EQ(palette.log.size(), 1u) << "detached";
    EXPECT_EQ(counter.sources.size(), 1u);
}

// TQAlert returns 1 at once without waiting. Each alert is recorded with its type and six texts;
// the one-text call reads as if the other five were "". The hook sees each first text.
TEST(Alerts, AreRecordedAndAnsweredAtOnce)
{
    TQ::Driver::ClearAlerts();
    std::vector<std::string> hooked;
    TQ::Driver::SetAlertHook([&](const TQ::AlertRecord& alert) { hooked.push_back(alert.texts[0]); });

    EXPECT_EQ(TQAlert(3, "Workbook not found", "", "", "", "", ""), 1);
    EXPECT_EQ(TQAlert(3, "Second"), 1);

    const std::vector<TQ::AlertRecord>& alerts = TQ::Driver::Alerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].type, 3);
    EXPECT_EQ(alerts[0].texts, (std::array<std::string, 6>{"Workbook not found", "", "", "", "", ""}));
    EXPECT_EQ(hooked, (std::vector<std::string>{"Workbook not found", "Second"}));
    // The hook and the records are cleared so later tests start with neither.
    TQ::Driver::SetAlertHook(nullptr);
    TQ::Driver::ClearAlerts();
    EXPECT_TRUE(TQ::Driver::Alerts().empty());
}

}  // namespace

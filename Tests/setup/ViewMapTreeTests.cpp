// The setup dialog's view tree: which items of the host's view map it shows, their texts and icons, that
// tree item N leads back to the N-th shown map item, and the alerts of failing navigator queries.
#include "setup/SetupDialogFixture.hpp"

#include <set>

namespace SetupTests {
namespace {

using Lines = std::vector<std::string>;

// Fixture for the tree tests: a single translator name, so the translator pop-up never stands in
// the way, and each test sets its own view map.
class ViewMapTree : public SetupDialogTest {
protected:
    void SetUp() override
    {
        SetupDialogTest::SetUp();
        host.Model().translatorNames = {"IFC+SG Translator"};
    }
    // Opens the dialog and reads the tree at opening, one line per item: two blanks of indent per
    // level, the item's text, and a bracketed number that the tests compare as given.
    Lines ShownTree() { return TreeLines(ReadOnOpen(ViewTree)); }
};

TEST_F(ViewMapTree, ShowsViewsAndTheFoldersHoldingThemWithTextsAndIcons)
{
    // Only the first top item and what lies below it are shown, so the second map's top never
    // appears. Items of type Other are left out with everything below them, which loses Lost view.
    // Folders and Undefined items appear only when a view lies below them, so Sections does and
    // Empty does not.
    SetViewMap({"Project", "P0", Elevation,
                {{"Plans", "01", Folder,
                  {{"Ground Floor", "A1", Story, {}}, {"Roof", "", Story, {}}, {"Roof Detail", "A3", Other, {}}}},
                 {"Empty", "02", Folder, {{"Nothing here", "", Undefined, {{"Deeper", "", Folder, {}}}}}},
                 {"Sections", "", Undefined, {{"Cut", "S1", Section, {}}}},
                 {"Hidden branch", "", Other, {{"Lost view", "L1", Story, {}}}},
                 {"Elevations", "03", Folder, {{"North", "", Elevation, {}}}}}},
               {{"Second map top", "", Folder, {{"Never shown", "", Story, {}}}}});
    // A folder's second field is glued to its name (01Plans), a view's stands before a blank (A1
    // Ground Floor), an empty field leaves just the name (Roof), and the top item shows its name
    // alone although its field is P0.
    EXPECT_EQ(ShownTree(), (Lines{"Project [12779]",
                                  "  01Plans [12587]",
                                  "    A1 Ground Floor [9951]",
                                  "    Roof [9951]",
                                  "  Sections [9906]",
                                  "    S1 Cut [9947]",
                                  "  03Elevations [12587]",
                                  "    North [9948]"}));
}

// The search for views under Outer does not stop at its first two children: Empty A and Empty B
// are hidden, yet the third child, Full, holds a view and makes Outer shown.
TEST_F(ViewMapTree, ShowsAFolderWhoseViewsStandOnlyInALaterSubFolder)
{
    SetViewMap({"Project", "", Folder,
                {{"Outer", "", Folder,
                  {{"Empty A", "", Folder, {}},
                   {"Empty B", "", Folder, {{"Empty C", "", Undefined, {}}}},
                   {"Full", "F", Folder, {{"Level 1", "L1", Story, {}}}}}}}});
    EXPECT_EQ(ShownTree(), (Lines{"Project [12779]", "  Outer [12587]", "    FFull [12587]", "      L1 Level 1 [9951]"}));
}

// A view's own children are searched and shown like a folder's: Detail, a Section, appears one
// level below the Story Plan.
TEST_F(ViewMapTree, ViewsAreLookedIntoLikeFolders)
{
    SetViewMap({"Project", "", Folder, {{"Plan", "P", Story, {{"Detail", "D", Section, {}}}}}});
    EXPECT_EQ(ShownTree(), (Lines{"Project [12779]", "  P Plan [9951]", "    D Detail [9947]"}));
}

// With no navigator children recorded the map has no top item; the tree stays empty and, unlike a
// failed navigator query, raises no alert.
TEST_F(ViewMapTree, MapWithoutTopItemShowsAnEmptyTree)
{
    host.Model().navigatorChildren.clear();
    EXPECT_TRUE(ShownTree().empty());
    EXPECT_TRUE(host.Alerts().empty());
}

// Each tree item in turn: whether "Check" can be clicked, and the map item "Check" stores.
struct SelectionCase {
    std::int32_t treeItem;
    bool checkEnabled;
    const char* storedView;  // null: nothing stored
};

class TreeItemsInStep : public ViewMapTree, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(TreeItemsInStep, SelectingTheKthItemChoosesTheKthShownMapItem)
{
    // Hidden items between shown ones must not shift the numbering.
    SetViewMap({"Project", "", Folder,
                {{"Empty", "", Folder, {{"Nothing", "", Folder, {}}}},
                 {"Plans", "", Folder, {{"Skip me", "", Other, {}}, {"Level 1", "", Story, {}}, {"Level 2", "", Story, {}}}},
                 {"Cut", "", Section, {}},
                 {"Views", "", Undefined, {{"East", "", Elevation, {}}}}}});
    // Shown order is 1 Project, 2 Plans, 3 Level 1, 4 Level 2, 5 Cut, 6 Views and 7 East, while
    // Empty with its child and Skip me are hidden. Check is enabled only on the views 3, 4, 5 and
    // 7.
    const SelectionCase& c = GetParam();
    bool enabled = false;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, c.treeItem);
        enabled = driver.Read(dialog, CheckButton).enabled;
        // Check is clicked in every case; where it is disabled nothing is stored, and NameOf of
        // the stored view gives an empty name.
        driver.Click(dialog, CheckButton);
    });
    EXPECT_EQ(enabled, c.checkEnabled);
    EXPECT_EQ(NameOf(Gridmark::SelectedView), c.storedView != nullptr ? c.storedView : "");
}

INSTANTIATE_TEST_SUITE_P(Items, TreeItemsInStep,
                         ::testing::Values(SelectionCase{1, false, nullptr}, SelectionCase{2, false, nullptr},
                                           SelectionCase{3, true, "Level 1"}, SelectionCase{4, true, "Level 2"},
                                           SelectionCase{5, true, "Cut"}, SelectionCase{6, false, nullptr},
                                           SelectionCase{7, true, "East"}),
                         [](const auto& info) { return "TreeItem" + std::to_string(info.param.treeItem); });

// A top item that is itself a view is shown alone and without its second field "T", and selecting
// it enables Check.
TEST_F(ViewMapTree, TopItemOfViewTypeCanBeChecked)
{
    SetViewMap({"Top View", "T", Section, {}});
    bool enabled = false;
    TQ::ItemView tree;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        tree = driver.Read(dialog, ViewTree);
        driver.SelectTreeItem(dialog, ViewTree, 1);
        enabled = driver.Read(dialog, CheckButton).enabled;
    });
    EXPECT_EQ(TreeLines(tree), (Lines{"Top View [12779]"}));
    EXPECT_TRUE(enabled);
}

// A failure of the navigator set query: the host returns code, or with emptySlot the function is
// absent; alert is the single alert text expected.
struct SetFailureCase {
    const char* label;
    bool emptySlot;
    HostErrorCode code;
    const char* alert;
};

class NavigatorSetFailure : public ViewMapTree, public ::testing::WithParamInterface<SetFailureCase> {};

TEST_P(NavigatorSetFailure, AlertsTheCodeAndLeavesTheTreeEmpty)
{
    SetViewMap({"Project", "", Folder, {{"Plan", "", Story, {}}}});
    if (GetParam().emptySlot) {
        // The navigator queries share one slot: the child query is gone as well.
        host.EmptySlot(HostSim::HostOperation::GetNavigatorSet);
        // The function table is built and set again after the slot is emptied, so the dialog calls
        // through a table that lacks the function.
        Gridmark::SetHostFunctionTable(host.BuildFunctionTable());
    } else {
        // A positive code such as 17 counts as a failure too, and its alert is the number written
        // in decimal.
        host.FailOperation(HostSim::HostOperation::GetNavigatorSet, GetParam().code);
    }
    TQ::ItemView tree, translators, disciplines, check;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        tree = driver.Read(dialog, ViewTree);
        translators = driver.Read(dialog, TranslatorPopUp);
        disciplines = driver.Read(dialog, DisciplinePopUp);
        check = driver.Read(dialog, CheckButton);
    });
    // Only the tree is affected: it stays empty and raises one alert, while the translator pop-up
    // still holds its one name and the discipline pop-up its five choices.
    EXPECT_TRUE(tree.treeItems.empty());
    EXPECT_EQ(host.Alerts(), (Lines{GetParam().alert}));
    EXPECT_EQ(translators.choices.size(), 1u);
    EXPECT_EQ(disciplines.choices.size(), 5u);
    EXPECT_FALSE(check.enabled);
}

// The EmptySlot case expects its own code in the alert although its code field is 0, because that
// field is used only in the FailOperation branch.
INSTANTIATE_TEST_SUITE_P(Codes, NavigatorSetFailure,
                         ::testing::Values(SetFailureCase{"HostError", false, -2130313211, "-2130313211"},
                                           SetFailureCase{"PositiveCode", false, 17, "17"},
                                           SetFailureCase{"EmptySlot", true, 0, "-2130312313"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Fails the child query of the items named, every time they are asked, or only from their n-th query on.
class FailingChildrenHost : public HostSim::Host {
public:
    std::set<std::string> failingNames;
    // 1 fails every query of a named item; 2 lets the first query succeed and fails from the
    // second on.
    int failFromQuery = 1;
    HostErrorCode code = -42;

protected:
    HostErrorCode GetNavigatorChildItems(const API_NavigatorItem& parent, BV::Array<API_NavigatorItem>& children) override
    {
        const std::string name = NameOf(parent);
        // The count is raised only for names in failingNames, since && skips the increment
        // otherwise, and queries_ keeps a separate count for each name.
        if (failingNames.count(name) != 0 && ++queries_[name] >= failFromQuery) return code;
        return Host::GetNavigatorChildItems(parent, children);
    }

private:
    std::map<std::string, int> queries_;
};

// Stands on ::testing::Test with a FailingChildrenHost as host; SetUp wires the module's resource
// module, function table and token to it, and TearDown undoes that.
class ChildQueryFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        Gridmark::AddOnResourceModule = DialogTests::AddOnResources::ModuleId;
        Gridmark::SetHostFunctionTable(host.BuildFunctionTable());
        Gridmark::AddOnToken = host.AddOnTokenValue();
        host.Model().translatorNames = {"IFC+SG Translator"};
        host.Model().viewMapRoot = SeqGuid(1);
        // Shared by the cases: Project > [Plans > {Level 1 > {Detail}, Level 2}, Cuts > {Cut A}].
        const MapItem top{"Project", "", Folder,
                          {{"Plans", "", Folder, {{"Level 1", "", Story, {{"Detail", "", Section, {}}}}, {"Level 2", "", Story, {}}}},
                           {"Cuts", "", Folder, {{"Cut A", "", Section, {}}}}}};
        std::uint32_t next = 2;
        // add makes an item's record, records its children under the record's GUID string and
        // returns the record. Because a record is made before its children, the numbers run in
        // pre-order: Project 2, Plans 3, Level 1 4, Detail 5, Level 2 6, Cuts 7, Cut A 8. add is a
        // std::function so that the lambda can call itself through the reference it captures.
        std::function<API_NavigatorItem(const MapItem&)> add = [&](const MapItem& item) {
            const API_NavigatorItem record = NavigatorItem(item, next++);
            auto& below = host.Model().navigatorChildren[APIGuidToGuid(record.guid).ToString()];
            for (const MapItem& child : item.children) below.push_back(add(child));
            return record;
        };
        // The top item becomes the only child of the map root SeqGuid(1).
        host.Model().navigatorChildren[APIGuidToGuid(SeqGuid(1)).ToString()].push_back(add(top));
    }
    void TearDown() override
    {
        // The script, the function table and the token are reset so that no later test reaches
        // this fixture's host once it is destroyed.
        TQ::Driver::ClearModalScript();
        Gridmark::SetHostFunctionTable(nullptr);
        Gridmark::AddOnToken = nullptr;
    }
    Lines ShownTree()
    {
        TQ::ItemView tree;
        // The script runs with the dialog that Invoke opens, and the tree it reads is kept in the
        // captured variable.
        TQ::Driver::SetModalScript([&](TQ::Driver& driver, TQ::Panel& dialog) { tree = driver.Read(dialog, ViewTree); });
        Gridmark::GridmarkValidatorDialog dialog;
        dialog.Invoke();
        return TreeLines(tree);
    }

    FailingChildrenHost host;
    DialogTests::AddOnResources resources;
};

// The root's child query fails, so not even the top item is shown, and code -42 comes back as a
// single alert.
TEST_F(ChildQueryFailure, OfTheMapRootAlertsAndLeavesTheTreeEmpty)
{
    host.failingNames = {""};  // the root record the dialog builds has no name
    EXPECT_TRUE(ShownTree().empty());
    EXPECT_EQ(host.Alerts(), (Lines{"-42"}));
}

// Level 1 is still shown because it is a view, but its child Detail is missing; the rest of the
// tree is built as usual and one alert is raised.
TEST_F(ChildQueryFailure, OfAShownViewAlertsAndLeavesItWithoutChildren)
{
    host.failingNames = {"Level 1"};
    EXPECT_EQ(ShownTree(), (Lines{"Project [12779]", "  Plans [12587]", "    Level 1 [9951]", "    Level 2 [9951]",
                                  "  Cuts [12587]", "    Cut A [9947]"}));
    EXPECT_EQ(host.Alerts(), (Lines{"-42"}));
}

TEST_F(ChildQueryFailure, OfAShownFolderWhenItsChildrenAreAddedAlertsAndGoesOnWithItsSiblings)
{
    // The folder's first query (is there a view below?) succeeds; the second (its children) fails.
    host.failingNames = {"Plans"};
    host.failFromQuery = 2;
    // Plans appears without Level 1 and Level 2, and its later siblings Cuts and Cut A are still
    // added.
    EXPECT_EQ(ShownTree(), (Lines{"Project [12779]", "  Plans [12587]", "  Cuts [12587]", "    Cut A [9947]"}));
    EXPECT_EQ(host.Alerts(), (Lines{"-42"}));
}

// With the very first query failing, Plans cannot show that a view lies below it, so it is hidden
// with all it holds. Only the session report is checked here, and it stays empty.
TEST_F(ChildQueryFailure, WhileLookingForViewsHidesTheFolderWithoutReport)
{
    host.failingNames = {"Plans"};
    EXPECT_EQ(ShownTree(), (Lines{"Project [12779]", "  Cuts [12587]", "    Cut A [9947]"}));
    EXPECT_TRUE(host.SessionReport().empty());
}

}  // namespace
}  // namespace SetupTests

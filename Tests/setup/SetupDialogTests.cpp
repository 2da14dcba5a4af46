// The setup dialog as the user meets it: its pop-ups, when "Check" can be clicked, what "Check" and
// "Cancel" leave in the module's choice globals, and how its items follow a resize.
#include "setup/SetupDialogFixture.hpp"

#include "host/HostOperations.hpp"

namespace SetupTests {
namespace {

// Workbook paths that a Check is expected to store for the first and second entries of the version
// pop-up; CheckStoresChoices and CancelLeavesEveryGlobalAsItWas compare the stored path with them.
const char* const Sep2025Path =
    "C:\\Program Files\\Brelvanto\\Plandrel 29\\Add-Ons\\BVSG Add-Ons\\CORENET-X\\Industry Mapping 24 Sep 2025.xlsx";
const char* const Nov2024Path =
    "C:\\Program Files\\Brelvanto\\Plandrel 29\\Add-Ons\\BVSG Add-Ons\\CORENET-X\\Industry Mapping 29 Nov 2024.xlsx";

// Collects the texts of a pop-up's choices in their order, so a whole pop-up can be compared with
// one vector; a pop-up without choices gives an empty vector.
std::vector<std::string> ChoiceTexts(const TQ::ItemView& popUp)
{
    std::vector<std::string> texts;
    for (const auto& choice : popUp.choices) texts.push_back(choice.text);
    return texts;
}

// Top "Project" (tree item 1), folder "Plans" (2) with views "Ground Floor" (3) and "Roof" (4).
MapItem PlansMap()
{
    // The second field is written before the name in the tree: directly before it for a folder,
    // with a blank between for a view, as the view map tree tests spell out. Items 1 and 2 are
    // folders, so only items 3 and 4 let Check be clicked.
    return {"Project", "", Folder, {{"Plans", "01", Folder, {{"Ground Floor", "A1", Story, {}}, {"Roof", "A2", Story, {}}}}}};
}

// Fixture for the dialog tests below: the host offers two translators and the view map of
// PlansMap. Tests that need other translator names overwrite them before the dialog opens.
class SetupDialog : public SetupDialogTest {
protected:
    void SetUp() override
    {
        SetupDialogTest::SetUp();
        // Only the second name holds "IFC+SG", so the translator pop-up opens on item 2, which the
        // Defaults case of CheckStoresChoices then stores.
        host.Model().translatorNames = {"General Translator", "IFC+SG Translator"};
        SetViewMap(PlansMap());
    }
};

// At opening nothing in the tree is selected, so Check is disabled while Cancel can be clicked;
// the version pop-up lists the Sep 2025 edition before the Nov 2024 one, and the discipline pop-up
// starts with All.
TEST_F(SetupDialog, OpensWithEditionsDisciplinesAndCheckDisabled)
{
    TQ::ItemView version, discipline, check, cancel;
    // The views are read inside the script while the dialog is open, and kept in the outer
    // variables captured by reference for the checks after RunDialog returns.
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        version = driver.Read(dialog, VersionPopUp);
        discipline = driver.Read(dialog, DisciplinePopUp);
        check = driver.Read(dialog, CheckButton);
        cancel = driver.Read(dialog, CancelButton);
    });
    EXPECT_EQ(ChoiceTexts(version), (std::vector<std::string>{"Industry Mapping 24 Sep 2025", "Industry Mapping 29 Nov 2024"}));
    EXPECT_EQ(ChoiceTexts(discipline), (std::vector<std::string>{"All", "ARC", "External Works", "MEP", "STR"}));
    EXPECT_EQ(check.text, "Check");
    EXPECT_FALSE(check.enabled);
    EXPECT_EQ(cancel.text, "Cancel");
    EXPECT_TRUE(cancel.enabled);
}

// One list of translator names and the pop-up item expected to be selected at opening, counted
// from 1; label becomes the name of the test instance.
struct PreselectionCase {
    const char* label;
    std::vector<std::string> names;
    short expectedSelected;  // a pop-up with items shows item 1 until something else is selected
};

// Runs SelectsTheLastNameHoldingIfcSg once for each PreselectionCase below, on top of the
// SetupDialog fixture.
class TranslatorPreselection : public SetupDialog, public ::testing::WithParamInterface<PreselectionCase> {};

TEST_P(TranslatorPreselection, SelectsTheLastNameHoldingIfcSg)
{
    // The names replace the fixture's two before ReadOnOpen opens the dialog, so the pop-up is
    // filled from them.
    host.Model().translatorNames = GetParam().names;
    const TQ::ItemView popUp = ReadOnOpen(TranslatorPopUp);
    EXPECT_EQ(ChoiceTexts(popUp), GetParam().names);
    // The pop-up must list the names unchanged and in order, so the selected item depends only on
    // where "IFC+SG" stands among them.
    EXPECT_EQ(popUp.selectedChoice, GetParam().expectedSelected);
}

// OneMatch has "IFC+SG" only in item 2. In TwoMatchesLaterWins items 1 and 3 hold it and the later
// one, 3, is selected. Without a match the pop-up shows item 1. The match is case-sensitive, so
// "ifc+sg" counts as none. The last lambda turns each label into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Names, TranslatorPreselection,
    ::testing::Values(PreselectionCase{"OneMatch", {"General", "IFC+SG (IFC4)", "Other"}, 2},
                      PreselectionCase{"TwoMatchesLaterWins", {"IFC+SG first", "General", "IFC+SG second", "Other"}, 3},
                      PreselectionCase{"NoMatchSelectsNothing", {"General", "Structural IFC"}, 1},
                      PreselectionCase{"SmallLettersDoNotMatch", {"General", "ifc+sg Translator"}, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// A failed translator query (code -7) leaves the translator pop-up without choices, and Check then
// stays disabled even after tree item 3, a view, is selected. Unlike a failed navigator query,
// this failure raises no alert and writes nothing to the session report.
TEST_F(SetupDialog, FailingTranslatorQueryLeavesThePopUpEmptyAndCheckDisabled)
{
    host.FailOperation(HostSim::HostOperation::GetIFCExportTranslators, -7);
    TQ::ItemView translators, check;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        translators = driver.Read(dialog, TranslatorPopUp);
        check = driver.Read(dialog, CheckButton);
    });
    EXPECT_TRUE(translators.choices.empty());
    EXPECT_FALSE(check.enabled);
    EXPECT_TRUE(host.Alerts().empty());
    EXPECT_TRUE(host.SessionReport().empty());
}

// Walks the selection over the items of PlansMap and records Check's state after each step: views
// 3 and 4 enable it, while folder 2, top item 1 and -1 disable it.
TEST_F(SetupDialog, CheckIsEnabledOnlyWhileAViewIsSelected)
{
    std::vector<bool> enabled;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        // -1 selects no item, the value the tree reports when nothing is selected; the final 4
        // shows that Check comes back after it.
        for (const std::int32_t item : {3, 2, 4, 1, -1, 4}) {
            driver.SelectTreeItem(dialog, ViewTree, item);
            enabled.push_back(driver.Read(dialog, CheckButton).enabled);
        }
    });
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, false, false, true}));
}

// Starts on folder item 2, so Check is disabled, then changes each pop-up in turn. Check stays
// disabled after every change, and only selecting view item 3 enables it.
TEST_F(SetupDialog, PopUpChangesDoNotEnableCheck)
{
    std::vector<bool> enabled;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 2);
        driver.ChoosePopUpItem(dialog, VersionPopUp, 2);
        enabled.push_back(driver.Read(dialog, CheckButton).enabled);
        driver.ChoosePopUpItem(dialog, TranslatorPopUp, 1);
        enabled.push_back(driver.Read(dialog, CheckButton).enabled);
        driver.ChoosePopUpItem(dialog, DisciplinePopUp, 4);
        enabled.push_back(driver.Read(dialog, CheckButton).enabled);
        // Only a change of the tree's selection decides again.
        driver.SelectTreeItem(dialog, ViewTree, 3);
        enabled.push_back(driver.Read(dialog, CheckButton).enabled);
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true}));
}

// One run of the dialog: a zero in version, translator or discipline leaves that pop-up as it
// opened, and the last four fields hold what the module globals must hold after Check.
struct CheckCase {
    const char* label;
    short version;
    std::int32_t treeItem;
    short translator;
    short discipline;
    const char* workbookPath;
    const char* view;
    const char* translatorName;
    const char* disciplineText;
};

// Runs InTheModuleGlobalsAndAccepts once for each CheckCase below.
class CheckStoresChoices : public SetupDialog, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckStoresChoices, InTheModuleGlobalsAndAccepts)
{
    const CheckCase& c = GetParam();
    // Pop-ups are chosen before the tree item because only a change of the tree's selection
    // decides whether Check is enabled. ASSERT_TRUE inside the lambda returns only from the
    // lambda, so the expectations below still run when the click fails.
    const bool accepted = RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        if (c.version != 0) driver.ChoosePopUpItem(dialog, VersionPopUp, c.version);
        if (c.translator != 0) driver.ChoosePopUpItem(dialog, TranslatorPopUp, c.translator);
        if (c.discipline != 0) driver.ChoosePopUpItem(dialog, DisciplinePopUp, c.discipline);
        driver.SelectTreeItem(dialog, ViewTree, c.treeItem);
        ASSERT_TRUE(driver.Click(dialog, CheckButton));
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Gridmark::WorkbookPath.ToCStr(), c.workbookPath);
    EXPECT_EQ(NameOf(Gridmark::SelectedView), c.view);
    // Every case selects item 3 or 4, and both are views of type Story in PlansMap.
    EXPECT_EQ(Gridmark::SelectedView.itemType, Story);
    EXPECT_EQ(Gridmark::SelectedTranslator.name.ToCStr(), c.translatorName);
    EXPECT_EQ(Gridmark::DisciplineText.ToCStr(), c.disciplineText);
}

// Defaults leaves every pop-up as it opened: first edition, Ground Floor, the preselected IFC+SG
// Translator and All. Edition2 picks edition 2, Roof (item 4), translator 1 and discipline 5,
// which is STR among All, ARC, External Works, MEP, STR. Edition1Chosen picks edition 1 explicitly
// and discipline 3, External Works, and gets the same path as the default.
INSTANTIATE_TEST_SUITE_P(
    Choices, CheckStoresChoices,
    ::testing::Values(CheckCase{"Defaults", 0, 3, 0, 0, Sep2025Path, "Ground Floor", "IFC+SG Translator", "All"},
                      CheckCase{"Edition2", 2, 4, 1, 5, Nov2024Path, "Roof", "General Translator", "STR"},
                      CheckCase{"Edition1Chosen", 1, 3, 2, 3, Sep2025Path, "Ground Floor", "IFC+SG Translator", "External Works"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SetupDialog, StoredTranslatorOwnsItsOwnHandleBeyondTheDialog)
{
    RunDialog([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        driver.Click(dialog, CheckButton);
    });
    // The host numbered its translators in its handles; the dialog and its copies are gone by now.
    ASSERT_NE(Gridmark::SelectedTranslator.innerReference, nullptr);
    // The stored translator's handle must still hold exactly one size_t after the dialog has
    // closed; memcpy reads it without assuming the handle's bytes are aligned for size_t.
    ASSERT_EQ(BMGetHandleSize(Gridmark::SelectedTranslator.innerReference), sizeof(std::size_t));
    std::size_t index = 0;
    std::memcpy(&index, *Gridmark::SelectedTranslator.innerReference, sizeof index);
    EXPECT_EQ(index, 1u);
}

TEST_F(SetupDialog, CancelLeavesEveryGlobalAsItWas)
{
    // The first run accepts the defaults. The second run changes every pop-up and the tree to
    // other values and then cancels, so a value written on the way would show up as a changed
    // global.
    RunDialog([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        driver.Click(dialog, CheckButton);
    });
    const bool accepted = RunDialog([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.ChoosePopUpItem(dialog, VersionPopUp, 2);
        driver.ChoosePopUpItem(dialog, TranslatorPopUp, 1);
        driver.ChoosePopUpItem(dialog, DisciplinePopUp, 2);
        driver.SelectTreeItem(dialog, ViewTree, 4);
        driver.Click(dialog, CancelButton);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Gridmark::WorkbookPath.ToCStr(), Sep2025Path);
    EXPECT_EQ(NameOf(Gridmark::SelectedView), "Ground Floor");
    EXPECT_EQ(Gridmark::SelectedTranslator.name.ToCStr(), "IFC+SG Translator");
    EXPECT_EQ(Gridmark::DisciplineText.ToCStr(), "All");
}

// After a completed Check, a second opening must fill the lists again rather than add to them: two
// editions, the four tree items of PlansMap and two translators, with no tree item selected and
// Check disabled again.
TEST_F(SetupDialog, SecondOpeningFillsEverythingAfresh)
{
    RunDialog([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        driver.Click(dialog, CheckButton);
    });
    TQ::ItemView version, tree, translators, check;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        version = driver.Read(dialog, VersionPopUp);
        tree = driver.Read(dialog, ViewTree);
        translators = driver.Read(dialog, TranslatorPopUp);
        check = driver.Read(dialog, CheckButton);
    });
    EXPECT_EQ(version.choices.size(), 2u);
    EXPECT_EQ(tree.treeItems.size(), 4u);
    EXPECT_EQ(tree.selectedTreeItem, -1);
    EXPECT_EQ(translators.choices.size(), 2u);
    EXPECT_FALSE(check.enabled);
}

// Reads the boxes of items 1 to 11 before and after growing the dialog by 50 in width and 30 in
// height, then compares each item's change with the table below.
TEST_F(SetupDialog, ResizeWidensThePopUpsGivesTheTreeTheHeightAndMovesWhatIsBelow)
{
    struct Box {
        short x, y, w, h;
        // The defaulted operator compares all four fields in order.
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> before, after;
    RunDialog([&](TQ::Driver& driver, TQ::Panel& dialog) {
        for (short item = 1; item <= 11; ++item) {
            const TQ::ItemView view = driver.Read(dialog, item);
            before.push_back({view.x, view.y, view.width, view.height});
        }
        driver.Resize(dialog, 50, 30);
        for (short item = 1; item <= 11; ++item) {
            const TQ::ItemView view = driver.Read(dialog, item);
            after.push_back({view.x, view.y, view.width, view.height});
        }
    });
    ASSERT_EQ(before.size(), 11u);
    ASSERT_EQ(after.size(), 11u);
    // Change of each item 1..11 as (dx, dy, dw, dh).
    const Box change[] = {{0, 0, 0, 0},   {0, 0, 50, 0},  {0, 0, 0, 0},   {0, 0, 50, 30}, {0, 30, 0, 0},  {0, 30, 50, 0},
                          {0, 30, 0, 0},  {0, 30, 50, 0}, {50, 30, 0, 0}, {50, 30, 0, 0}, {0, 30, 50, 0}};
    // Only item 4 gains height, so it is the tree. Items 2, 6, 8 and 11 widen by the full 50,
    // items 5 to 11 move down by 30, and items 9 and 10 also move right by 50, so they keep their
    // distance to the lower right corner.
    for (std::size_t i = 0; i < 11; ++i) {
        const Box& b = before[i];
        const Box& c = change[i];
        // The sums are cast back to short because short + short is computed as int.
        const Box expected{static_cast<short>(b.x + c.x), static_cast<short>(b.y + c.y), static_cast<short>(b.w + c.w),
                           static_cast<short>(b.h + c.h)};
        // The message gives the item number counted from 1 and its box after the resize, so a
        // failure shows which item moved wrongly.
        EXPECT_TRUE(after[i] == expected) << "item " << i + 1 << ": " << after[i].x << "," << after[i].y << " "
                                          << after[i].w << "x" << after[i].h;
    }
}

}  // namespace
}  // namespace SetupTests

// The add-on's two menu commands through the real module in the host simulator: the validator menu runs
// the setup dialog and, when it accepts, the run with the result palette at its end; other items and
// menus do nothing.
#include "cli/CliFixtures.hpp"

#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"

#include "FW/PathMapping.hpp"
#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace CliTests {
namespace {

using HostSim::HostOperation;



// The offices model, keeping the menu command handler the module installs.
class OfficesHost : public HostSim::ModelHost {
public:
    // Loads the offices model with its description; `handler` stays null until the module installs
    // its menu handler during `Start`.
    OfficesHost() : ModelHost(HostSim::LoadHostModel(OfficesModel, OfficesDescription)) {}
    // The last handler the module installed. `OtherMenuCommands` calls it directly with records of
    // its own rather than going through `DeliverMenuCommand`.
    MenuCommandHandlerProc handler = nullptr;

protected:
    // Keeps the proc and then forwards to the base host, so the simulator still registers it and
    // the module gets the base host's result code.
    HostErrorCode InstallMenuHandler(std::int16_t menuId, MenuCommandHandlerProc proc) override
    {
        handler = proc;
        return ModelHost::InstallMenuHandler(menuId, proc);
    }
};

class MenuCommands : public ::testing::Test {
protected:
    // The paths are set and the alerts cleared before the module starts, so every alert a test
    // reads comes from that test. A failed start stops the test and shows the host's load error.
    void SetUp() override
    {
        FW::SetDriveRoot((folder / "drive").string());
        host.SetDataFolder((folder / "data").string());
        TQ::Driver::ClearAlerts();
        ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    }
    // Modal scripts capture locals of the test by reference, so the script is cleared before the
    // host finishes.
    void TearDown() override
    {
        TQ::Driver::ClearModalScript();
        host.Finish();
    }

    // Writes the offices workbook at the native path of edition 1 under the fresh drive root,
    // creating its folders first.
    void InstallWorkbook()
    {
        const std::filesystem::path target = FW::ToNativePath(Edition1Path);
        std::filesystem::create_directories(target.parent_path());
        WriteOfficesWorkbook(target);
    }

    // Menu 32510 with the dialog driven by the script; whether the script ran.
    bool RunValidatorMenu(std::function<void(TQ::Driver&, TQ::Panel&)> script)
    {
        // `ran` becomes true only when a dialog opens. False means the command returned without
        // showing the setup dialog.
        bool ran = false;
        TQ::Driver::SetModalScript([&](TQ::Driver& driver, TQ::Panel& dialog) {
            ran = true;
            script(driver, dialog);
        });
        // The command must answer 0 whether the dialog is accepted or cancelled.
        EXPECT_EQ(host.DeliverMenuCommand(32510, 1), 0);
        return ran;
    }

    // Fits `RunValidatorMenu` as a script. The ASSERT returns from this function only, so a
    // missing Check button is reported while the menu command goes on.
    static void CheckFirstView(TQ::Driver& driver, TQ::Panel& dialog)
    {
        driver.SelectTreeItem(dialog, ViewTree, 3);  // Offices > Plans > A1 Ground Floor
        ASSERT_TRUE(driver.Click(dialog, CheckButton));
    }

    // Gives the texts in column 1 of each palette row, in list order, or an empty list when no
    // palette exists.
    std::vector<std::string> PaletteElementIds()
    {
        std::vector<std::string> ids;
        const TQ::Panel* palette = TQ::Driver::FindPanel(ResultPalette);
        if (palette == nullptr) return ids;
        for (const auto& row : TQ::Driver().Read(*palette, ResultList).rows) ids.push_back(row.texts.at(1));
        return ids;
    }

    GridmarkTest::TempFolder folder;
    OfficesHost host;
};

// `label` names the test instance; `menu` and `item` fill the record passed straight to the
// installed handler.
struct IgnoredCommand {
    const char* label;
    std::int16_t menu;
    std::int32_t item;
};

class OtherMenuCommands : public MenuCommands, public ::testing::WithParamInterface<IgnoredCommand> {};

// Comparing the host's call count before and after shows that the ignored command asked the host
// for nothing.
TEST_P(OtherMenuCommands, DoNothingAndAnswerZero)
{
    InstallWorkbook();
    bool dialogOpened = false;
    TQ::Driver::SetModalScript([&](TQ::Driver&, TQ::Panel&) { dialogOpened = true; });
    const std::size_t callsBefore = host.Calls().size();
    MenuCommandRecord command;
    command.menuStringListId = GetParam().menu;
    command.itemIndex = GetParam().item;
    ASSERT_NE(host.handler, nullptr);
    EXPECT_EQ(host.handler(&command), 0);
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(TQ::Driver::FindPanel(ResultPalette), nullptr);
    EXPECT_EQ(host.Calls().size(), callsBefore);
}

// The cases are items 2 and 0 of menu 32510, item 2 of menu 32520 and item 1 of menu 32530. Each
// label becomes the instance's name.
INSTANTIATE_TEST_SUITE_P(Commands, OtherMenuCommands,
                         ::testing::Values(IgnoredCommand{"ValidatorItem2", 32510, 2}, IgnoredCommand{"ResultsItem2", 32520, 2},
                                           IgnoredCommand{"ThirdMenu", 32530, 1}, IgnoredCommand{"ValidatorItem0", 32510, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// The dialog opens, but cancelling gives no view command, no export, no palette and no result CSV.
TEST_F(MenuCommands, CancelRunsNothing)
{
    InstallWorkbook();
    EXPECT_TRUE(RunValidatorMenu([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        driver.Click(dialog, CancelButton);
    }));
    EXPECT_TRUE(host.Exports().empty());
    EXPECT_TRUE(host.ViewCommands().empty());
    EXPECT_EQ(TQ::Driver::FindPanel(ResultPalette), nullptr);
    EXPECT_FALSE(std::filesystem::exists(OfficesResultCsv(folder / "data")));
}

TEST_F(MenuCommands, AcceptedDialogRunsTheChosenViewAndTranslatorAndShowsTheRows)
{
    InstallWorkbook();
    ASSERT_TRUE(RunValidatorMenu([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.ChoosePopUpItem(dialog, 6, 1);  // General Translator
        driver.ChoosePopUpItem(dialog, 8, 2);  // ARC
        CheckFirstView(driver, dialog);
    }));
    // There is exactly one view command, and its text is the ground floor's guid converted through
    // the API guid form. The ground floor is the first child three levels below the view map root.
    ASSERT_EQ(host.ViewCommands().size(), 1u);
    const HostSim::ViewMapItem& ground = host.LoadedModel().viewMapRoot.children.at(0).children.at(0).children.at(0);
    ASSERT_EQ(ground.name, "Ground Floor");
    EXPECT_EQ(host.ViewCommands()[0], APIGuidToGuid(HostSim::ModelHost::ToAPIGuid(ground.guid)).ToString());
    ASSERT_EQ(host.Exports().size(), 1u);
    EXPECT_EQ(host.Exports()[0].translatorName, "General Translator");
    // The CSV holds the door, rating and bare-wall rows in that order, and the palette lists those
    // three names in the same order.
    EXPECT_EQ(GridmarkTest::ReadTextFile(OfficesResultCsv(folder / "data")), DoorRow + RatingRow + BareWallRow);
    EXPECT_EQ(PaletteElementIds(), (std::vector<std::string>{"Door bare", "Wall no rating", "Wall bare"}));
    EXPECT_TRUE(TQ::Driver::Alerts().empty());
}

// `workbookInstalled` decides whether edition 1 exists before the run; `paletteShown` is the
// outcome the validator menu must give.
struct RunCase {
    const char* label;
    bool workbookInstalled;
    bool paletteShown;
};

class RunOutcome : public MenuCommands, public ::testing::WithParamInterface<RunCase> {};

// After the command the result path is empty again: the next reader of the CSV resolves it afresh, which
// asks the host for its translators.
TEST_P(RunOutcome, ShowsThePaletteOnlyForAResultAndLeavesNoResultPath)
{
    // Without the workbook, the run ends in one alert and no palette.
    if (GetParam().workbookInstalled) InstallWorkbook();
    ASSERT_TRUE(RunValidatorMenu(CheckFirstView));
    EXPECT_EQ(TQ::Driver::FindPanel(ResultPalette) != nullptr, GetParam().paletteShown);
    if (!GetParam().paletteShown) {
        ASSERT_EQ(TQ::Driver::Alerts().size(), 1u);
        EXPECT_EQ(TQ::Driver::Alerts()[0].texts[0], "Failed to read IFC+SG Industry mapping excel file. Please try again");
    }
    const std::size_t before = host.CallCount(HostOperation::GetIFCExportTranslators);
    // The results menu opens a visible palette in both cases: 4 rows after a successful run, 0
    // after the failed one.
    EXPECT_EQ(host.DeliverMenuCommand(32520, 1), 0);
    EXPECT_EQ(host.CallCount(HostOperation::GetIFCExportTranslators), before + 1);
    const TQ::Panel* palette = TQ::Driver::FindPanel(ResultPalette);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(TQ::Driver().ReadPanel(*palette).visible);
    EXPECT_EQ(PaletteElementIds().size(), GetParam().paletteShown ? 4u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunOutcome,
                         ::testing::Values(RunCase{"Succeeded", true, true}, RunCase{"FailedWithoutWorkbook", false, false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace CliTests

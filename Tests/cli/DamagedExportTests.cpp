// Runs through the real module whose exported IFC file is damaged: an element that cannot be read, a file
// nested too deep for the parser, a file cut short, instances the IFC library cannot read. A run that
// cannot check every element ends with its alert and says why in the session report; the previous result
// CSV stays as it was and the exported file stays for a look.
#include "cli/CliFixtures.hpp"
#include "cli/OfficesModuleStart.hpp"
#include "cli/DamagedModelCases.hpp"

#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"

#include "BV/MemoryManager.hpp"
#include "FW/PathMapping.hpp"
#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <stdexcept>

namespace CliTests {
namespace {

const std::string OldResult = "old,Old wall,IfcWall,Pset_A:p1,,0,0\n";
const std::string CheckAlert = "Can't check the Ifc file! Please try again.";
const std::string ReadAlert = "Can't read the Ifc file! Please try again.";

class DamagedExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartModuleWithOfficesWorkbook(host, folder.Path());
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(ResultCsv().parent_path());
        GridmarkTest::WriteTextFile(ResultCsv(), OldResult);
    }
    void TearDown() override
    {
        BV::MemoryManager::SetAllocationFault(nullptr, nullptr);
        BV::MemoryManager::FailAllocation(0);
        TQ::Driver::ClearModalScript();
        host.Finish();
    }

    std::filesystem::path ResultCsv() const { return OfficesResultCsv(folder / "data"); }
    std::filesystem::path ExportedFile() const { return ResultCsv().parent_path() / "Gridmark.ifc"; }

    // Every translator of the model writes this text as its IFC file.
    void ExportText(const std::string& text)
    {
        const auto path = folder / "export.ifc";
        GridmarkTest::WriteTextFile(path, text);
        for (std::size_t i = 0; i < host.LoadedModel().translators.size(); ++i) host.SetTranslatorFile(i, path.string());
    }

    // Menu "Gridmark Validator..." with Check on the ground floor view.
    void RunValidatorMenu()
    {
        TQ::Driver::SetModalScript([](TQ::Driver& driver, TQ::Panel& dialog) {
            driver.SelectTreeItem(dialog, ViewTree, 3);
            driver.Click(dialog, CheckButton);
        });
        EXPECT_EQ(host.DeliverMenuCommand(32510, 1), 0);
    }

    // The session report's lines from the start-th on.
    std::vector<std::string> ReportTexts(std::size_t start = 0) const
    {
        std::vector<std::string> texts;
        const std::vector<HostSim::ReportLine>& report = host.SessionReport();
        for (std::size_t i = start; i < report.size(); ++i) texts.push_back(report[i].text);
        return texts;
    }

    std::vector<std::string> AlertTexts() const
    {
        std::vector<std::string> texts;
        for (const TQ::AlertRecord& alert : TQ::Driver::Alerts()) texts.push_back(alert.texts[0]);
        return texts;
    }

    // A run that could not check: its one alert, no palette, the old result and the exported file kept.
    void ExpectStoppedRun(const std::string& alert)
    {
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{alert});
        EXPECT_EQ(TQ::Driver::FindPanel(ResultPalette), nullptr);
        EXPECT_EQ(GridmarkTest::ReadTextFile(ResultCsv()), OldResult);
        EXPECT_TRUE(std::filesystem::exists(ExportedFile()));
        // Nothing is left of the new result beside the old one.
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(ResultCsv().parent_path()))
            entries.push_back(entry.path().filename().string());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"Gridmark.ifc", "GridmarkValidatorResult.csv"}));
    }

    GridmarkTest::TempFolder folder;
    HostSim::ModelHost host{HostSim::LoadHostModel(OfficesModel, OfficesDescription)};
    const std::string offices = GridmarkTest::ReadTextFile(OfficesModel);
};

// The bare wall has findings, so its Name is read for its row; a number there is refused before the check,
// naming the element, the attribute and the line.
TEST_F(DamagedExport, AnElementWhoseNameCannotBeReadEndsTheRunNamingTheElement)
{
    ExportText(Replaced(offices, "'Wall bare'", "12"));
    RunValidatorMenu();

    ExpectStoppedRun(ReadAlert);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() +
                                                      ": the attribute Name of the instance #12 (IfcWall) in it holds an "
                                                      "integer where a text belongs (line 20)"});
}

// A property whose name cannot be read no longer counts as absent: the element's row would be a guess.
TEST_F(DamagedExport, APropertyWhoseNameCannotBeReadEndsTheRun)
{
    ExportText(Replaced(offices, "#21=IFCPROPERTYSINGLEVALUE('FireRating'", "#21=IFCPROPERTYSINGLEVALUE(7"));
    RunValidatorMenu();

    ExpectStoppedRun(ReadAlert);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() +
                                                      ": the attribute Name of the instance #21 (IfcPropertySingleValue) "
                                                      "in it holds an integer where a text belongs (line 26)"});
}

// The check reads a property set's list; unset, the set would pass as empty, so the run ends naming it.
// The host's loader does not read the list and loads such a model.
TEST_F(DamagedExport, AnUnsetPropertyListEndsTheRunNamingTheSet)
{
    ExportText(Replaced(offices, "(#20,#21)", "$"));
    RunValidatorMenu();

    ExpectStoppedRun(ReadAlert);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() +
                                                      ": the attribute HasProperties of the instance #22 (IfcPropertySet) "
                                                      "in it is unset ($), but the attribute is mandatory (line 27)"});
}

class UnreadableExport : public DamagedExport, public ::testing::WithParamInterface<DamagedModelCase> {};

TEST_P(UnreadableExport, IsRefusedBeforeTheCheckWithTheReason)
{
    ExportText(GetParam().make(offices));
    RunValidatorMenu();

    ExpectStoppedRun(ReadAlert);
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() + ": " + GetParam().reason});
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableExport, ::testing::ValuesIn(DamagedModelCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// The check reads IFC4 exports; one in another schema would pass every element unread.
TEST_F(DamagedExport, AnExportInAnotherSchemaIsRefusedNamingItsSchema)
{
    ExportText(GridmarkTest::ReadTextFile(std::string(GRIDMARK_FIXTURES_DIR) + "/ifc/other_schema.ifc"));
    RunValidatorMenu();

    ExpectStoppedRun(ReadAlert);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() +
                                                      ": it is written in the schema IFC2X3; the check reads IFC4 exports"});
}

// A PredefinedType or a USERDEFINED element's ObjectType of another kind than the attribute's is damage,
// not a reason to pass the element over.
TEST_F(DamagedExport, ATypeAttributeOfTheWrongKindEndsTheRunNamingTheElement)
{
    struct Case {
        std::string to;
        std::string reason;
    };
    const std::string from = "'Beam bare',$,$,$,$,$,.BEAM.";
    for (const Case& c : {Case{"'Beam bare',$,$,$,$,$,5", "the attribute PredefinedType of the instance #14 (IfcBeam) in it "
                                                          "holds an integer where a literal of IfcBeamTypeEnum belongs (line 22)"},
                          Case{"'Beam bare',$,7,$,$,$,.USERDEFINED.", "the attribute ObjectType of the instance #14 (IfcBeam) "
                                                                      "in it holds an integer where a text belongs (line 22)"}}) {
        SCOPED_TRACE(c.to);
        const std::size_t reportStart = host.SessionReport().size();
        TQ::Driver::ClearAlerts();
        ExportText(Replaced(offices, from, c.to));
        RunValidatorMenu();

        ExpectStoppedRun(ReadAlert);
        EXPECT_EQ(ReportTexts(reportStart),
                  std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() + ": " + c.reason});
    }
}

// Parentheses in texts and comments are no nesting: texts and comments holding 100,000 opening
// parentheses still read.
TEST_F(DamagedExport, ParenthesesInTextsAndCommentsDoNotStopTheRun)
{
    const std::string deepText = std::string(100000, '(');
    ExportText(WithInstances(Replaced(offices, "'Wall complete',$", "'Wall complete','" + deepText + "'"),
                             "/* " + deepText + " */"));
    RunValidatorMenu();

    EXPECT_TRUE(AlertTexts().empty()) << AlertTexts()[0];
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{});
    EXPECT_EQ(GridmarkTest::ReadTextFile(ResultCsv()), BeamRow + DoorRow + RatingRow + BareWallRow);
    EXPECT_FALSE(std::filesystem::exists(ExportedFile()));
}

// What the reader lets through but IfcOpenShell still reports (a GlobalId written twice, once with an
// escape, which the reader compares as written) ends the run instead of being passed over.
TEST_F(DamagedExport, InstancesTheLibraryCannotReadEndTheRunWithTheFirstNamed)
{
    ExportText(Replaced(offices, "'1Oq3bH7Nz0XvK6m9cTeW03'", "'1Oq3bH7Nz0XvK6m9cTeW0\\X\\31'"));
    RunValidatorMenu();

    ExpectStoppedRun(ReadAlert);
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() +
                                                      ": IfcOpenShell could not read 1 instance of it in full: the GlobalId "
                                                      "1Oq3bH7Nz0XvK6m9cTeW01 is given to two instances"});
}

// A row is found by the GlobalId its record holds, written byte for byte; a NUL, which a record cannot
// hold, ends the run before anything is written, in any form.
TEST_F(DamagedExport, AGlobalIdHoldingANulEndsTheRunNamingTheElement)
{
    const struct {
        std::string globalId;
        std::string why;
    } cases[] = {
        {"'1Oq3bH7Nz0XvK6m9cTeW03\\X\\00x'", "a text in it holds an escape of the NUL character"},
        {"'1Oq3bH7Nz0XvK6m9cTeW03\\X2\\0000\\X0\\x'", "a text in it holds an escape of the NUL character"},
        {std::string("'1Oq3bH7Nz0XvK6m9cTeW03") + '\0' + "x'", "it holds a NUL byte"},
    };
    for (const auto& nul : cases) {
        SCOPED_TRACE(nul.globalId);
        const std::size_t reportStart = host.SessionReport().size();
        TQ::Driver::ClearAlerts();
        ExportText(Replaced(offices, "'1Oq3bH7Nz0XvK6m9cTeW02'", nul.globalId));
        RunValidatorMenu();

        ExpectStoppedRun(ReadAlert);
        EXPECT_EQ(ReportTexts(reportStart),
                  std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() + ": " + nul.why +
                                           ", in the attribute GlobalId of the instance #11 (IfcWall) (line 19)"});
    }
}

// Allocations made while the new result file is being written: those of the check.
struct PendingResultWindow {
    std::string pendingPath;
    std::size_t seen = 0;
    std::size_t failAt = 0;  // 0: count only
};

bool FailInsidePendingWindow(std::size_t, void* context) noexcept
{
    auto& window = *static_cast<PendingResultWindow*>(context);
    if (::access(window.pendingPath.c_str(), F_OK) != 0) return false;
    return ++window.seen == window.failAt;
}

TEST_F(DamagedExport, AFailedAllocationInTheCheckEndsTheRunWithItsAlert)
{
    PendingResultWindow window;
    window.pendingPath = ResultCsv().string() + ".tmp";
    ExportText(offices);
    BV::MemoryManager::SetAllocationFault(FailInsidePendingWindow, &window);
    RunValidatorMenu();
    BV::MemoryManager::SetAllocationFault(nullptr, nullptr);
    const std::size_t allocations = window.seen;
    // The first is the file's own buffer; the check makes the others (a few of them only in the first run).
    ASSERT_GT(allocations, 8u);
    ASSERT_TRUE(AlertTexts().empty());
    GridmarkTest::WriteTextFile(ResultCsv(), OldResult);

    for (const std::size_t failAt : {std::size_t{2}, allocations / 4, allocations / 2}) {
        SCOPED_TRACE(failAt);
        const std::size_t reportStart = host.SessionReport().size();
        window.seen = 0;
        window.failAt = failAt;
        BV::MemoryManager::SetAllocationFault(FailInsidePendingWindow, &window);
        RunValidatorMenu();
        BV::MemoryManager::SetAllocationFault(nullptr, nullptr);

        EXPECT_EQ(AlertTexts(), std::vector<std::string>{CheckAlert});
        EXPECT_EQ(ReportTexts(reportStart),
                  std::vector<std::string>{"Can't check the Ifc file " + ExportedFile().string() + ": out of memory"});
        EXPECT_EQ(GridmarkTest::ReadTextFile(ResultCsv()), OldResult);
        EXPECT_TRUE(std::filesystem::exists(ExportedFile()));
        EXPECT_FALSE(std::filesystem::exists(window.pendingPath));
        TQ::Driver::ClearAlerts();
    }
}

// The host whose selection clearing is followed by a failed allocation: the next one the module makes. In
// a named command the module's first allocation fails; an exception the command lets out is noted.
class FailingAllocationHost : public HostSim::ModelHost {
public:
    FailingAllocationHost() : ModelHost(HostSim::LoadHostModel(OfficesModel, OfficesDescription)) {}
    bool failNext = false;
    bool failInCommand = false;
    bool commandLetOut = false;

protected:
    HostErrorCode ClearSelection() override
    {
        const HostErrorCode answer = ModelHost::ClearSelection();
        if (failNext) BV::MemoryManager::FailAllocation(1);
        return answer;
    }
    HostErrorCode RunNamedCommand(const BV::UniString& name, NamedCommandProc command, void* context) override
    {
        if (!failInCommand) return ModelHost::RunNamedCommand(name, command, context);
        ModelHost::RunNamedCommand(name, nullptr, nullptr);
        HostErrorCode answer = NoError;
        BV::MemoryManager::FailAllocation(1);
        try {
            answer = command(context);
        } catch (...) {
            commandLetOut = true;
        }
        BV::MemoryManager::FailAllocation(0);
        return answer;
    }
};

// Runs the validator over the offices model into its result palette.
TQ::Panel* RunIntoPalette(FailingAllocationHost& host, const GridmarkTest::TempFolder& folder)
{
    FW::SetDriveRoot((folder / "drive").string());
    host.SetDataFolder((folder / "data").string());
    TQ::Driver::ClearAlerts();
    if (!host.Start(GRIDMARK_MODULE_PATH)) {
        ADD_FAILURE() << host.LoadError();
        return nullptr;
    }
    const std::filesystem::path workbook = FW::ToNativePath(Edition1Path);
    std::filesystem::create_directories(workbook.parent_path());
    WriteOfficesWorkbook(workbook);
    TQ::Driver::SetModalScript([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        driver.Click(dialog, CheckButton);
    });
    EXPECT_EQ(host.DeliverMenuCommand(32510, 1), 0);
    TQ::Driver::ClearModalScript();
    return TQ::Driver::FindPanel(ResultPalette);
}

TEST(PaletteCallback, AFailedAllocationIsContainedWithTheActionsAlertAndTheCause)
{
    GridmarkTest::TempFolder folder;
    FailingAllocationHost host;
    TQ::Panel* palette = RunIntoPalette(host, folder);
    ASSERT_NE(palette, nullptr);
    const std::size_t selectionsBefore = host.Selection().size();

    host.failNext = true;
    EXPECT_TRUE(TQ::Driver().DoubleClickListRow(*palette, ResultList, 1));
    host.failNext = false;
    BV::MemoryManager::FailAllocation(0);

    std::vector<HostSim::ReportLine> report = host.SessionReport();
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report[0].text, "Gridmark Validator: double-clicking a result row could not be completed. Please try again.");
    EXPECT_TRUE(report[0].withAlert);
    EXPECT_EQ(report[1].text, "Gridmark Validator: double-clicking a result row stopped: out of memory");
    EXPECT_FALSE(report[1].withAlert);
    EXPECT_EQ(host.Selection().size(), selectionsBefore);
    // The palette goes on: the same row double-clicked again selects its element.
    EXPECT_TRUE(TQ::Driver().DoubleClickListRow(*palette, ResultList, 1));
    EXPECT_EQ(host.SessionReport().size(), 2u);
    EXPECT_EQ(host.Selection().size(), 1u);
    host.Finish();
}

// The host runs "Create Issue" as a named command: what fails inside it stops before it reaches the host,
// which gets the general error code; the palette then reports that code as for any refused command.
TEST(PaletteCallback, AFailedAllocationInsideTheNamedCommandNeverReachesTheHost)
{
    GridmarkTest::TempFolder folder;
    FailingAllocationHost host;
    TQ::Panel* palette = RunIntoPalette(host, folder);
    ASSERT_NE(palette, nullptr);
    const std::string csvBefore = GridmarkTest::ReadTextFile(OfficesResultCsv(folder / "data"));
    ASSERT_TRUE(TQ::Driver().SelectListRows(*palette, ResultList, {1}));

    host.failInCommand = true;
    EXPECT_TRUE(TQ::Driver().Click(*palette, CreateIssueButton));
    host.failInCommand = false;

    EXPECT_FALSE(host.commandLetOut);
    std::vector<std::string> report;
    for (const HostSim::ReportLine& line : host.SessionReport()) report.push_back(line.text);
    EXPECT_EQ(report, (std::vector<std::string>{"Gridmark Validator: Create Issue could not be completed. Please try again.",
                                                "Gridmark Validator: Create Issue stopped: out of memory",
                                                "Create issue: -2130313214"}));
    EXPECT_TRUE(host.Issues().empty());
    EXPECT_EQ(GridmarkTest::ReadTextFile(OfficesResultCsv(folder / "data")), csvBefore);
    host.Finish();
}

}  // namespace
}  // namespace CliTests

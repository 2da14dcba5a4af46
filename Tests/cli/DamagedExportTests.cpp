// Runs through the real module whose exported IFC file is damaged: an element that cannot be read, a file
// nested too deep for the parser, a file cut short, instances the IFC library cannot read. A run that
// cannot check every element ends with its alert and says why in the session report; the previous result
// CSV stays as it was and the exported file stays for a look.
#include "cli/CliFixtures.hpp"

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

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("the offices model holds no " + from);
    return text.replace(at, from.size(), to);
}

// The offices model with an instance inserted before the beam.
std::string WithInstances(const std::string& ifc, const std::string& instances)
{
    return Replaced(ifc, "#14=IFCBEAM(", instances + "\n#14=IFCBEAM(");
}

std::string Nested(std::size_t levels, const std::string& inner)
{
    return std::string(levels, '(') + inner + std::string(levels, ')');
}

class DamagedExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        FW::SetDriveRoot((folder / "drive").string());
        host.SetDataFolder((folder / "data").string());
        TQ::Driver::ClearAlerts();
        ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
        const std::filesystem::path workbook = FW::ToNativePath(Edition1Path);
        std::filesystem::create_directories(workbook.parent_path());
        WriteOfficesWorkbook(workbook);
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

// The bare wall has findings, so its Name is read for its row; a number there cannot be read as a text.
TEST_F(DamagedExport, AnElementWhoseNameCannotBeReadEndsTheRunNamingTheElement)
{
    ExportText(Replaced(offices, "'Wall bare'", "12"));
    RunValidatorMenu();

    ExpectStoppedRun(CheckAlert);
    const std::vector<std::string> report = ReportTexts();
    ASSERT_EQ(report.size(), 1u);
    const std::string prefix = "Can't check #12 IfcWall 1Oq3bH7Nz0XvK6m9cTeW03 in the Ifc file " + ExportedFile().string() + ": ";
    EXPECT_EQ(report[0].rfind(prefix, 0), 0u) << report[0];
    EXPECT_GT(report[0].size(), prefix.size()) << "the library's message is missing";
}

// A property whose name cannot be read no longer counts as absent: the element's row would be a guess.
TEST_F(DamagedExport, APropertyWhoseNameCannotBeReadEndsTheRun)
{
    ExportText(Replaced(offices, "#21=IFCPROPERTYSINGLEVALUE('FireRating'", "#21=IFCPROPERTYSINGLEVALUE(7"));
    RunValidatorMenu();

    ExpectStoppedRun(CheckAlert);
    const std::vector<std::string> report = ReportTexts();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].rfind("Can't check #10 IfcWall 1Oq3bH7Nz0XvK6m9cTeW01 in the Ifc file ", 0), 0u) << report[0];
}

struct UnreadableCase {
    const char* label;
    std::function<std::string(const std::string&)> make;  // the exported text from the offices model's
    std::string reason;
};

class UnreadableExport : public DamagedExport, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableExport, IsRefusedBeforeTheCheckWithTheReason)
{
    ExportText(GetParam().make(offices));
    RunValidatorMenu();

    ExpectStoppedRun(ReadAlert);
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Can't read the Ifc file " + ExportedFile().string() + ": " + GetParam().reason});
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableExport,
    ::testing::Values(
        // 100,000 levels overflow the parser's stack.
        UnreadableCase{"NestedDeep",
                       [](const std::string& ifc) {
                           return WithInstances(ifc, "#40=IFCCARTESIANPOINTLIST3D(" + Nested(100000, "0.") + ",$);");
                       },
                       "it is nested deeper than 64 levels of parentheses (line 22)"},
        UnreadableCase{"NestedOneLevelTooDeep",
                       [](const std::string& ifc) {
                           return WithInstances(ifc, "#40=IFCCARTESIANPOINTLIST3D(" + Nested(64, "0.") + ",$);");
                       },
                       "it is nested deeper than 64 levels of parentheses (line 22)"},
        // The IFC library's parser fails on this with a crash.
        UnreadableCase{"InstanceWithoutNumber", [](const std::string& ifc) { return Replaced(ifc, "#14=IFCBEAM(", "#=IFCBEAM("); },
                       "a \"#\" in it is not followed by an instance number (line 22)"},
        UnreadableCase{"InstanceWithoutAttributes",
                       [](const std::string& ifc) { return WithInstances(ifc, "#40=IFCCARTESIANPOINT;"); },
                       "an instance in it has no attributes (line 22)"},
        UnreadableCase{"InstanceWithAnEmptyList", [](const std::string& ifc) { return WithInstances(ifc, "#40=IFCWALL();"); },
                       "an instance in it has no attributes (line 22)"},
        UnreadableCase{"BinaryValueNotEnded", [](const std::string& ifc) { return WithInstances(ifc, "#40=IFCPIXELTEXTURE(\");"); },
                       "a binary value in it holds more than hexadecimal digits or does not end (line 22)"},
        UnreadableCase{"ControlCharacterOutsideTexts",
                       [](const std::string& ifc) { return Replaced(ifc, "2100.,900.", "2100.\x05,900."); },
                       "it holds a control character or a non-ASCII byte outside its texts (line 21)"},
        UnreadableCase{"EnumerationNotEnded",
                       [](const std::string& ifc) { return Replaced(ifc, ",.BEAM.);", ",.BEAM);"); },
                       "an enumeration value in it is empty, holds other bytes than letters, digits and \"_\" or does not "
                       "end (line 22)"},
        UnreadableCase{"WordAloneInAList", [](const std::string& ifc) { return WithInstances(ifc, "#40=IFCDOOR(C);"); },
                       "a word in it stands where a value belongs (line 22)"},
        UnreadableCase{"TwoEqualsSigns",
                       [](const std::string& ifc) { return WithInstances(ifc, "#40=IFCCARTESIANPOINTLIST=IFCLABEL('a');"); },
                       "a statement in it is not of the form #N=TYPE(...); (line 22)"},
        UnreadableCase{"EmptyValue", [](const std::string& ifc) { return WithInstances(ifc, "#40=IFCPROJECT(,,:1/);"); },
                       "a list in it holds an empty value or a byte that begins none (line 22)"},
        UnreadableCase{"CutInHalf", [](const std::string& ifc) { return ifc.substr(0, ifc.size() / 2); },
                       "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        UnreadableCase{"CutInsideAText",
                       [](const std::string& ifc) { return ifc.substr(0, ifc.find("'Wall bare'") + 5); },
                       "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        UnreadableCase{"WithoutItsEnd", [](const std::string& ifc) { return Replaced(ifc, "END-ISO-10303-21;", ""); },
                       "it ends without END-ISO-10303-21;, so it was cut short"},
        // An ENDSEC inside a text or a comment closes nothing.
        UnreadableCase{"EndOnlyInTexts",
                       [](const std::string& ifc) {
                           return Replaced(Replaced(ifc, "ENDSEC;\nEND-ISO-10303-21;", "/* ENDSEC; */"), "'Wall bare'",
                                           "'ENDSEC;END-ISO-10303-21;'");
                       },
                       "it ends inside its DATA section (no ENDSEC;), so it was cut short"}),
    [](const auto& info) { return std::string(info.param.label); });

// Parentheses in texts and comments are no nesting: 64 levels of lists still read, and so do texts and
// comments holding 100,000 opening parentheses.
TEST_F(DamagedExport, ParenthesesInTextsAndCommentsAndDeepButAllowedListsDoNotStopTheRun)
{
    const std::string deepText = std::string(100000, '(');
    ExportText(WithInstances(Replaced(offices, "'Wall complete',$", "'Wall complete','" + deepText + "'"),
                             "/* " + deepText + " */\n#40=IFCCARTESIANPOINTLIST3D(" + Nested(63, "0.") + ");"));
    RunValidatorMenu();

    EXPECT_TRUE(AlertTexts().empty()) << AlertTexts()[0];
    // The library may say that the deep list is not of the class's type; that is no reason to stop.
    for (const std::string& line : ReportTexts()) EXPECT_EQ(line.rfind("The Ifc file ", 0), 0u) << line.substr(0, 300);
    EXPECT_EQ(GridmarkTest::ReadTextFile(ResultCsv()), BeamRow + DoorRow + RatingRow + BareWallRow);
    EXPECT_FALSE(std::filesystem::exists(ExportedFile()));
}

// The library drops an instance of an unknown class and keeps one with the wrong number of attributes;
// neither is a product, so every element is still checked, and the report says what was not read.
TEST_F(DamagedExport, InstancesTheLibraryCannotReadAreCountedAndTheFirstNamed)
{
    const std::string model = WithInstances(offices, "#40=IFCNOSUCHCLASS('x');\n"
                                                     "#41=IFCPROPERTYSINGLEVALUE('Short',$);\n"
                                                     "#42=IFCPROPERTYSINGLEVALUE('Long',$,$,$,$,$);\n"
                                                     "#43=IFCPROPERTYSINGLEVALUE('Shorter');");
    ExportText(model);
    RunValidatorMenu();

    EXPECT_TRUE(AlertTexts().empty()) << AlertTexts()[0];
    EXPECT_EQ(GridmarkTest::ReadTextFile(ResultCsv()), BeamRow + DoorRow + RatingRow + BareWallRow);
    const std::size_t offset = model.find("#40=");
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"The Ifc file " + ExportedFile().string() +
                                       " holds 4 instances IfcOpenShell could not read in full; the check went on without "
                                       "what it could not read. The first: Entity with name 'IFCNOSUCHCLASS' not found in "
                                       "schema 'IFC4' at offset " +
                                       std::to_string(offset + 4) +
                                       "; Expected 4 attribute values, found 2 for instance #41; Expected 4 attribute "
                                       "values, found 6 for instance #42"});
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

// A whole validation run against the model host: what lands in the work folder, what the host is asked,
// and the one alert of each failure, after which the previous result file is still there unchanged.
#include "ModelHostSession.hpp"

#include "support/WorkbookBuilder.hpp"
#include "validation/ValidationRun.hpp"

#include "host/HostOperations.hpp"

#include "BM/MemoryHandle.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using GridmarkTest::MappingRow;
using GridmarkTest::ModelHostSession;
using GridmarkTest::ReadTextFile;
using GridmarkTest::WriteTextFile;

// The view every run is sent to; the view-command test expects the host to have received exactly
// this text.
const std::string ViewGuid = "5A1E0C3D-7B21-4C55-9E10-0000000000A1";
// A stale row laid down before each test: every failure case expects it back byte for byte, and a
// successful run must replace the whole file.
const std::string OldResult = "old,Old wall,IfcWall,Pset_A:p1,,0,0\n";

// The expected result lists only FireRating failures, so with the default ARC discipline the STR
// row and its LoadBearing property never reach the CSV.
const std::vector<MappingRow> ArcRequirements{
    {"ARC", "IfcWall", "SOLIDWALL", "Pset_WallCommon", "FireRating"},
    {"STR", "IfcWall", "SOLIDWALL", "Pset_WallCommon", "LoadBearing"},
    {"ARC", "IfcDoor", "DOOR", "Pset_DoorCommon", "FireRating"},
};

class ValidationRun : public ::testing::Test {
protected:
    // The workbook, the work folder and the stale result all exist before HandOver, so each run
    // starts from a work folder that already holds a previous result.
    ValidationRun()
    {
        GridmarkTest::WriteIndustryMappingWorkbook(workbook, ArcRequirements);
        std::filesystem::create_directories(workFolder);
        WriteTextFile(resultFile, OldResult);
        session.HandOver();
    }
    ~ValidationRun() override
    {
        // Each translator fetched in Run owns a memory handle; killing them here frees them after
        // every test, also when an ASSERT ended the test body early.
        for (API_IFCTranslatorIdentifier& translator : translators) BMKillHandle(&translator.innerReference);
    }

    // Runs as the menu handler does: a copy of the chosen translator with its handle duplicated.
    std::string Run(std::size_t translatorIndex, const std::string& workbookPath, const std::string& discipline = "ARC")
    {
        // Translators are asked of the host at most once per fixture; a second Run in the same
        // test reuses the array.
        if (translators.IsEmpty()) Gridmark::HostGetIFCExportTranslators(translators);
        API_IFCTranslatorIdentifier chosen;
        // The chosen copy gets a duplicated handle of its own, so what the run does with it is
        // apart from the fixture's handle that the destructor kills.
        BMHandleToHandle(translators[translatorIndex].innerReference, &chosen.innerReference);
        chosen.name = translators[translatorIndex].name;
        // Only the GUID of the view is filled in; every other field stays zeroed.
        API_NavigatorItem view{};
        view.guid = GuidToAPIGuid(BV::Guid(std::string_view(ViewGuid)));
        Gridmark::ValidationRun run;
        // The run's answer is turned into a std::string; the failure tests expect an empty one,
        // the success tests the result file's path.
        return run.RunValidation(view, chosen, BV::UniString(workbookPath), BV::UniString(discipline)).ToCStr();
    }

    // The fixed name the export is written to inside the work folder.
    bool ExportedFileLeft() const { return std::filesystem::exists(workFolder / "Gridmark.ifc"); }
    // The listing is sorted so that comparisons do not depend on the order in which the directory
    // is iterated.
    std::vector<std::string> WorkFolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(workFolder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are initialised in declaration order: workbook and workFolder read session, and
    // resultFile reads workFolder, so moving session or workFolder below their users would read
    // them before construction.
    ModelHostSession session{HostSim::LoadHostModel(GridmarkTest::CheckedHouse)};
    std::filesystem::path workbook = session.data / "Industry Mapping.xlsx";
    // The model folder name is passed to the session as it stands; resultFile is built from this
    // folder.
    std::filesystem::path workFolder = session.WorkFolder("0Prj00000000000000000A");
    std::filesystem::path resultFile = workFolder / "GridmarkValidatorResult.csv";
    BV::Array<API_IFCTranslatorIdentifier> translators;
};

// An ASSERT here returns only from this helper, so the calling test's later expectations still run
// after a wrong alert count.
void ExpectOneRunAlert(const std::string& message)
{
    ASSERT_EQ(TQ::Driver::Alerts().size(), 1u);
    const TQ::AlertRecord& alert = TQ::Driver::Alerts()[0];
    EXPECT_EQ(alert.type, 3);
    EXPECT_EQ(alert.texts[0], message);
    // Every text slot after the message must be empty; the index is streamed so a failure names
    // the slot.
    for (std::size_t i = 1; i < alert.texts.size(); ++i) EXPECT_EQ(alert.texts[i], "") << i;
}

}  // namespace

TEST_F(ValidationRun, WritesTheFailingElementsAndReturnsTheResultPath)
{
    const std::string result = Run(0, workbook.string());

    // A successful run answers with the full path of the result file it wrote.
    EXPECT_EQ(result, resultFile.string());
    // Rows in the IFC library's instance order (it lists products class by class); the stale row is gone.
    EXPECT_EQ(ReadTextFile(resultFile),
              "1Dor00000000000000000A,Door A,IfcDoor,Pset_DoorCommon:FireRating,,0,0\n"
              "1Wal00000000000000000B,Wall B,IfcWall,Pset_WallCommon:FireRating,,0,0\n"
              "1Wal00000000000000000C,\"Wall C, east\",IfcWall,,Pset_WallCommon:FireRating,0,0\n");
    // The exported model is gone; nothing else is left beside the result.
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{"GridmarkValidatorResult.csv"});
    // Success raises no alert and writes nothing to the host's session report.
    EXPECT_TRUE(TQ::Driver::Alerts().empty());
    EXPECT_TRUE(session.host.SessionReport().empty());
}

TEST_F(ValidationRun, GoesToTheViewAndExportsThroughTheChosenTranslator)
{
    // Index 1 picks the second translator, whose name the export and the relation request below
    // both carry.
    Run(1, workbook.string());

    EXPECT_EQ(session.host.ViewCommands(), std::vector<std::string>{ViewGuid});
    ASSERT_EQ(session.host.Exports().size(), 1u);
    EXPECT_EQ(session.host.Exports()[0].fileType, 35);
    EXPECT_EQ(session.host.Exports()[0].targetPath, (workFolder / "Gridmark.ifc").string());
    EXPECT_EQ(session.host.Exports()[0].translatorName, "General Translator");
    EXPECT_EQ(session.host.RelationRequests(), std::vector<std::string>{"General Translator"});
    // The global ResultFilePath is still empty after a run through the chosen translator.
    EXPECT_TRUE(Gridmark::ResultFilePath.IsEmpty());
}

TEST_F(ValidationRun, GoesOnWhenTheHostRefusesTheView)
{
    // A view command refused with code 7 does not stop the run: the export still happens once and
    // the result path is returned.
    session.host.FailOperation(HostSim::HostOperation::ViewCommand, 7);
    EXPECT_EQ(Run(0, workbook.string()), resultFile.string());
    EXPECT_EQ(session.host.Exports().size(), 1u);
}

struct EmptyResultCase {
    const char* what;
    std::vector<MappingRow> requirements;
    // The file the host hands out as translator 1's export.
    std::string exportedFile;  // the second translator's file
};

// Makes gtest print a case by its `what` text alone.
void PrintTo(const EmptyResultCase& c, std::ostream* os) { *os << c.what; }

class RunWithoutRows : public ValidationRun, public ::testing::WithParamInterface<EmptyResultCase> {};

TEST_P(RunWithoutRows, EmptiesTheResultFileAndSucceeds)
{
    // Rewrites the fixture's workbook with the case's rows; with no rows nothing can fail the
    // check.
    GridmarkTest::WriteIndustryMappingWorkbook(workbook, GetParam().requirements);
    session.host.SetTranslatorFile(1, GetParam().exportedFile);

    EXPECT_EQ(Run(1, workbook.string()), resultFile.string());
    // Even with nothing to report the stale row is gone: the result file is rewritten empty, not
    // left as it was.
    EXPECT_EQ(ReadTextFile(resultFile), "");
    // The exported model is deleted after a successful run, whatever its content.
    EXPECT_FALSE(ExportedFileLeft());
    EXPECT_TRUE(TQ::Driver::Alerts().empty());
}

// Test names come from `what`, so each must already be a valid gtest name, hence the underscores.
INSTANTIATE_TEST_SUITE_P(ValidationRun, RunWithoutRows,
                         ::testing::Values(EmptyResultCase{"a_workbook_of_its_header_only", {}, GridmarkTest::CheckedHouse}),
                         [](const auto& info) { return std::string(info.param.what); });

struct SaveErrorCase {
    const char* what;
    std::function<void(ModelHostSession&)> arrange;
    std::string alert;
};

void PrintTo(const SaveErrorCase& c, std::ostream* os) { *os << c.what; }

class SaveError : public ValidationRun, public ::testing::WithParamInterface<SaveErrorCase> {};

TEST_P(SaveError, ShowsTheHostsCodeAsASignedNumber)
{
    // Each case makes the export step fail, so the run stops before any check and the old result
    // and work folder stay as they were.
    GetParam().arrange(session);
    EXPECT_EQ(Run(0, workbook.string()), "");
    ExpectOneRunAlert(GetParam().alert);
    EXPECT_EQ(ReadTextFile(resultFile), OldResult);
    EXPECT_FALSE(ExportedFileLeft());
}

INSTANTIATE_TEST_SUITE_P(
    ValidationRun, SaveError,
    ::testing::Values(
        SaveErrorCase{"a_positive_code",
                      [](ModelHostSession& s) { s.host.FailOperation(HostSim::HostOperation::ExportModelToFile, 42); },
                      "Error while saving IFC file APIDo_SaveID (IFC): 42"},
        SaveErrorCase{"the_code_of_a_missing_host_function",
                      [](ModelHostSession& s) { s.host.FailOperation(HostSim::HostOperation::ExportModelToFile, ErrorHostFunctionMissing); },
                      "Error while saving IFC file APIDo_SaveID (IFC): -2130312313"},
        SaveErrorCase{"an_empty_slot",
                      [](ModelHostSession& s) {
                          // The slot is emptied after the fixture has already handed over, so the
                          // session hands over once more; the alert shows the same number as the
                          // missing-function case.
                          s.host.EmptySlot(HostSim::HostOperation::ExportModelToFile);
                          s.HandOver();
                      },
                      "Error while saving IFC file APIDo_SaveID (IFC): -2130312313"},
        SaveErrorCase{"a_translator_file_the_host_cannot_copy",
                      [](ModelHostSession& s) { s.host.SetTranslatorFile(0, (s.data / "missing.ifc").string()); },
                      "Error while saving IFC file APIDo_SaveID (IFC): " + std::to_string(HostSim::ModelHost::ExportFailed)}),
    [](const auto& info) { return std::string(info.param.what); });

struct KeptFilesCase {
    const char* what;
    // The returned string is the workbook path handed to the run; an empty one stands for no
    // workbook chosen.
    std::function<std::string(ModelHostSession&, const std::filesystem::path& workbook)> arrange;  // the workbook path
    std::string alert;
};

void PrintTo(const KeptFilesCase& c, std::ostream* os) { *os << c.what; }

class FailureAfterExport : public ValidationRun, public ::testing::WithParamInterface<KeptFilesCase> {};

TEST_P(FailureAfterExport, KeepsTheExportedFileAndThePreviousResult)
{
    // Each case fails only after the export succeeded, so Gridmark.ifc must stay beside the
    // untouched previous result.
    const std::string workbookPath = GetParam().arrange(session, workbook);
    EXPECT_EQ(Run(0, workbookPath), "");
    ExpectOneRunAlert(GetParam().alert);
    EXPECT_TRUE(ExportedFileLeft());
    EXPECT_EQ(ReadTextFile(resultFile), OldResult);
    // The listing holds exactly the export and the old result, with no temporary file left behind.
    EXPECT_EQ(WorkFolderEntries(), (std::vector<std::string>{"Gridmark.ifc", "GridmarkValidatorResult.csv"}));
}

INSTANTIATE_TEST_SUITE_P(
    ValidationRun, FailureAfterExport,
    ::testing::Values(
        KeptFilesCase{"no_workbook_chosen", [](ModelHostSession&, const std::filesystem::path&) { return std::string(); },
                      "Failed to read IFC+SG Industry mapping excel file. Please try again"},
        KeptFilesCase{"a_workbook_that_is_not_one",
                      [](ModelHostSession&, const std::filesystem::path& workbook) {
                          // The workbook keeps its name and extension but holds plain text.
                          WriteTextFile(workbook, "not a workbook");
                          return workbook.string();
                      },
                      "Failed to read IFC+SG Industry mapping excel file. Please try again"},
        KeptFilesCase{"an_export_that_is_not_ifc",
                      [](ModelHostSession& s, const std::filesystem::path& workbook) {
                          // A file with the .ifc name but plain text content, served as translator
                          // 0's export.
                          WriteTextFile(s.data / "garbage.ifc", "this is not an IFC file\n");
                          s.host.SetTranslatorFile(0, (s.data / "garbage.ifc").string());
                          return workbook.string();
                      },
                      "Can't read the Ifc file! Please try again."},
        // The check reads IFC4; an export in another schema would pass every element unread.
        KeptFilesCase{"an_ifc2x3_export",
                      [](ModelHostSession& s, const std::filesystem::path& workbook) {
                          // The run rejects the other-schema export with the same alert as an
                          // unreadable file.
                          s.host.SetTranslatorFile(0, GridmarkTest::OtherSchema);
                          return workbook.string();
                      },
                      "Can't read the Ifc file! Please try again."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ValidationRun, AResultFileThatCannotBeWrittenIsReportedAndNotPassedOff)
{
    // A directory now stands at the result's name, with an entry inside, so writing the result
    // must fail.
    std::filesystem::remove(resultFile);
    std::filesystem::create_directories(resultFile / "in the way");

    EXPECT_EQ(Run(0, workbook.string()), "");
    // The alert names the full result path.
    ExpectOneRunAlert("Can't write the result file " + resultFile.string() + "! Please try again.");
    // The failed write leaves the blocking directory and its content in place.
    EXPECT_TRUE(std::filesystem::is_directory(resultFile / "in the way"));
    EXPECT_TRUE(ExportedFileLeft());
    // The blocking directory still appears under the result's name next to the kept export.
    EXPECT_EQ(WorkFolderEntries(), (std::vector<std::string>{"Gridmark.ifc", "GridmarkValidatorResult.csv"}));
}

TEST_F(ValidationRun, ALinkAtThePendingResultsNameLeavesItsTargetUntouched)
{
    // A file outside the work folder that must keep its content.
    const std::filesystem::path victim = session.data / "victim.txt";
    WriteTextFile(victim, "not the add-on's\n");
    // The link sits at the result name plus ".tmp", the name the run's pending result would take.
    std::filesystem::create_symlink(victim, workFolder / "GridmarkValidatorResult.csv.tmp");
    // Owner read and write only, so the check below can tell whether the new result took over
    // these bits.
    std::filesystem::permissions(resultFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    EXPECT_EQ(Run(0, workbook.string()), resultFile.string());

    EXPECT_EQ(ReadTextFile(victim), "not the add-on's\n");
    EXPECT_FALSE(std::filesystem::is_symlink(resultFile));
    // 23 characters are the 22-character element id plus its comma, enough to show the first
    // failing row was written into the real file.
    EXPECT_EQ(ReadTextFile(resultFile).substr(0, 23), "1Dor00000000000000000A,");
    // The new result keeps the permission bits of the one it replaces.
    EXPECT_EQ(std::filesystem::status(resultFile).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The ".tmp" link no longer appears in the listing; only the result file remains.
    EXPECT_EQ(WorkFolderEntries(), std::vector<std::string>{"GridmarkValidatorResult.csv"});
    EXPECT_TRUE(TQ::Driver::Alerts().empty());
}

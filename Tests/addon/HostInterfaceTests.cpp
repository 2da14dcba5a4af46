// The add-on's host interface layer over the host simulator's function table: the tokens each operation
// passes, the answers of empty slots, and session-report lines whose data is never read as a format.
#include "core/Host.hpp"
#include "host/HostFunctionTable.hpp"
#include "host/HostNamedCommand.hpp"
#include "host/HostOperations.hpp"
#include "host/HostSessionReport.hpp"

#include "FW/Location.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using HostSim::Host;
using HostSim::HostOperation;

// Fixture that wires the add-on side to a fresh simulated host before each test and clears the
// three globals afterwards, so no later test can reach a destroyed host through a stale function
// table or stale tokens.
class HostInterface : public ::testing::Test {
protected:
    // SetUp hands the table over once, so every test can call Gridmark functions at once; tests
    // that change a slot afterwards must call HandOver again to rebuild the table from the changed
    // slots.
    void SetUp() override { HandOver(); }
    void TearDown() override
    {
        // Each global is reset to null because the host it points into is a member that dies with
        // the fixture.
        Gridmark::SetHostFunctionTable(nullptr);
        Gridmark::RegistrationToken = nullptr;
        Gridmark::AddOnToken = nullptr;
    }
    // HandOver builds the table from the host's current slots and copies both tokens; the tokens
    // set here are the ones the host later finds in each recorded call.
    void HandOver()
    {
        Gridmark::SetHostFunctionTable(host.BuildFunctionTable());
        Gridmark::RegistrationToken = host.RegistrationTokenValue();
        Gridmark::AddOnToken = host.AddOnTokenValue();
    }

    // The host records every call, report line, export and fault, and the tests read these records
    // back to check what the add-on passed.
    Host host;
};

// Every operation once, with what an empty slot must answer.
struct OperationCase {
    // The operation the host must record for this call; it is matched against the last recorded
    // call.
    HostOperation operation;
    std::function<std::string()> call;  // the answer as text
    // What the call must answer when its slot is empty: the missing-function code for most
    // operations, but "false" for QueryEnvironment, the null GUID for GetAddOnGuid, "0" for
    // WriteSessionReport and "done" for PaletteCreatedCall, which returns nothing.
    std::string emptySlotAnswer;
};

// Turns an error code into decimal text, so codes, booleans, GUIDs and fixed words can all be
// compared as strings.
std::string Code(HostErrorCode code) { return std::to_string(code); }

// Builds one case per listed operation, each calling its Gridmark wrapper with the plainest
// arguments; the tests that use these cases look only at the recorded token, the operation and the
// empty-slot answer, not at the output values.
std::vector<OperationCase> OperationCases()
{
    const std::string missing = Code(ErrorHostFunctionMissing);
    // Static, so the capture-less GetNavigatorChildItems lambda can use it and it outlives the
    // vector returned here.
    static API_NavigatorItem item{};
    return {
        {HostOperation::InstallMenuHandler, [] { return Code(Gridmark::HostInstallMenuHandler(32510, nullptr)); }, missing},
        {HostOperation::QueryEnvironment, [] { return std::string(Gridmark::HostQueryEnvironment(1) ? "true" : "false"); }, "false"},
        {HostOperation::GetAddOnGuid, [] { return APIGuidToGuid(Gridmark::HostGetAddOnGuid()).ToString(); },
         BV::NULLGuid.ToString()},
        {HostOperation::WriteSessionReport, [] { return Code(Gridmark::HostWriteSessionReport("%d", true, 1)); }, "0"},
        {HostOperation::RunNamedCommand,
         [] {
             // A callable that only answers 0; NamedCommandRunsTheCallableBeforeReturning checks
             // separately that such a callable is run.
             auto command = [] { return 0; };
             return Code(Gridmark::HostRunNamedCommand(BV::UniString("Create Issue"), command));
         },
         missing},
        {HostOperation::GetElementList,
         [] {
             BV::Array<API_Guid> elements;
             return Code(Gridmark::HostGetElementList(API_ElemType{}, elements, 0, nullptr));
         },
         missing},
        {HostOperation::GetIFCExportTranslators,
         [] {
             BV::Array<API_IFCTranslatorIdentifier> translators;
             return Code(Gridmark::HostGetIFCExportTranslators(translators));
         },
         missing},
        {HostOperation::GetTranslatorRelations,
         [] {
             TranslatorRelations relations;
             return Code(Gridmark::HostGetTranslatorRelations(API_IFCTranslatorIdentifier{}, relations));
         },
         missing},
        {HostOperation::PaletteCreatedCall, [] { Gridmark::HostPaletteCreatedCall(true); return std::string("done"); }, "done"},
        {HostOperation::CreateIssue,
         [] {
             IssueRecord issue;
             return Code(Gridmark::HostCreateIssue(issue));
         },
         missing},
        {HostOperation::AttachElementsToIssue,
         [] { return Code(Gridmark::HostAttachElementsToIssue(IssueRecord{}, BV::Array<API_Guid>{}, 1, 0)); }, missing},
        {HostOperation::AddIssueComment, [] { return Code(Gridmark::HostAddIssueComment(API_Guid{}, IssueCommentRecord{})); },
         missing},
        {HostOperation::GetNavigatorSet,
         [] {
             NavigatorSetRecord set{};
             return Code(Gridmark::HostGetNavigatorSet(set));
         },
         missing},
        {HostOperation::GetNavigatorChildItems,
         [] {
             BV::Array<API_NavigatorItem> children;
             return Code(Gridmark::HostGetNavigatorChildItems(item, children));
         },
         missing},
        {HostOperation::ExportModelToFile, [] { return Code(Gridmark::HostExportModelToFile(FileSaveRecord{}, IFCSaveParameters{})); },
         missing},
        {HostOperation::GetSpecialFolder,
         [] {
             // Folder id 4 is also the id CommandCodesReachTheirOperations maps to a path.
             FW::Location location;
             return Code(Gridmark::HostGetSpecialFolder(4, location));
         },
         missing},
        {HostOperation::ViewCommand, [] { return Code(Gridmark::HostViewCommand("00000000-0000-0000-0000-000000000000")); }, missing},
        {HostOperation::DoubleClickCommand, [] { return Code(Gridmark::HostDoubleClickCommand()); }, missing},
        {HostOperation::ClearSelection, [] { return Code(Gridmark::HostClearSelection()); }, missing},
        {HostOperation::SelectElements, [] { return Code(Gridmark::HostSelectElements(BV::Array<API_Neig>{}, true)); }, missing},
    };
}

// GetAddOnGuid is the one operation checked for two tokens, the registration token first and the
// add-on token second; every other case must pass the add-on token as its single token.
TEST_F(HostInterface, EveryOperationPassesTheAddOnTokenFirst)
{
    for (const OperationCase& c : OperationCases()) {
        // Names the operation, so a failure inside the loop tells which case broke.
        SCOPED_TRACE(std::string(HostSim::HostOperationName(c.operation)));
        c.call();
        // ASSERT stops the test before back() would be called on an empty list.
        ASSERT_FALSE(host.Calls().empty());
        // Only the newest call is checked, so each case must record its own operation last.
        const HostSim::OperationCall& call = host.Calls().back();
        EXPECT_EQ(call.operation, c.operation);
        if (c.operation == HostOperation::GetAddOnGuid) {
            EXPECT_EQ(call.token, host.RegistrationTokenValue());
            EXPECT_EQ(call.secondToken, host.AddOnTokenValue());
        } else {
            EXPECT_EQ(call.token, host.AddOnTokenValue());
        }
    }
}

// Registration is left out of OperationCases because its recorded token must be null; the size of
// 1 also shows that SetUp itself makes no host call.
TEST_F(HostInterface, MenuRegistrationPassesNoToken)
{
    EXPECT_EQ(Gridmark::HostRegisterMenu(MenuRegistrationRecord{}), 0);
    ASSERT_EQ(host.Calls().size(), 1u);
    EXPECT_EQ(host.Calls()[0].operation, HostOperation::RegisterMenu);
    EXPECT_EQ(host.Calls()[0].token, nullptr);
}

// Empties each operation's slot in turn and rebuilds the table; the answer must be the case's
// empty-slot answer and the call count must stay unchanged, which shows the wrapper answered
// without calling the host.
TEST_F(HostInterface, AnEmptySlotAnswersWithoutReachingTheHost)
{
    for (const OperationCase& c : OperationCases()) {
        SCOPED_TRACE(std::string(HostSim::HostOperationName(c.operation)));
        host.ClearFailures();
        host.EmptySlot(c.operation);
        HandOver();
        // Taken after HandOver, so only the wrapper call itself could add to the count.
        const std::size_t callsBefore = host.Calls().size();
        EXPECT_EQ(c.call(), c.emptySlotAnswer);
        EXPECT_EQ(host.Calls().size(), callsBefore);
    }
    // Also no report line or palette notice was stored, since both of those operations answered
    // without reaching the host.
    EXPECT_TRUE(host.SessionReport().empty());
    EXPECT_TRUE(host.PaletteCreatedCalls().empty());
}

// The registration wrapper's empty slot is checked here against a literal code, and no call is
// recorded.
TEST_F(HostInterface, AnEmptyRegistrationSlotAnswersTheMissingFunctionCode)
{
    host.EmptySlot(HostOperation::RegisterMenu);
    HandOver();
    // The expected code is written as a literal rather than through Code(), because this wrapper's
    // answer is compared as a HostErrorCode.
    EXPECT_EQ(Gridmark::HostRegisterMenu(MenuRegistrationRecord{}), static_cast<HostErrorCode>(0x81060387));
    EXPECT_TRUE(host.Calls().empty());
}

TEST_F(HostInterface, AnInjectedFailureIsTheOperationsAnswer)
{
    // The injected code is tied to ExportModelToFile alone: the export answers -1234, while
    // ViewCommand still answers 0.
    host.FailOperation(HostOperation::ExportModelToFile, -1234);
    EXPECT_EQ(Gridmark::HostExportModelToFile(FileSaveRecord{}, IFCSaveParameters{}), -1234);
    EXPECT_EQ(Gridmark::HostViewCommand("text"), 0);  // same slot, another command
    // The failing export recorded nothing in the host's export list.
    EXPECT_TRUE(host.Exports().empty());
}

// Each argument holds format characters, yet the stored line must contain them verbatim; e.g. "%
// d" with 5 gives "code " plus " 5", two blanks, while with -5 the minus sign takes the blank's
// place.
TEST_F(HostInterface, SessionReportInsertsDataLiterally)
{
    struct Case {
        const char* label;
        std::function<void()> write;
        std::string line;
        // The boolean second argument of HostWriteSessionReport, stored by the host beside the
        // text.
        bool withAlert;
    };
    const Case cases[] = {
        {"a GlobalId holding conversions",
         [] {
             Gridmark::HostWriteSessionReport("Creating Issue for element (IFC ID = %s) failed with error code %d", false,
                                              BV::UniString("3vB2Y%s9x%d$Q1%%n"), -5);
         },
         "Creating Issue for element (IFC ID = 3vB2Y%s9x%d$Q1%%n) failed with error code -5", false},
        {"a comment text with a percent sign, as the only value",
         [] { Gridmark::HostWriteSessionReport("%s", true, BV::UniString("Missing Properties:\n    Pset_100%:\n")); },
         "Missing Properties:\n    Pset_100%:\n", true},
        {"the missing-function code as a signed number",
         [] { Gridmark::HostWriteSessionReport("Create issue: %d", true, ErrorHostFunctionMissing); },
         "Create issue: -2130312313", true},
        {"a blank before a code that is not negative",
         [] { Gridmark::HostWriteSessionReport("failed with error code % d", false, 5); }, "failed with error code  5", false},
        {"a blank that a negative code replaces",
         [] { Gridmark::HostWriteSessionReport("failed with error code % d", false, -5); }, "failed with error code -5", false},
    };
    // Only the newest line is checked, so each write must add exactly one line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.write();
        ASSERT_FALSE(host.SessionReport().empty());
        EXPECT_EQ(host.SessionReport().back().text, c.line);
        EXPECT_EQ(host.SessionReport().back().withAlert, c.withAlert);
    }
    // None of the pairs of format and argument above counts as a mismatch.
    EXPECT_TRUE(host.Faults().empty());
}

// "%d" gets a string and "%s" gets nothing, so the host writes the two placeholders and records
// one fault for each: 2 in all.
TEST_F(HostInterface, SessionReportValuesThatDoNotFitTheFormatAreTheCallersFault)
{
    Gridmark::HostWriteSessionReport("%d and %s", false, BV::UniString("text"));
    EXPECT_EQ(host.SessionReport().back().text, "<wrong kind> and <missing>");
    EXPECT_EQ(host.Faults().size(), 2u);
}

// One run and the recorded name show the callable ran inside HostRunNamedCommand, before it
// returned.
TEST_F(HostInterface, NamedCommandRunsTheCallableBeforeReturning)
{
    int runs = 0;
    auto command = [&runs] { ++runs; return 0; };
    EXPECT_EQ(Gridmark::HostRunNamedCommand(BV::UniString("Create Issue"), command), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host.NamedCommands(), std::vector<std::string>{"Create Issue"});
}

// Seeds folder 4 in the host's model, then checks that the folder query, the export and the view
// and double-click commands each arrive with their arguments intact.
TEST_F(HostInterface, CommandCodesReachTheirOperations)
{
    host.Model().specialFolders[4] = "/data/plandrel";
    FW::Location folder;
    EXPECT_EQ(Gridmark::HostGetSpecialFolder(4, folder), 0);
    EXPECT_EQ(folder.ToDisplayText(), "/data/plandrel");

    FW::Location target(BV::UniString("/data/plandrel/Gridmark.ifc"));
    FileSaveRecord save;
    save.fileType = FileTypeIFC;
    // Points at a local, so target must outlive the export call.
    save.targetLocation = &target;
    IFCSaveParameters parameters;
    parameters.translator.name = BV::UniString("IFC+SG Translator");
    EXPECT_EQ(Gridmark::HostExportModelToFile(save, parameters), 0);
    ASSERT_EQ(host.Exports().size(), 1u);
    // The host stores the file type as a plain number; 35 is what FileTypeIFC arrives as.
    EXPECT_EQ(host.Exports()[0].fileType, 35);
    EXPECT_EQ(host.Exports()[0].targetPath, "/data/plandrel/Gridmark.ifc");
    EXPECT_EQ(host.Exports()[0].translatorName, "IFC+SG Translator");

    // The GUID text passes through unchanged and is recorded as one view command.
    EXPECT_EQ(Gridmark::HostViewCommand("6F9619FF-8B86-D011-B42D-00C04FC964FF"), 0);
    EXPECT_EQ(host.ViewCommands(), std::vector<std::string>{"6F9619FF-8B86-D011-B42D-00C04FC964FF"});
    EXPECT_EQ(Gridmark::HostDoubleClickCommand(), 0);
    EXPECT_EQ(host.DoubleClickCommands(), 1u);
}

// Children are stored under the root GUID's string form; the child query finds them only if the
// GUID from the set query converts back to that same key.
TEST_F(HostInterface, NavigatorQueriesReturnTheRootAndItsChildrenInTheHostsOrder)
{
    const BV::Guid root("11111111-2222-3333-4444-555555555555");
    host.Model().viewMapRoot = GuidToAPIGuid(root);
    API_NavigatorItem first{};
    first.itemType = API_StoryNavItem;
    API_NavigatorItem second{};
    second.itemType = API_FolderNavItem;
    host.Model().navigatorChildren[root.ToString()] = {first, second};

    NavigatorSetRecord set{};
    set.mapId = 2;
    ASSERT_EQ(Gridmark::HostGetNavigatorSet(set), 0);
    EXPECT_EQ(APIGuidToGuid(set.rootGuid), root);

    API_NavigatorItem rootItem{};
    // Uses the GUID the set query returned, not root, so the whole round trip through API_Guid is
    // tested.
    rootItem.guid = set.rootGuid;
    BV::Array<API_NavigatorItem> children;
    ASSERT_EQ(Gridmark::HostGetNavigatorChildItems(rootItem, children), 0);
    ASSERT_EQ(children.GetSize(), 2u);
    EXPECT_EQ(children[0].itemType, API_StoryNavItem);
    EXPECT_EQ(children[1].itemType, API_FolderNavItem);
}

// The host hands out one handle per translator; each is copied through BMHandleToHandle and must
// match the original's size, then both are freed by the test, as the add-on is expected to do.
TEST_F(HostInterface, TranslatorsComeWithHandlesTheAddOnFrees)
{
    host.Model().translatorNames = {"General IFC2x3", "IFC+SG Translator"};
    BV::Array<API_IFCTranslatorIdentifier> translators;
    ASSERT_EQ(Gridmark::HostGetIFCExportTranslators(translators), 0);
    ASSERT_EQ(translators.GetSize(), 2u);
    EXPECT_EQ(translators[1].name, "IFC+SG Translator");
    // A reference is needed because BMKillHandle writes null back into the array element, which
    // the EXPECT below checks.
    for (auto& translator : translators) {
        GSHandle copy = nullptr;
        EXPECT_EQ(BMHandleToHandle(translator.innerReference, &copy), 0);
        EXPECT_EQ(BMGetHandleSize(copy), BMGetHandleSize(translator.innerReference));
        BMKillHandle(&copy);
        BMKillHandle(&translator.innerReference);
        EXPECT_EQ(translator.innerReference, nullptr);
    }
}

}  // namespace

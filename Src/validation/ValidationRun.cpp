#include "validation/ValidationRun.hpp"

#include "validation/ElementCheck.hpp"
#include "validation/FileReplacement.hpp"
#include "validation/ReadRequirementTable.hpp"
#include "validation/RequirementTable.hpp"
#include "validation/ResultFilePath.hpp"
#include "validation/WorkFolder.hpp"

#include "host/FailureCause.hpp"
#include "host/HostOperations.hpp"
#include "host/HostSessionReport.hpp"

#include "BM/MemoryHandle.hpp"
#include "BV/Guid.hpp"
#include "FW/Folder.hpp"
#include "SDK/FileSaveRecord.hpp"
#include "SDK/IFCSaveParameters.hpp"
#include "TQ/Alert.hpp"

#include "ExchangeStructure/ExchangeStructureReader.hpp"
#include "IfcParseLog/ParseInFull.hpp"

#include <ifcparse/IfcFile.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace Gridmark {

namespace {

constexpr std::int32_t SaveFirstValue = 0;
constexpr std::int32_t SaveSecondValue = 2;
constexpr short RunAlertType = 3;
// The new result CSV is written beside the old one under this suffix and moved into place when complete.
constexpr char PendingResultSuffix[] = ".tmp";

void ShowRunAlert(const BV::UniString& message)
{
    TQAlert(RunAlertType, message, BV::UniString(), BV::UniString(), BV::UniString(), BV::UniString(), BV::UniString());
}

BV::UniString SaveErrorMessage(HostErrorCode code)
{
    char text[96];
    std::snprintf(text, sizeof text, "Error while saving IFC file APIDo_SaveID (IFC): %d", static_cast<int>(code));
    return BV::UniString(text);
}

// Frees a translator handle when the run ends, whichever way it ends.
struct HandleRelease {
    GSHandle& handle;
    ~HandleRelease() { BMKillHandle(&handle); }
};

// The alert alone cannot say what is wrong with the workbook; the session report keeps the reason.
void ReportUnreadableWorkbook(const BV::UniString& workbookPath, const std::string& whyNot)
{
    HostWriteSessionReport("Can't read the Industry Mapping workbook \"%s\": %s.", false, workbookPath, whyNot);
}

const char* const UnreadableIfcAlert = "Can't read the Ifc file! Please try again.";

// The schema the element check is written for; an export in another one would pass every element unread.
constexpr char CheckedSchema[] = "IFC4";

// The mandatory attributes the element check reads: unset, the library cannot answer them.
constexpr ExchangeStructure::ReadAttribute CheckedAttributes[] = {
    {"IfcRoot", "GlobalId"},
    {"IfcObject", "PredefinedType"},
    {"IfcRelDefinesByProperties", "RelatedObjects"},
    {"IfcRelDefinesByProperties", "RelatingPropertyDefinition"},
    {"IfcPropertySet", "HasProperties"},
    {"IfcProperty", "Name"},
};

// The parsed file, or null after the reason was written to the session report.
std::unique_ptr<IfcParse::IfcFile> OpenIfcFile(const std::string& path)
{
    // IfcOpenShell's parser trusts its input, so it sees only a file the reader found whole and as its
    // schema declares it: the very bytes the reader read, the file being opened once.
    ExchangeStructure::FileBytes bytes;
    const ExchangeStructure::Reading reading = ExchangeStructure::ReadFile(path, bytes, CheckedAttributes);
    if (reading.outcome != ExchangeStructure::Reading::Outcome::Read) {
        HostWriteSessionReport("Can't read the Ifc file %s: %s", false, path, ExchangeStructure::Describe(reading));
        return nullptr;
    }
    if (reading.schema != CheckedSchema) {
        HostWriteSessionReport("Can't read the Ifc file %s: it is written in the schema %s; the check reads IFC4 exports",
                               false, path, reading.schema);
        return nullptr;
    }
    IfcParseLog::ParsedInFull parsed;
    try {
        parsed = IfcParseLog::ParseInFull(std::move(bytes));
    } catch (...) {
        HostWriteSessionReport("Can't read the Ifc file %s: %s", false, path, FailureCause(std::current_exception()));
        return nullptr;
    }
    // An instance the library could not read in full would leave its element, or what the element is
    // checked by, unread.
    if (parsed.file == nullptr) HostWriteSessionReport("Can't read the Ifc file %s: %s", false, path, parsed.problem);
    return std::move(parsed.file);
}

// Writes why the check stopped: the element and the library's message, or the cause alone.
void ReportStoppedCheck(const std::exception_ptr& failure, const std::string& ifcPath)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ElementCheckError& error) {
        HostWriteSessionReport("Can't check %s in the Ifc file %s: %s", false, error.Element(), ifcPath, error.what());
    } catch (...) {
        HostWriteSessionReport("Can't check the Ifc file %s: %s", false, ifcPath, FailureCause(failure));
    }
}

}  // namespace

FW::Location ValidationRun::GetSpecialFolder(std::int32_t folder) const { return GetSpecialFolderLocation(folder); }

BV::UniString ValidationRun::RunValidation(const API_NavigatorItem& view, API_IFCTranslatorIdentifier translator,
                                           BV::UniString workbookPath, BV::UniString discipline)
{
    const HandleRelease translatorRelease{translator.innerReference};

    char viewGuidText[BV::Guid::TextLength + 1];
    APIGuidToGuid(view.guid).ConvertToString(viewGuidText);
    HostViewCommand(viewGuidText);

    IFCSaveParameters saveParameters;
    saveParameters.saveMode = SaveFirstValue;
    BMHandleToHandle(translator.innerReference, &saveParameters.translator.innerReference);
    const HandleRelease saveTranslatorRelease{saveParameters.translator.innerReference};
    saveParameters.translator.name = translator.name;
    saveParameters.elementFilter = SaveSecondValue;
    saveParameters.elementList = nullptr;
    FileSaveRecord saveRecord;
    saveRecord.fileType = FileTypeIFC;

    const FW::Folder workFolder = LocateWorkFolder(translator);
    FW::Location ifcLocation = workFolder.GetLocation() + FW::Name(ExportedModelFileName);
    const FW::Location resultLocation = workFolder.GetLocation() + FW::Name(ResultFileName);

    saveRecord.targetLocation = &ifcLocation;
    if (const HostErrorCode code = HostExportModelToFile(saveRecord, saveParameters); code != NoError) {
        ShowRunAlert(SaveErrorMessage(code));
        return BV::UniString();
    }

    RequirementTable table;
    std::string whyNot;
    bool workbookRead = false;
    try {
        workbookRead = ReadRequirementTable(workbookPath, discipline, table, &whyNot);
    } catch (...) {
        // Whatever the reader lets through fails the step like damage, with its cause.
        whyNot = FailureCause(std::current_exception());
    }
    if (!workbookRead) {
        ReportUnreadableWorkbook(workbookPath, whyNot);
        ShowRunAlert("Failed to read IFC+SG Industry mapping excel file. Please try again");
        return BV::UniString();
    }

    const std::string ifcPath = ifcLocation.ToNativePath();
    std::unique_ptr<IfcParse::IfcFile> ifcFile = OpenIfcFile(ifcPath);
    if (ifcFile == nullptr) {
        ShowRunAlert(UnreadableIfcAlert);
        return BV::UniString();
    }
    // The new result replaces the previous one only once the check has completed and every row is written.
    // An element that cannot be checked ends the run: without its row it would pass as meeting its requirement.
    std::exception_ptr checkFailure;
    const std::string resultPath = resultLocation.ToNativePath();
    const ReplaceOutcome outcome = ReplaceFileThrough(resultPath, resultPath + PendingResultSuffix, [&](std::ostream& result) {
        try {
            CheckModelElements(*ifcFile, table, result);
        } catch (...) {
            checkFailure = std::current_exception();
            return false;
        }
        return true;
    });
    table.Clear();
    ifcFile.reset();
    if (checkFailure != nullptr) {
        ReportStoppedCheck(checkFailure, ifcPath);
        ShowRunAlert("Can't check the Ifc file! Please try again.");
        return BV::UniString();
    }
    if (outcome != ReplaceOutcome::Replaced) {
        ShowRunAlert(BV::UniString("Can't write the result file ") + resultLocation.ToDisplayText() + "! Please try again.");
        return BV::UniString();
    }

    std::remove(ifcPath.c_str());
    return resultLocation.ToDisplayText();
}

}  // namespace Gridmark

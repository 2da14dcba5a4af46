#include "validation/ValidationRun.hpp"

#include "validation/ElementCheck.hpp"
#include "validation/FileReplacement.hpp"
#include "validation/ReadRequirementTable.hpp"
#include "validation/RequirementTable.hpp"
#include "validation/ResultFilePath.hpp"
#include "validation/WorkFolder.hpp"

#include "host/HostOperations.hpp"
#include "host/HostSessionReport.hpp"

#include "BM/MemoryHandle.hpp"
#include "BV/Guid.hpp"
#include "FW/Folder.hpp"
#include "SDK/FileSaveRecord.hpp"
#include "SDK/IFCSaveParameters.hpp"
#include "TQ/Alert.hpp"

#include <ifcparse/IfcFile.h>

#include <cstdio>
#include <memory>
#include <string>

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

std::unique_ptr<IfcParse::IfcFile> OpenIfcFile(const std::string& path)
{
    try {
        auto file = std::make_unique<IfcParse::IfcFile>(path);
        if (file->good() == IfcParse::file_open_status::SUCCESS) return file;
    } catch (...) {
        // A file the IFC library refuses by an exception is as unreadable as one it reports.
    }
    return nullptr;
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
    if (std::string whyNot; !ReadRequirementTable(workbookPath, discipline, table, &whyNot)) {
        ReportUnreadableWorkbook(workbookPath, whyNot);
        ShowRunAlert("Failed to read IFC+SG Industry mapping excel file. Please try again");
        return BV::UniString();
    }

    const std::string ifcPath = ifcLocation.ToNativePath();
    std::unique_ptr<IfcParse::IfcFile> ifcFile = OpenIfcFile(ifcPath);
    if (ifcFile == nullptr) {
        ShowRunAlert("Can't read the Ifc file! Please try again.");
        return BV::UniString();
    }
    // The new result replaces the previous one only once the check has completed and every row is written.
    const std::string resultPath = resultLocation.ToNativePath();
    const ReplaceOutcome outcome = ReplaceFileThrough(resultPath, resultPath + PendingResultSuffix, [&](std::ostream& result) {
        CheckModelElements(*ifcFile, table, result);
        return true;
    });
    table.Clear();
    ifcFile.reset();
    if (outcome == ReplaceOutcome::Interrupted) {
        // Whatever the IFC library raised for a malformed instance stops here rather than in the host.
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

/*
 * Gives the host its entry points and runs the module's life through them. The loader's
 * constructor and destructor run attach and detach, which open and close the embedded resource
 * module and record the module path. The host then calls the entry points in order: first
 * SetImportedFuncAddrs to copy its function table, then environment check, registration and
 * initialization, and finally release. Every entry point answers early until that table is set.
 * The validator menu command runs the setup dialog, then a validation run, then the result
 * palette, sharing the choice globals and ResultFilePath with those parts.
 */
#include "AddOnMain.hpp"

#include "BM/MemoryHandle.hpp"
#include "BV/DebugOutput.hpp"
#include "KM/ModuleImageCache.hpp"
#include "KM/StringList.hpp"
#include "host/ExceptionBarrier.hpp"
#include "host/HostFunctionTable.hpp"
#include "host/HostOperations.hpp"
#include "result_palette/ShowResultPalette.hpp"
#include "setup_dialog/GridmarkValidatorDialog.hpp"
#include "validation/ValidationRun.hpp"

#include <cstring>
#include <string>
#include <utility>

// The module's resources, embedded at build time from Resources/.
extern const KM::EmbeddedResource GridmarkEmbeddedResources[];
extern const std::size_t GridmarkEmbeddedResourcesCount;

namespace Gridmark {

BV::ModuleHandle ModuleInstance = nullptr;
char16_t ModulePath[ModulePathLength] = {};
GSResModule AddOnResourceModule = InvalidResModule;

API_NavigatorItem SelectedView = {};
API_IFCTranslatorIdentifier SelectedTranslator;
BV::UniString WorkbookPath;
BV::UniString DisciplineText;

namespace {

// Defined after SelectedTranslator, so destroyed before it: frees the translator's handle at unload.
struct SelectedTranslatorRelease {
    // BMKillHandle gets the handle's address, so the translator's handle is freed at unload and
    // not before.
    ~SelectedTranslatorRelease() { BMKillHandle(&SelectedTranslator.innerReference); }
} selectedTranslatorRelease;

void Attach()
{
    // The message id this call returns is not kept.
    RegisterWindowMessageW(u"commdlg_FileNameOK");
    // The address of GetExportedFuncAddrs lies in this module, so the handle found is the add-on's
    // own, not the host's.
    ModuleInstance = BV::GetModuleHandleOf(reinterpret_cast<const void*>(&GetExportedFuncAddrs));
    // The buffer holds ModulePathLength (260) UTF-16 units; Detach prints this path.
    GetModuleFileNameW(ModuleInstance, ModulePath, static_cast<std::uint32_t>(ModulePathLength));
    // String lookups such as those in DescribeAddOn read from the resource module this answers.
    AddOnResourceModule = KMInitModuleImageCache(ModuleInstance, GridmarkEmbeddedResources, GridmarkEmbeddedResourcesCount);
}

void Detach()
{
    // The check and the reset keep a detach without a successful attach, or a second detach, from
    // closing the module twice.
    if (AddOnResourceModule != InvalidResModule) {
        KMRemoveModuleImageCache(AddOnResourceModule);
        KM::ResModuleClosed(AddOnResourceModule);
        AddOnResourceModule = InvalidResModule;
    }
    // ReleaseEntry nulls AddOnToken, so a token still set here means the host unloaded the module
    // without releasing it first.
    if (AddOnToken != nullptr) {
        DBPrintf("Abnormal add-on termination (\"%s\")", BV::UniString(ModulePath).ToCStr().c_str());
        DBPrintf("\n");
        AddOnToken = nullptr;
    }
}

// The platform's loader runs these around the module's life; the destructor runs before the module's
// globals are destroyed, as detach must.
__attribute__((constructor)) void LoadModule()
{
    // The body runs behind the barrier, so an exception thrown in attach never reaches the
    // platform's loader.
    RunContained("loading the add-on", [] { AddOnDllMain(ModuleEvent::ProcessAttach); });
}
__attribute__((destructor)) void UnloadModule()
{
    RunContained("unloading the add-on", [] { AddOnDllMain(ModuleEvent::ProcessDetach); });
}

// Only the string list id is set; every other field keeps the record's default.
MenuRegistrationRecord MenuRecord(short menuId)
{
    MenuRegistrationRecord record;
    record.menuStringListId = menuId;
    return record;
}

}  // namespace

// Answers true for every event; the thread events do nothing.
bool AddOnDllMain(ModuleEvent event)
{
    switch (event) {
        case ModuleEvent::ProcessAttach:
            Attach();
            break;
        case ModuleEvent::ProcessDetach:
            Detach();
            break;
        case ModuleEvent::ThreadAttach:
        case ModuleEvent::ThreadDetach:
            break;
    }
    return true;
}

HostErrorCode DescribeAddOn(AddOnEnvironmentRecord& environment)
{
    // The name and description are strings 1 and 2 of string list 32000 in the add-on's resource
    // module.
    KMGetIndString_ParamAdapter(&environment.name, 0, AddOnInfoStringList, 1, AddOnResourceModule, "Src/AddOnMain", 1019);
    KMGetIndString_ParamAdapter(&environment.description, 0, AddOnInfoStringList, 2, AddOnResourceModule, "Src/AddOnMain", 1020);
    environment.describedFlag = 1;
    // The bool becomes 1 or 0; an empty query slot gives 0.
    return static_cast<std::uint8_t>(HostQueryEnvironment(1));
}

HostErrorCode RegisterMenus()
{
    const HostErrorCode first = HostRegisterMenu(MenuRecord(ValidatorMenu));
    const HostErrorCode second = HostRegisterMenu(MenuRecord(ResultsMenu));
    // The bitwise OR is 0 only when both registrations answer 0; otherwise it is nonzero but may
    // match neither code.
    return first | second;
}

HostErrorCode InstallMenuHandlers()
{
    const HostErrorCode first = HostInstallMenuHandler(ValidatorMenu, MenuCommandHandler);
    const HostErrorCode second = HostInstallMenuHandler(ResultsMenu, MenuCommandHandler);
    return first | second;
}

namespace {

// Menu 32510, item 1: the setup dialog and, when it accepts, a validation run on copies of the choice
// globals with the result palette at its end. The dialog lives until the command ends.
void RunValidatorCommand()
{
    GridmarkValidatorDialog dialog;
    // A declined dialog ends the command without running anything or touching ResultFilePath.
    if (!dialog.Invoke()) return;
    BV::UniString discipline = DisciplineText;
    BV::UniString workbookPath = WorkbookPath;
    API_IFCTranslatorIdentifier translator;
    // The run gets its own duplicate of the handle, while SelectedTranslator keeps its handle
    // until unload.
    BMHandleToHandle(SelectedTranslator.innerReference, &translator.innerReference);
    translator.name = SelectedTranslator.name;
    const API_NavigatorItem view = SelectedView;
    ValidationRun run;
    // The palette is shown only when the run answers a non-empty path, which it reads from
    // ResultFilePath.
    ResultFilePath = run.RunValidation(view, std::move(translator), std::move(workbookPath), std::move(discipline));
    if (!ResultFilePath.IsEmpty()) ShowResultPalette();
    // The path is cleared after the palette call, so it does not outlive the command.
    ResultFilePath = BV::UniString();
}

}  // namespace

// The host gets 0 whatever became of the command; a failure has been shown to the user by then.
HostErrorCode MenuCommandHandler(const MenuCommandRecord* command)
{
    if (command->menuStringListId == ValidatorMenu && command->itemIndex == 1) {
        // If the palette throws, the clearing inside the command is skipped, so it is done here
        // instead.
        if (!RunContained("Gridmark Validator...", RunValidatorCommand)) ResultFilePath = BV::UniString();
    }
    if (command->menuStringListId == ResultsMenu && command->itemIndex == 1)
        RunContained("Gridmark Validation Results...", ShowResultPalette);
    return NoError;
}

HostErrorCode CheckEnvironmentEntry(AddOnEnvironmentRecord* environment)
{
    // Before the function table is set, this answers 0 without describing anything.
    if (FunctionTableSet == 0) return 0;
    HostErrorCode answer = 0;
    // An add-on that cannot describe itself answers as one that is not available.
    RunContained("describing the add-on", [&] { answer = DescribeAddOn(*environment); });
    return answer;
}

HostErrorCode RegistrationEntry(HostToken registrationToken)
{
    if (FunctionTableSet == 0) return ErrorFunctionTableNotSet;
    // The token is stored before registering, for later calls that pass it, such as
    // HostGetAddOnGuid.
    RegistrationToken = registrationToken;
    // ErrorGeneral remains the answer when RegisterMenus throws.
    HostErrorCode answer = ErrorGeneral;
    RunContained("registering the menus", [&] { answer = RegisterMenus(); });
    return answer;
}

HostErrorCode InitializationEntry(HostToken addOnToken)
{
    if (FunctionTableSet == 0) return ErrorFunctionTableNotSet;
    // AddOnToken must be set first, because HostInstallMenuHandler passes it to the host.
    AddOnToken = addOnToken;
    HostErrorCode answer = ErrorGeneral;
    RunContained("installing the menu handlers", [&] { answer = InstallMenuHandlers(); });
    return answer;
}

HostErrorCode ReleaseEntry()
{
    if (FunctionTableSet == 0) return ErrorFunctionTableNotSet;
    // Clearing the token marks an orderly release, so Detach prints no abnormal-termination lines.
    AddOnToken = nullptr;
    return NoError;
}

}  // namespace Gridmark

void GetExportedFuncAddrs(ExportedEntries* entries)
{
    // Zeroing first leaves every field not set below at 0 or null.
    std::memset(entries, 0, sizeof(ExportedEntries));
    entries->interfaceVersionCode = InterfaceVersionCode;
    entries->checkEnvironment = Gridmark::CheckEnvironmentEntry;
    entries->registerInterface = Gridmark::RegistrationEntry;
    entries->initialize = Gridmark::InitializationEntry;
    entries->freeData = Gridmark::ReleaseEntry;
    entries->hostReleaseCode = HostReleaseCode;
}

HostErrorCode SetImportedFuncAddrs(const HostFunction* table)
{
    // Always answers NoError; a null table still marks the table as set, with every slot empty.
    Gridmark::SetHostFunctionTable(table);
    return NoError;
}

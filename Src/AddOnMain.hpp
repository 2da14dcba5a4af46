/*
 * Declares the module's entry points, its menu and string list ids, and the globals that the setup
 * dialog, the validation run and unload share.
 */
#pragma once
// The module's frame: entry points, attach and detach, menu registration, the menu command handler and
// the module globals.

#include "BV/ModuleServices.hpp"
#include "BV/UniString.hpp"
#include "KM/ResourceModule.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"
#include "SDK/API_NavigatorItem.hpp"
#include "SDK/AddOnEnvironmentRecord.hpp"
#include "SDK/ExportedEntries.hpp"
#include "SDK/HostTypes.hpp"
#include "SDK/MenuCommandRecord.hpp"
#include "validation/ResultFilePath.hpp"  // ResultFilePath

#include <cstddef>
#include <cstdint>

extern "C" {
// With C linkage and default visibility, both functions are exported under their plain names for
// the host to find.
__attribute__((visibility("default"))) void GetExportedFuncAddrs(ExportedEntries* entries);
__attribute__((visibility("default"))) HostErrorCode SetImportedFuncAddrs(const HostFunction* table);
}

namespace Gridmark {

// Both menu ids are used twice: once to register the menu and once to match commands in
// MenuCommandHandler.
inline constexpr short AddOnInfoStringList = 32000;
inline constexpr short ValidatorMenu = 32510;
inline constexpr short ResultsMenu = 32520;

// Matches the buffer length given to GetModuleFileNameW at attach.
inline constexpr std::size_t ModulePathLength = 260;

extern BV::ModuleHandle ModuleInstance;
extern char16_t ModulePath[ModulePathLength];
extern GSResModule AddOnResourceModule;

// The setup dialog's choices, kept until the module is unloaded.
extern API_NavigatorItem SelectedView;
extern API_IFCTranslatorIdentifier SelectedTranslator;
extern BV::UniString WorkbookPath;
extern BV::UniString DisciplineText;

// Only ProcessAttach and ProcessDetach do any work in AddOnDllMain.
enum class ModuleEvent { ProcessAttach, ProcessDetach, ThreadAttach, ThreadDetach };
bool AddOnDllMain(ModuleEvent event);

// Before SetImportedFuncAddrs, the check answers 0 and the other three answer
// ErrorFunctionTableNotSet.
HostErrorCode CheckEnvironmentEntry(AddOnEnvironmentRecord* environment);
HostErrorCode RegistrationEntry(HostToken registrationToken);
HostErrorCode InitializationEntry(HostToken addOnToken);
HostErrorCode ReleaseEntry();

HostErrorCode DescribeAddOn(AddOnEnvironmentRecord& environment);
HostErrorCode RegisterMenus();
HostErrorCode InstallMenuHandlers();
HostErrorCode MenuCommandHandler(const MenuCommandRecord* command);

}  // namespace Gridmark

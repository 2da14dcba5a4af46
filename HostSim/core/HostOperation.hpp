#pragma once
// The host operations the simulator offers, their names and their table slots.

#include "SDK/HostFunctionTable.hpp"

#include <optional>
#include <string_view>

namespace HostSim {

enum class HostOperation {
    RegisterMenu,
    InstallMenuHandler,
    QueryEnvironment,
    GetAddOnGuid,
    WriteSessionReport,
    RunNamedCommand,
    GetElementList,
    GetIFCExportTranslators,
    GetTranslatorRelations,
    PaletteCreatedCall,
    CreateIssue,
    AttachElementsToIssue,
    AddIssueComment,
    GetNavigatorSet,         // "GNSE"
    GetNavigatorChildItems,  // "GNCI"
    ExportModelToFile,       // "SAVE"
    GetSpecialFolder,        // "GSPF"
    ViewCommand,             // "GOVW"
    DoubleClickCommand,      // "DOOM"
    ClearSelection,
    SelectElements,
};

inline constexpr HostOperation AllHostOperations[] = {
    HostOperation::RegisterMenu,         HostOperation::InstallMenuHandler,     HostOperation::QueryEnvironment,
    HostOperation::GetAddOnGuid,         HostOperation::WriteSessionReport,     HostOperation::RunNamedCommand,
    HostOperation::GetElementList,       HostOperation::GetIFCExportTranslators, HostOperation::GetTranslatorRelations,
    HostOperation::PaletteCreatedCall,   HostOperation::CreateIssue,            HostOperation::AttachElementsToIssue,
    HostOperation::AddIssueComment,      HostOperation::GetNavigatorSet,        HostOperation::GetNavigatorChildItems,
    HostOperation::ExportModelToFile,    HostOperation::GetSpecialFolder,       HostOperation::ViewCommand,
    HostOperation::DoubleClickCommand,   HostOperation::ClearSelection,         HostOperation::SelectElements,
};

// Command-code operations are named by their code ("SAVE"), the others by their operation name.
std::string_view HostOperationName(HostOperation operation);
std::optional<HostOperation> HostOperationFromName(std::string_view name);
// Operations reached through a command code share their slot.
HostSlot HostOperationSlot(HostOperation operation);

}  // namespace HostSim

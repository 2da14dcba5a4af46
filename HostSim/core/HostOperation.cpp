/*
 * Gives each host operation the name that tests and model descriptions use for it, and the
 * function-table slot it is served through. HostOperationFromName inverts HostOperationName by
 * scanning AllHostOperations, so a name resolves only if its operation is listed in that array.
 * The name map is one-to-one, but the slot map is not: the command-code operations share slots.
 */
#include "core/HostOperation.hpp"

namespace HostSim {

// The names returned here are the keys that a description's "failures" entries must match, because
// ModelHost's constructor resolves them through HostOperationFromName.
std::string_view HostOperationName(HostOperation operation)
{
    switch (operation) {
        case HostOperation::RegisterMenu: return "RegisterMenu";
        case HostOperation::InstallMenuHandler: return "InstallMenuHandler";
        case HostOperation::QueryEnvironment: return "QueryEnvironment";
        case HostOperation::GetAddOnGuid: return "GetAddOnGuid";
        case HostOperation::WriteSessionReport: return "WriteSessionReport";
        case HostOperation::RunNamedCommand: return "RunNamedCommand";
        case HostOperation::GetElementList: return "GetElementList";
        case HostOperation::GetIFCExportTranslators: return "GetIFCExportTranslators";
        case HostOperation::GetTranslatorRelations: return "GetTranslatorRelations";
        case HostOperation::PaletteCreatedCall: return "PaletteCreatedCall";
        case HostOperation::CreateIssue: return "CreateIssue";
        case HostOperation::AttachElementsToIssue: return "AttachElementsToIssue";
        case HostOperation::AddIssueComment: return "AddIssueComment";
        // From here, operations reached through a command code answer with that four-letter code
        // and not their enum name, so "ExportModelToFile" is not a valid name but "SAVE" is.
        case HostOperation::GetNavigatorSet: return "GNSE";
        case HostOperation::GetNavigatorChildItems: return "GNCI";
        case HostOperation::ExportModelToFile: return "SAVE";
        case HostOperation::GetSpecialFolder: return "GSPF";
        case HostOperation::ViewCommand: return "GOVW";
        case HostOperation::DoubleClickCommand: return "DOOM";
        case HostOperation::ClearSelection: return "ClearSelection";
        case HostOperation::SelectElements: return "SelectElements";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; the
    // empty name matches no listed operation.
    return "";
}

// A linear scan over the 21 listed operations where the first match wins, so names must stay
// distinct to round-trip; an unknown or empty name gives nullopt.
std::optional<HostOperation> HostOperationFromName(std::string_view name)
{
    for (const HostOperation operation : AllHostOperations)
        if (HostOperationName(operation) == name) return operation;
    return std::nullopt;
}

// Several operations map to one slot, so the slot alone does not identify the operation.
HostSlot HostOperationSlot(HostOperation operation)
{
    switch (operation) {
        case HostOperation::RegisterMenu: return HostSlot::RegisterMenu;
        case HostOperation::InstallMenuHandler: return HostSlot::InstallMenuHandler;
        case HostOperation::QueryEnvironment: return HostSlot::QueryEnvironment;
        case HostOperation::GetAddOnGuid: return HostSlot::GetAddOnGuid;
        case HostOperation::WriteSessionReport: return HostSlot::WriteSessionReport;
        case HostOperation::RunNamedCommand: return HostSlot::RunNamedCommand;
        case HostOperation::GetElementList: return HostSlot::GetElementList;
        case HostOperation::GetIFCExportTranslators: return HostSlot::GetIFCExportTranslators;
        case HostOperation::GetTranslatorRelations: return HostSlot::GetTranslatorRelations;
        case HostOperation::PaletteCreatedCall: return HostSlot::PaletteCreatedCall;
        case HostOperation::CreateIssue: return HostSlot::CreateIssue;
        case HostOperation::AttachElementsToIssue: return HostSlot::AttachElementsToIssue;
        case HostOperation::AddIssueComment: return HostSlot::AddIssueComment;
        // Both navigator codes come through NavigatorByCode, and the three command codes below
        // through CommandByCode.
        case HostOperation::GetNavigatorSet:
        case HostOperation::GetNavigatorChildItems: return HostSlot::NavigatorByCode;
        case HostOperation::GetSpecialFolder: return HostSlot::QueryByCode;
        case HostOperation::ExportModelToFile:
        case HostOperation::ViewCommand:
        case HostOperation::DoubleClickCommand: return HostSlot::CommandByCode;
        case HostOperation::ClearSelection: return HostSlot::ClearSelection;
        case HostOperation::SelectElements: return HostSlot::SelectElements;
    }
    // Reached only for a value outside the enumerators.
    return HostSlot::RegisterMenu;
}

}  // namespace HostSim

/*
 * Each wrapper looks up its typed slot in the copied host table and calls it with the tokens
 * stored at registration and initialization. An empty slot gets a fixed answer, so no wrapper
 * calls through a null pointer. Several operations share one slot and are told apart only by a
 * command code. Their extra parameters are untyped, and the ones a command does not use are passed
 * as null or 0.
 */
#include "host/HostOperations.hpp"

#include "host/HostFunctionTable.hpp"

namespace Gridmark {

HostErrorCode HostRegisterMenu(const MenuRegistrationRecord& record)
{
    const auto function = GetHostFunction<HostSlot::RegisterMenu>();
    // Menu registration passes only the record, with no token.
    return function != nullptr ? function(record) : ErrorHostFunctionMissing;
}

HostErrorCode HostInstallMenuHandler(std::int16_t menuId, MenuCommandHandlerProc handler)
{
    const auto function = GetHostFunction<HostSlot::InstallMenuHandler>();
    return function != nullptr ? function(AddOnToken, menuId, handler) : ErrorHostFunctionMissing;
}

bool HostQueryEnvironment(std::int32_t what)
{
    const auto function = GetHostFunction<HostSlot::QueryEnvironment>();
    // The && stops at an empty slot and answers false without calling.
    return function != nullptr && function(AddOnToken, what);
}

API_Guid HostGetAddOnGuid()
{
    const auto function = GetHostFunction<HostSlot::GetAddOnGuid>();
    // The registration token comes first, then the add-on token.
    return function != nullptr ? function(RegistrationToken, AddOnToken) : GuidToAPIGuid(BV::NULLGuid);
}

HostErrorCode HostGetElementList(const API_ElemType& type, BV::Array<API_Guid>& elements, std::int32_t filter,
                                 const API_Guid* parent)
{
    const auto function = GetHostFunction<HostSlot::GetElementList>();
    // The parent pointer goes to the host as given, null included.
    return function != nullptr ? function(AddOnToken, &type, &elements, filter, parent) : ErrorHostFunctionMissing;
}

HostErrorCode HostGetIFCExportTranslators(BV::Array<API_IFCTranslatorIdentifier>& translators)
{
    const auto function = GetHostFunction<HostSlot::GetIFCExportTranslators>();
    return function != nullptr ? function(AddOnToken, &translators) : ErrorHostFunctionMissing;
}

HostErrorCode HostGetTranslatorRelations(const API_IFCTranslatorIdentifier& translator, TranslatorRelations& relations)
{
    const auto function = GetHostFunction<HostSlot::GetTranslatorRelations>();
    return function != nullptr ? function(AddOnToken, &translator, &relations) : ErrorHostFunctionMissing;
}

void HostPaletteCreatedCall(bool value)
{
    const auto function = GetHostFunction<HostSlot::PaletteCreatedCall>();
    // The host's answer, if any, is not read.
    if (function != nullptr) function(AddOnToken, value);
}

HostErrorCode HostCreateIssue(IssueRecord& issue)
{
    const auto function = GetHostFunction<HostSlot::CreateIssue>();
    return function != nullptr ? function(AddOnToken, &issue) : ErrorHostFunctionMissing;
}

HostErrorCode HostAttachElementsToIssue(const IssueRecord& issue, const BV::Array<API_Guid>& elements, std::int32_t type,
                                        std::int32_t flags)
{
    const auto function = GetHostFunction<HostSlot::AttachElementsToIssue>();
    return function != nullptr ? function(AddOnToken, &issue, &elements, type, flags) : ErrorHostFunctionMissing;
}

HostErrorCode HostAddIssueComment(const API_Guid& issueId, const IssueCommentRecord& comment)
{
    const auto function = GetHostFunction<HostSlot::AddIssueComment>();
    return function != nullptr ? function(AddOnToken, &issueId, &comment) : ErrorHostFunctionMissing;
}

HostErrorCode HostGetNavigatorSet(NavigatorSetRecord& set)
{
    const auto function = GetHostFunction<HostSlot::NavigatorByCode>();
    // The navigator slot also serves HostGetNavigatorChildItems; the set record travels in the
    // first untyped parameter and the rest are null and 0.
    return function != nullptr ? function(AddOnToken, CommandGetNavigatorSet, &set, nullptr, 0, 0) : ErrorHostFunctionMissing;
}

HostErrorCode HostGetNavigatorChildItems(const API_NavigatorItem& parent, BV::Array<API_NavigatorItem>& children)
{
    const auto function = GetHostFunction<HostSlot::NavigatorByCode>();
    // The host reads the parent only; the interface passes untyped parameters.
    return function != nullptr
               ? function(AddOnToken, CommandGetNavigatorChildItems, const_cast<API_NavigatorItem*>(&parent), &children, 0, 0)
               : ErrorHostFunctionMissing;
}

HostErrorCode HostExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters)
{
    const auto function = GetHostFunction<HostSlot::CommandByCode>();
    // The save record and parameters go through the untyped command parameters; CommandSave
    // selects the export.
    return function != nullptr ? function(AddOnToken, CommandSave, const_cast<FileSaveRecord*>(&save),
                                          const_cast<IFCSaveParameters*>(&parameters), 0)
                               : ErrorHostFunctionMissing;
}

HostErrorCode HostGetSpecialFolder(std::int32_t folder, FW::Location& location)
{
    const auto function = GetHostFunction<HostSlot::QueryByCode>();
    // The folder code is passed by address and the host fills location.
    return function != nullptr ? function(AddOnToken, CommandGetSpecialFolder, &folder, &location) : ErrorHostFunctionMissing;
}

HostErrorCode HostViewCommand(const char* viewGuidText)
{
    const auto function = GetHostFunction<HostSlot::CommandByCode>();
    // The view GUID text is passed as the command's first untyped parameter.
    return function != nullptr ? function(AddOnToken, CommandGoToView, const_cast<char*>(viewGuidText), nullptr, 0)
                               : ErrorHostFunctionMissing;
}

HostErrorCode HostDoubleClickCommand()
{
    const auto function = GetHostFunction<HostSlot::CommandByCode>();
    // Both parameters are null and the count is 0.
    return function != nullptr ? function(AddOnToken, CommandDoubleClick, nullptr, nullptr, 0) : ErrorHostFunctionMissing;
}

HostErrorCode HostClearSelection()
{
    const auto function = GetHostFunction<HostSlot::ClearSelection>();
    return function != nullptr ? function(AddOnToken) : ErrorHostFunctionMissing;
}

HostErrorCode HostSelectElements(const BV::Array<API_Neig>& selection, bool add)
{
    const auto function = GetHostFunction<HostSlot::SelectElements>();
    // add is passed to the host with the selection.
    return function != nullptr ? function(AddOnToken, &selection, add) : ErrorHostFunctionMissing;
}

}  // namespace Gridmark

#pragma once
// The host operations the add-on calls, typed. Each passes the add-on token first (menu registration
// passes none; the add-on's own identifier passes the registration token, then the add-on token). A slot
// the host left empty answers ErrorHostFunctionMissing unless noted.

#include "BV/Array.hpp"
#include "BV/UniString.hpp"
#include "SDK/API_ElemType.hpp"
#include "SDK/API_Guid.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"
#include "SDK/API_NavigatorItem.hpp"
#include "SDK/API_Neig.hpp"
#include "SDK/FileSaveRecord.hpp"
#include "SDK/HostTypes.hpp"
#include "SDK/IFCSaveParameters.hpp"
#include "SDK/IssueCommentRecord.hpp"
#include "SDK/IssueRecord.hpp"
#include "SDK/MenuCommandRecord.hpp"
#include "SDK/MenuRegistrationRecord.hpp"
#include "SDK/NavigatorSetRecord.hpp"
#include "SDK/TranslatorRelations.hpp"

#include <cstdint>

namespace FW {
class Location;
}

namespace Gridmark {

HostErrorCode HostRegisterMenu(const MenuRegistrationRecord& record);
HostErrorCode HostInstallMenuHandler(std::int16_t menuId, MenuCommandHandlerProc handler);
// False for an empty slot.
bool HostQueryEnvironment(std::int32_t what);
// BV::NULLGuid for an empty slot.
API_Guid HostGetAddOnGuid();

HostErrorCode HostGetElementList(const API_ElemType& type, BV::Array<API_Guid>& elements, std::int32_t filter,
                                 const API_Guid* parent);
HostErrorCode HostGetIFCExportTranslators(BV::Array<API_IFCTranslatorIdentifier>& translators);
HostErrorCode HostGetTranslatorRelations(const API_IFCTranslatorIdentifier& translator, TranslatorRelations& relations);
// Does nothing for an empty slot.
void HostPaletteCreatedCall(bool value);

HostErrorCode HostCreateIssue(IssueRecord& issue);
HostErrorCode HostAttachElementsToIssue(const IssueRecord& issue, const BV::Array<API_Guid>& elements, std::int32_t type,
                                        std::int32_t flags);
HostErrorCode HostAddIssueComment(const API_Guid& issueId, const IssueCommentRecord& comment);

// "GNSE": the set record is filled in place.
HostErrorCode HostGetNavigatorSet(NavigatorSetRecord& set);
// "GNCI": the parent's children in the host's order.
HostErrorCode HostGetNavigatorChildItems(const API_NavigatorItem& parent, BV::Array<API_NavigatorItem>& children);
// "SAVE"
HostErrorCode HostExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters);
// "GSPF"
HostErrorCode HostGetSpecialFolder(std::int32_t folder, FW::Location& location);
// "GOVW": the view's GUID text.
HostErrorCode HostViewCommand(const char* viewGuidText);
// "DOOM"
HostErrorCode HostDoubleClickCommand();

HostErrorCode HostClearSelection();
HostErrorCode HostSelectElements(const BV::Array<API_Neig>& selection, bool add);

}  // namespace Gridmark

/*
 * Names the positions in the host's function table and, for each position, the exact function
 * pointer type stored there. HostSlotType is specialised only for the listed slots, so
 * HostSlotFunction names a type for those alone; any other slot value fails to compile. The
 * four-letter constants at the end are the code arguments that the by-code slots take.
 */
#pragma once
// The host function table (644 slots) that the host hands to an add-on: which slot holds which operation
// and each slot's function type. Known only to the host and to the add-on's host interface layer.

#include "BV/Array.hpp"
#include "BV/UniString.hpp"
#include "SDK/API_ElemType.hpp"
#include "SDK/API_Guid.hpp"
#include "SDK/API_IFCTranslatorIdentifier.hpp"
#include "SDK/API_Neig.hpp"
#include "SDK/HostReportValue.hpp"
#include "SDK/HostTypes.hpp"
#include "SDK/IssueCommentRecord.hpp"
#include "SDK/IssueRecord.hpp"
#include "SDK/MenuCommandRecord.hpp"
#include "SDK/MenuRegistrationRecord.hpp"
#include "SDK/TranslatorRelations.hpp"

#include <cstddef>
#include <cstdint>

using HostFunction = void (*)();

// Size of the table the host hands over; every HostSlot value lies below it, the highest being
// 589.
inline constexpr std::size_t HostFunctionCount = 644;

// Values are positions in the table, not flags; the gaps are slots not named here.
enum class HostSlot : std::size_t {
    RegisterMenu = 12,
    InstallMenuHandler = 57,
    QueryEnvironment = 88,
    GetAddOnGuid = 101,
    WriteSessionReport = 140,
    RunNamedCommand = 203,
    GetElementList = 261,
    GetIFCExportTranslators = 318,
    GetTranslatorRelations = 319,
    PaletteCreatedCall = 377,
    CreateIssue = 455,
    AttachElementsToIssue = 457,
    AddIssueComment = 460,
    NavigatorByCode = 502,  // "GNSE", "GNCI"
    QueryByCode = 540,      // "GSPF"
    CommandByCode = 541,    // "SAVE", "GOVW", "DOOM"
    ClearSelection = 588,
    SelectElements = 589,
};

using NamedCommandProc = std::int32_t (*)(void* context);

// The primary template is left undefined, so only the specialisations below give a slot a Type.
template <HostSlot>
struct HostSlotType;

// Each use specialises HostSlotType for one slot. The type comes last as variadic arguments so
// that the commas inside a function pointer type do not split the macro argument.
#define GRIDMARK_HOST_SLOT(slot, ...)          \
    template <>                                \
    struct HostSlotType<HostSlot::slot> {      \
        using Type = __VA_ARGS__;              \
    }

// The record travels by value, so its 32-byte layout is part of the calling contract.
GRIDMARK_HOST_SLOT(RegisterMenu, HostErrorCode (*)(MenuRegistrationRecord record));
GRIDMARK_HOST_SLOT(InstallMenuHandler, HostErrorCode (*)(HostToken, std::int16_t menuId, MenuCommandHandlerProc handler));
GRIDMARK_HOST_SLOT(QueryEnvironment, bool (*)(HostToken, std::int32_t what));
// Takes both tokens the host gave out and answers the GUID itself rather than an error code.
GRIDMARK_HOST_SLOT(GetAddOnGuid, API_Guid (*)(HostToken registrationToken, HostToken addOnToken));
// The values come as a separate array of valueCount entries instead of C varargs.
GRIDMARK_HOST_SLOT(WriteSessionReport, HostErrorCode (*)(HostToken, const char* format, bool withAlert,
                                                         const HostReportValue* values, std::size_t valueCount));
GRIDMARK_HOST_SLOT(RunNamedCommand, HostErrorCode (*)(HostToken, const BV::UniString* name, NamedCommandProc command, void* context));
GRIDMARK_HOST_SLOT(GetElementList, HostErrorCode (*)(HostToken, const API_ElemType* type, BV::Array<API_Guid>* elements,
                                                     std::int32_t filter, const API_Guid* parent));
GRIDMARK_HOST_SLOT(GetIFCExportTranslators, HostErrorCode (*)(HostToken, BV::Array<API_IFCTranslatorIdentifier>* translators));
GRIDMARK_HOST_SLOT(GetTranslatorRelations, HostErrorCode (*)(HostToken, const API_IFCTranslatorIdentifier* translator,
                                                             TranslatorRelations* relations));
GRIDMARK_HOST_SLOT(PaletteCreatedCall, void (*)(HostToken, bool value));
GRIDMARK_HOST_SLOT(CreateIssue, HostErrorCode (*)(HostToken, IssueRecord* issue));
GRIDMARK_HOST_SLOT(AttachElementsToIssue, HostErrorCode (*)(HostToken, const IssueRecord* issue, const BV::Array<API_Guid>* elements,
                                                            std::int32_t type, std::int32_t flags));
GRIDMARK_HOST_SLOT(AddIssueComment, HostErrorCode (*)(HostToken, const API_Guid* issueId, const IssueCommentRecord* comment));
// par3 and par4 are pointer-sized integers, so either can carry a number or an address, depending
// on the code.
GRIDMARK_HOST_SLOT(NavigatorByCode, HostErrorCode (*)(HostToken, std::uint32_t code, void* par1, void* par2,
                                                      std::intptr_t par3, std::intptr_t par4));
GRIDMARK_HOST_SLOT(QueryByCode, HostErrorCode (*)(HostToken, std::uint32_t code, void* par1, void* par2));
GRIDMARK_HOST_SLOT(CommandByCode, HostErrorCode (*)(HostToken, std::uint32_t code, void* par1, void* par2, std::intptr_t par3));
GRIDMARK_HOST_SLOT(ClearSelection, HostErrorCode (*)(HostToken));
GRIDMARK_HOST_SLOT(SelectElements, HostErrorCode (*)(HostToken, const BV::Array<API_Neig>* selection, bool add));

#undef GRIDMARK_HOST_SLOT

// The type a slot's HostFunction entry must be converted to before it is called; calling it
// through any other type is undefined behaviour.
template <HostSlot slot>
using HostSlotFunction = typename HostSlotType<slot>::Type;

// Computed at compile time by CommandCode; each constant is the code argument for the slot whose
// comment lists its letters.
inline constexpr std::uint32_t CommandGetSpecialFolder = CommandCode("GSPF");
inline constexpr std::uint32_t CommandSave = CommandCode("SAVE");
inline constexpr std::uint32_t CommandGoToView = CommandCode("GOVW");
inline constexpr std::uint32_t CommandDoubleClick = CommandCode("DOOM");
inline constexpr std::uint32_t CommandGetNavigatorSet = CommandCode("GNSE");
inline constexpr std::uint32_t CommandGetNavigatorChildItems = CommandCode("GNCI");

#pragma once
// The record of entry points an add-on publishes (120 bytes) and the two exports through which the host
// loads it.

#include "SDK/AddOnEnvironmentRecord.hpp"
#include "SDK/HostFunctionTable.hpp"
#include "SDK/HostTypes.hpp"

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t InterfaceVersionCode = 0x001D0001;  // 29 in the high half, 1 in the low half
inline constexpr std::uint32_t HostReleaseCode = 29000;

using EnvironmentCheckEntry = HostErrorCode (*)(AddOnEnvironmentRecord* environment);
using RegistrationEntry = HostErrorCode (*)(HostToken registrationToken);
using InitializationEntry = HostErrorCode (*)(HostToken addOnToken);
using ReleaseEntry = HostErrorCode (*)();

struct ExportedEntries {
    std::uint32_t interfaceVersionCode;
    std::uint32_t reserved1;
    EnvironmentCheckEntry checkEnvironment;
    RegistrationEntry registerInterface;
    InitializationEntry initialize;
    ReleaseEntry freeData;
    std::uint32_t hostReleaseCode;
    std::uint8_t reserved2[76];
};

static_assert(sizeof(ExportedEntries) == 120);
static_assert(offsetof(ExportedEntries, checkEnvironment) == 8);
static_assert(offsetof(ExportedEntries, registerInterface) == 16);
static_assert(offsetof(ExportedEntries, initialize) == 24);
static_assert(offsetof(ExportedEntries, freeData) == 32);
static_assert(offsetof(ExportedEntries, hostReleaseCode) == 40);

// The exports' names and types.
inline constexpr const char* GetExportedFuncAddrsName = "GetExportedFuncAddrs";
inline constexpr const char* SetImportedFuncAddrsName = "SetImportedFuncAddrs";
using GetExportedFuncAddrsProc = void (*)(ExportedEntries* entries);
using SetImportedFuncAddrsProc = HostErrorCode (*)(const HostFunction* table);

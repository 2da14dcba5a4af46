#pragma once
// Basic types of the host's add-on interface: error codes, host handles and command codes.

#include <cstdint>

using HostErrorCode = std::int32_t;
// A handle the host gives the add-on (registration, add-on); pointer sized, opaque.
using HostToken = void*;

inline constexpr HostErrorCode NoError = 0;
inline constexpr HostErrorCode ErrorFunctionTableNotSet = static_cast<HostErrorCode>(0x81060001u);
// The add-on could not complete what it was asked; no more particular code applies.
inline constexpr HostErrorCode ErrorGeneral = static_cast<HostErrorCode>(0x81060002u);
inline constexpr HostErrorCode ErrorHostFunctionMissing = static_cast<HostErrorCode>(0x81060387u);

// A four-letter command code as a 32-bit value, first letter in the high byte: CommandCode("SAVE").
constexpr std::uint32_t CommandCode(const char (&letters)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(letters[3]));
}

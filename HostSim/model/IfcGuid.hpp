#pragma once
// The IFC GlobalId compression: 22 characters of a 64-letter alphabet carrying 128 bits.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace HostSim {

// The 16 bytes of a GUID in the order its text form shows them.
using GuidBytes = std::array<std::uint8_t, 16>;

// False when the text is not a well-formed GlobalId.
bool ExpandIfcGuid(std::string_view globalId, GuidBytes& bytes);
std::string CompressIfcGuid(const GuidBytes& bytes);

}  // namespace HostSim

#pragma once
// IFC GlobalIds as the host reads them: the 22-character compressed text expanded to a GUID's 16 bytes
// by IfcOpenShell.

#include <array>
#include <cstdint>
#include <string_view>

namespace HostSim {

// The 16 bytes of a GUID in the order its text form shows them.
using GuidBytes = std::array<std::uint8_t, 16>;

// False when the text is not a well-formed GlobalId.
bool ExpandIfcGuid(std::string_view globalId, GuidBytes& bytes);

}  // namespace HostSim

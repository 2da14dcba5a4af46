#pragma once
// The module's copy of the host function table and the two host handles every host call passes.

#include "SDK/HostFunctionTable.hpp"
#include "SDK/HostTypes.hpp"

#include <cstddef>
#include <cstdint>

namespace Gridmark {

extern HostFunction HostFunctionTable[HostFunctionCount];
extern std::uint8_t FunctionTableSet;
extern HostToken RegistrationToken;
extern HostToken AddOnToken;

// Copies the host's 644 slots (a null table leaves every slot empty) and marks the table as set.
void SetHostFunctionTable(const HostFunction* table);

// The function in a slot with its type; null when the host left the slot empty.
template <HostSlot slot>
HostSlotFunction<slot> GetHostFunction()
{
    return reinterpret_cast<HostSlotFunction<slot>>(HostFunctionTable[static_cast<std::size_t>(slot)]);
}

}  // namespace Gridmark

/*
 * Holds the host's function table and the two host tokens.
 */
#include "host/HostFunctionTable.hpp"

#include <algorithm>

namespace Gridmark {

HostFunction HostFunctionTable[HostFunctionCount] = {};
std::uint8_t FunctionTableSet = 0;
HostToken RegistrationToken = nullptr;
HostToken AddOnToken = nullptr;

void SetHostFunctionTable(const HostFunction* table)
{
    if (table != nullptr)
        std::copy(table, table + HostFunctionCount, HostFunctionTable);
    else
        std::fill(HostFunctionTable, HostFunctionTable + HostFunctionCount, nullptr);
    // The table counts as set even when it is null, so every later host call meets an empty slot
    // instead of being refused.
    FunctionTableSet = 1;
}

}  // namespace Gridmark

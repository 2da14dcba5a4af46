/*
 * Hands the named command to the host.
 */
#include "host/HostNamedCommand.hpp"

#include "host/HostFunctionTable.hpp"

namespace Gridmark {

HostErrorCode HostRunNamedCommandProc(const BV::UniString& name, NamedCommandProc command, void* context)
{
    const auto function = GetHostFunction<HostSlot::RunNamedCommand>();
    // An empty slot answers ErrorHostFunctionMissing, and the command never runs.
    return function != nullptr ? function(AddOnToken, &name, command, context) : ErrorHostFunctionMissing;
}

}  // namespace Gridmark

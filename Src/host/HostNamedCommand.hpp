#pragma once
// Runs a callable as one named host command (one undo step in the host).

#include "BV/UniString.hpp"
#include "SDK/HostFunctionTable.hpp"
#include "SDK/HostTypes.hpp"

#include <cstdint>

namespace Gridmark {

HostErrorCode HostRunNamedCommandProc(const BV::UniString& name, NamedCommandProc command, void* context);

// The host has run the command, if at all, before this returns; command must live until then.
template <typename Command>
HostErrorCode HostRunNamedCommand(const BV::UniString& name, Command& command)
{
    return HostRunNamedCommandProc(
        name, [](void* context) -> std::int32_t { return (*static_cast<Command*>(context))(); }, &command);
}

}  // namespace Gridmark

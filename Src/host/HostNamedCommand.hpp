#pragma once
// Runs a callable as one named host command (one undo step in the host).

#include "host/ExceptionBarrier.hpp"

#include "BV/UniString.hpp"
#include "SDK/HostFunctionTable.hpp"
#include "SDK/HostTypes.hpp"

#include <cstdint>
#include <string>

namespace Gridmark {

HostErrorCode HostRunNamedCommandProc(const BV::UniString& name, NamedCommandProc command, void* context);

// The host has run the command, if at all, before this returns; command must live until then. An
// exception of the command stops at the host's call (named by the command's name) and answers ErrorGeneral.
template <typename Command>
HostErrorCode HostRunNamedCommand(const BV::UniString& name, Command& command)
{
    struct Context {
        Command& command;
        std::string operation;
    } context{command, name.ToCStr()};
    return HostRunNamedCommandProc(
        name,
        [](void* raw) noexcept -> std::int32_t {
            Context& called = *static_cast<Context*>(raw);
            std::int32_t answer = ErrorGeneral;
            RunContained(called.operation.c_str(), [&] { answer = called.command(); });
            return answer;
        },
        &context);
}

}  // namespace Gridmark

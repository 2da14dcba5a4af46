#pragma once
// The platform's debug output. Text goes to stderr unless a sink (a host, a test) takes it.

namespace BV {

using DebugOutputSink = void (*)(void* context, const char* text);

// Installs the sink (null: stderr again); returns the previous sink and its context.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink, void* context, void** previousContext = nullptr);

}  // namespace BV

void DBPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/*
 * One process-wide sink and context receive all DBPrintf text; SetDebugOutputSink returns the
 * previous pair so a caller can restore it.
 */
#include "BV/DebugOutput.hpp"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

BV::DebugOutputSink currentSink = nullptr;
void* currentContext = nullptr;

}  // namespace

namespace BV {

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink, void* context, void** previousContext)
{
    const DebugOutputSink previous = currentSink;
    if (previousContext != nullptr) *previousContext = currentContext;
    currentSink = sink;
    currentContext = context;
    return previous;
}

}  // namespace BV

void DBPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf consumes its list, so the length is measured on a copy and the text is formatted
    // from the original; size + 1 leaves room for the terminator vsnprintf writes.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    if (currentSink != nullptr)
        currentSink(currentContext, text.c_str());
    else
        std::fputs(text.c_str(), stderr);
}

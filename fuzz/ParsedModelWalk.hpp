#pragma once
// What happens to a model the exchange-structure reader lets through: IfcOpenShell parses it, the add-on
// and the host's loader walk it, and it is released. Run on a thread with a small stack, so a parse that
// recurses deeper than the reader allows overflows at once.

#include <string>

namespace FuzzSupport {

// Reads text (a whole IFC file) with the exchange-structure reader and, when it lets the file through,
// parses and walks it; the library's refusals are no finding, a crash is, and so is a refusal without a
// reason (program names the fuzz program in that message).
void ReadParseAndWalk(const std::string& text, const char* program);

}  // namespace FuzzSupport

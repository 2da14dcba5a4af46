#pragma once
// What happens to a model the exchange-structure reader lets through: IfcOpenShell parses it, the add-on
// and the host's loader walk it, and it is released. Run on a thread with a small stack, so a parse that
// recurses deeper than the reader allows overflows at once.

#include <string>

namespace FuzzSupport {

// Parses and walks text (a whole IFC file); the library's refusals are no finding, a crash is.
void ParseAndWalk(const std::string& text);

}  // namespace FuzzSupport

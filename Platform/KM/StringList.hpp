#pragma once
// Indexed string lists ("STRS" resources): UTF-8 text, one item per line, items counted from 1.

#include "BV/UniString.hpp"
#include "KM/ResourceModule.hpp"

#include <string_view>
#include <vector>

namespace KM {

// The items of a string list resource's bytes; a line break at the very end ends the last item.
std::vector<BV::UniString> ParseStringList(std::string_view bytes);

}  // namespace KM

// Item index of string list listId in module into *text. stringKind 0 is plain text, the only kind.
// On failure *text is emptied, a diagnostic naming sourceFile and sourceLine goes to the debug output, and
// false is answered.
bool KMGetIndString_ParamAdapter(BV::UniString* text, int stringKind, short listId, short index, GSResModule module,
                                 const char* sourceFile, int sourceLine);

/*
 * Splits an STRS resource into lines and picks one by its 1-based index.
 * KMGetIndString_ParamAdapter finds the module in the registry, fetches the list by id, parses it
 * with ParseStringList and copies the chosen item; each failure is logged through DBPrintf and
 * answers false.
 */
#include "KM/StringList.hpp"

#include "BV/DebugOutput.hpp"
#include "KM/ResourceRegistry.hpp"

#include <string>

namespace KM {

std::vector<BV::UniString> ParseStringList(std::string_view bytes)
{
    std::vector<BV::UniString> items;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // One trailing carriage return is stripped: "a\r\nb\n" gives "a" and "b", since a final
        // newline adds no item, while "a\n\nb" keeps the empty middle line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        items.emplace_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return items;
}

}  // namespace KM

bool KMGetIndString_ParamAdapter(BV::UniString* text, int stringKind, short listId, short index, GSResModule module,
                                 const char* sourceFile, int sourceLine)
{
    if (text == nullptr) return false;
    // Cleared first, so the text is empty after any failure.
    text->Clear();
    const KM::ResourceModule* resources = KM::FindResourceModule(module);
    std::string bytes;
    // Only stringKind 0 is served.
    if (stringKind != 0 || resources == nullptr || !resources->GetResource("STRS", listId, bytes)) {
        DBPrintf("KM: no string list %d in resource module %lld (%s:%d)\n", listId, static_cast<long long>(module),
                 sourceFile != nullptr ? sourceFile : "?", sourceLine);
        return false;
    }
    const std::vector<BV::UniString> items = KM::ParseStringList(bytes);
    if (index < 1 || static_cast<std::size_t>(index) > items.size()) {
        DBPrintf("KM: no item %d in string list %d (%s:%d)\n", index, listId, sourceFile != nullptr ? sourceFile : "?",
                 sourceLine);
        return false;
    }
    *text = items[static_cast<std::size_t>(index) - 1];
    return true;
}

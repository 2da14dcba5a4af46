/*
 * Parses the readable text of a help resource into a HelpResource, checking the header line first
 * and then reading the remaining lines one key at a time in any order. A repeated bytes or anchor
 * line overwrites the earlier value.
 */
#include "TQ/HelpResource.hpp"

#include "TQ/ResourceText.hpp"

#include <stdexcept>

namespace TQ {

HelpResource ParseHelpResource(std::string_view text, int id)
{
    const std::string source = "DLGH " + std::to_string(id);
    const std::vector<ResourceLine> lines = SplitResourceText(text, source);
    if (lines.empty()) throw std::runtime_error(source + ": empty resource");

    const ResourceLine& first = lines.front();
    first.ExpectCount(2);
    // The header must name both the type and the very id asked for, so a text meant for another
    // resource is rejected even when it parses.
    if (first.Word(0) != "DLGH" || first.Integer(1) != id) first.Fail("expected 'DLGH " + std::to_string(id) + "'");

    HelpResource help;
    help.id = id;
    bool hasAnchor = false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const ResourceLine& line = lines[i];
        const std::string& key = line.Key();
        if (key == "bytes") {
            line.ExpectCount(2);
            help.byteCount = line.Integer(1);
        } else if (key == "anchor") {
            line.ExpectCount(2);
            help.anchor = line.Quoted(1);
            hasAnchor = true;
        } else if (key == "item") {
            line.ExpectCount(6);
            const int number = line.Integer(1);
            // Numbers must run on without gaps: after two item lines only "item 3" is accepted, so
            // items[N-1] always holds item N.
            if (number != static_cast<int>(help.items.size()) + 1) line.Fail("items must be numbered 1, 2, ... in order");
            if (line.Word(2) != "tooltip" || line.Word(4) != "anchor") line.Fail("expected: item N tooltip \"...\" anchor \"...\"");
            help.items.push_back({static_cast<short>(number), line.Quoted(3), line.Quoted(5)});
        } else {
            line.Fail("unknown field '" + key + "'");
        }
    }
    // Checked after the loop because the anchor line may come anywhere; bytes and items may be
    // absent.
    if (!hasAnchor) throw std::runtime_error(source + ": 'anchor' missing");
    return help;
}

}  // namespace TQ

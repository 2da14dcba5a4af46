#pragma once
// A help resource (type "DLGH"): the panel's help anchor and each item's tooltip and help anchor, in the
// resource's readable text form:
//
//   DLGH 32600                                  first line: the resource type and id
//   bytes 182                                   optional: byte count of the binary record
//   anchor "DLG_Example"
//   item 1 tooltip "" anchor "Leftext_0"        one line per item, numbered 1, 2, ... in order

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TQ {

struct ItemHelp {
    short number = 0;
    std::string tooltip;
    std::string anchor;
};

struct HelpResource {
    int id = 0;
    std::optional<int> byteCount;
    std::string anchor;
    std::vector<ItemHelp> items;  // item N at index N-1
};

// Throws std::runtime_error naming the line of a malformed text.
HelpResource ParseHelpResource(std::string_view text, int id);

}  // namespace TQ

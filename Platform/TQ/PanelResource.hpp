#pragma once
// A dialog resource (type "BVTQ"): the panel's kind, place, size and title and one record per item, in
// the resource's readable text form:
//
//   BVTQ 32600            first line: the resource type and id
//   panel modal           modal | palette
//   kind 4 3              optional: the record's kind words
//   bytes 347             optional: byte count of the binary record
//   rect 40 40 345 425    x y width height
//   title "Gridmark Validator"
//   items 11
//   item 1 lefttext       then per item: number (1, 2, ... in order) and type name, followed by
//     code 13             optional: the record's type code (checked against the type)
//     flags 0             optional
//     rect 20 18 250 25   x y width height
//     dropdown 100        pop-ups: height of the drop-down list
//     words 0 16          optional: further words of the record
//     text "..."          optional
//     icon 10000          optional: icon id in the panel's icon resource module
//     header 23           lists: header height
//     rowheight 23        lists: row height

#include "TQ/ItemType.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TQ {

enum class PanelKind { Modal, Palette };

struct ItemResource {
    short number = 0;
    ItemType type = ItemType::LeftText;
    std::optional<int> code;
    int flags = 0;
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;
    std::optional<short> dropDownHeight;
    std::vector<int> words;
    std::string text;
    std::optional<int> icon;
    std::optional<short> headerHeight;
    std::optional<short> rowHeight;
};

struct PanelResource {
    int id = 0;
    PanelKind kind = PanelKind::Modal;
    std::vector<int> kindWords;
    std::optional<int> byteCount;
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;
    std::string title;
    std::vector<ItemResource> items;  // item N at index N-1
};

// Throws std::runtime_error naming the line of a malformed text.
PanelResource ParsePanelResource(std::string_view text, int id);

}  // namespace TQ

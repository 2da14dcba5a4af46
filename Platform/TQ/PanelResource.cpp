/*
 * Parses a dialog resource's text form into a PanelResource, line by line. The first line must
 * name the type and the expected id. Lines before the first 'item' line are panel fields, and each
 * 'item' line starts a new item that takes the field lines after it. A field may appear once per
 * panel or item. The required panel fields and the declared item count are checked after the last
 * line. Errors go through ResourceLine::Fail or a thrown std::runtime_error naming the resource.
 */
#include "TQ/PanelResource.hpp"

#include "TQ/ResourceText.hpp"

#include <set>
#include <stdexcept>

namespace TQ {

namespace {

// Reads the word at index as an integer and rejects values a short cannot hold, such as 40000.
short Short(const ResourceLine& line, std::size_t index)
{
    const int value = line.Integer(index);
    if (value < -32768 || value > 32767) line.Fail("value out of 16-bit range");
    return static_cast<short>(value);
}

void ReadRect(const ResourceLine& line, short& x, short& y, short& width, short& height)
{
    // The key plus four numbers: x, y, width, height.
    line.ExpectCount(5);
    x = Short(line, 1);
    y = Short(line, 2);
    width = Short(line, 3);
    height = Short(line, 4);
}

// Every word after the key, as integers in order; a line with only its key gives an empty list.
std::vector<int> ReadWords(const ResourceLine& line)
{
    std::vector<int> words;
    for (std::size_t i = 1; i < line.Count(); ++i) words.push_back(line.Integer(i));
    return words;
}

void ReadItemField(const ResourceLine& line, ItemResource& item)
{
    const std::string& key = line.Key();
    if (key == "code") {
        line.ExpectCount(2);
        item.code = line.Integer(1);
        const auto expected = ItemTypeCode(item.type);
        // When ItemTypeCode gives a code for the item's type, a differing code fails; types
        // without one accept any code.
        if (expected && *expected != *item.code) line.Fail("type code does not fit the item type");
    } else if (key == "flags") {
        line.ExpectCount(2);
        item.flags = line.Integer(1);
    } else if (key == "rect") {
        ReadRect(line, item.x, item.y, item.width, item.height);
    } else if (key == "dropdown") {
        line.ExpectCount(2);
        item.dropDownHeight = Short(line, 1);
    } else if (key == "words") {
        item.words = ReadWords(line);
    } else if (key == "text") {
        line.ExpectCount(2);
        item.text = line.Quoted(1);
    } else if (key == "icon") {
        line.ExpectCount(2);
        item.icon = line.Integer(1);
    } else if (key == "header") {
        line.ExpectCount(2);
        item.headerHeight = Short(line, 1);
    } else if (key == "rowheight") {
        line.ExpectCount(2);
        item.rowHeight = Short(line, 1);
    } else {
        line.Fail("unknown item field '" + key + "'");
    }
}

}  // namespace

PanelResource ParsePanelResource(std::string_view text, int id)
{
    const std::string source = "BVTQ " + std::to_string(id);
    const std::vector<ResourceLine> lines = SplitResourceText(text, source);
    if (lines.empty()) throw std::runtime_error(source + ": empty resource");

    const ResourceLine& first = lines.front();
    first.ExpectCount(2);
    if (first.Word(0) != "BVTQ" || first.Integer(1) != id) first.Fail("expected 'BVTQ " + std::to_string(id) + "'");

    PanelResource panel;
    panel.id = id;
    int declaredItems = -1;
    std::set<std::string> panelFields;
    std::set<std::string> itemFields;
    // Null until the first 'item' line; from then on every other line belongs to the latest item.
    ItemResource* item = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const ResourceLine& line = lines[i];
        const std::string& key = line.Key();
        if (key == "item") {
            line.ExpectCount(3);
            const int number = line.Integer(1);
            // Items must come as 1, 2, 3, ...: with two items read, the next must be numbered 3.
            if (number != static_cast<int>(panel.items.size()) + 1) line.Fail("items must be numbered 1, 2, ... in order");
            const auto type = ItemTypeFromName(line.Word(2));
            if (!type) line.Fail("unknown item type '" + line.Word(2) + "'");
            panel.items.emplace_back();
            item = &panel.items.back();
            item->number = static_cast<short>(number);
            item->type = *type;
            // Field names may repeat across items, but not within one.
            itemFields.clear();
            continue;
        }
        // Picks the panel's or the current item's set of seen keys; a repeated key fails, and
        // 'item' itself is never recorded.
        if (!(item != nullptr ? itemFields : panelFields).insert(key).second) line.Fail("'" + key + "' given twice");
        if (item != nullptr) {
            ReadItemField(line, *item);
        } else if (key == "panel") {
            line.ExpectCount(2);
            if (line.Word(1) == "modal") panel.kind = PanelKind::Modal;
            else if (line.Word(1) == "palette") panel.kind = PanelKind::Palette;
            else line.Fail("panel is 'modal' or 'palette'");
        } else if (key == "kind") {
            panel.kindWords = ReadWords(line);
        } else if (key == "bytes") {
            line.ExpectCount(2);
            panel.byteCount = line.Integer(1);
        } else if (key == "rect") {
            ReadRect(line, panel.x, panel.y, panel.width, panel.height);
        } else if (key == "title") {
            line.ExpectCount(2);
            panel.title = line.Quoted(1);
        } else if (key == "items") {
            line.ExpectCount(2);
            declaredItems = line.Integer(1);
        } else {
            line.Fail("unknown panel field '" + key + "'");
        }
    }
    // 'kind' and 'bytes' are optional; these four panel fields must appear.
    for (const char* required : {"panel", "rect", "title", "items"})
        if (!panelFields.contains(required))
            throw std::runtime_error(source + ": '" + required + "' missing");
    // Also catches a mismatched item list: 'items 2' with one item line fails, as does 'items 0'
    // with any item line.
    if (declaredItems != static_cast<int>(panel.items.size()))
        throw std::runtime_error(source + ": 'items' says " + std::to_string(declaredItems) + ", the resource holds " +
                                 std::to_string(panel.items.size()));
    return panel;
}

}  // namespace TQ

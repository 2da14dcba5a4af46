/*
 * Maps item kinds to their resource text names and record codes through one table, searched in
 * order on every call.
 */
#include "TQ/ItemType.hpp"

#include <array>

namespace TQ {

namespace {

struct TypeInfo {
    ItemType type;
    std::string_view name;
    int code;  // 0: no fixed code
};

constexpr std::array<TypeInfo, 7> Types{{
    {ItemType::PushButton, "button", 1},
    {ItemType::IconButton, "iconbutton", 0},
    {ItemType::PopUp, "popup", 5},
    {ItemType::LeftText, "lefttext", 13},
    {ItemType::Separator, "separator", 15},
    {ItemType::SingleSelTreeView, "singleseltree", 20},
    {ItemType::MultiSelList, "multisellist", 0},
}};

}  // namespace

std::optional<ItemType> ItemTypeFromName(std::string_view name)
{
    for (const TypeInfo& info : Types)
        if (info.name == name) return info.type;
    return std::nullopt;
}

std::string_view ItemTypeName(ItemType type)
{
    for (const TypeInfo& info : Types)
        if (info.type == type) return info.name;
    // Reached only for a kind missing from the table.
    return "?";
}

std::optional<int> ItemTypeCode(ItemType type)
{
    for (const TypeInfo& info : Types)
        if (info.type == type && info.code != 0) return info.code;
    return std::nullopt;
}

}  // namespace TQ

#pragma once
// Kinds of panel items a dialog resource can hold, with their names in the resource text and the type
// codes that the resource records carry.

#include <optional>
#include <string_view>

namespace TQ {

enum class ItemType {
    PushButton,         // "button": a button with text
    IconButton,         // "iconbutton"
    PopUp,              // "popup"
    LeftText,           // "lefttext": left-aligned static text
    Separator,          // "separator"
    SingleSelTreeView,  // "singleseltree"
    MultiSelList,       // "multisellist": multi-selection list with tab fields and header
};

std::optional<ItemType> ItemTypeFromName(std::string_view name);
std::string_view ItemTypeName(ItemType type);
// The record's type code for kinds that have one fixed code; nullopt for the others.
std::optional<int> ItemTypeCode(ItemType type);

}  // namespace TQ

#pragma once
// Filling the filter pop-ups: each begins with its "all" item, then one item per text.

#include "BV/UniString.hpp"
#include "TQ/PopUp.hpp"

namespace Gridmark {

inline constexpr char AllTypesText[] = "All Types";
inline constexpr char AllPropertiesText[] = "All Properties";

// Item 1 of either pop-up stands for no filter.
inline constexpr short AllItemsChoice = 1;

inline void AppendPopUpItem(TQ::PopUp& popUp, const BV::UniString& text)
{
    popUp.InsertItem(TQ::PopUp::BottomItem);
    popUp.SetItemText(TQ::PopUp::BottomItem, text);
}

}  // namespace Gridmark

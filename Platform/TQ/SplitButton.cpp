/*
 * Implements the split button's menu on the ChoiceList kept in the item's panel state. Inserting,
 * deleting, counting and selecting go straight to that list. Text and icon access first resolve an
 * item number to a 1-based position, where 0 means no such item.
 */
#include "TQ/SplitButton.hpp"

#include "TQ/PanelImpl.hpp"

namespace TQ {

SplitButton::SplitButton(const Panel& panel, short item) : ButtonItem(panel, item) {}
SplitButton::~SplitButton() = default;

void SplitButton::InsertItem(short pos, const BV::UniString& text, const Icon& icon)
{
    State().choices.Insert(pos, {std::u16string(text.Units()), icon});
}

// BottomItem is -1, the position InsertItem treats as appending.
void SplitButton::AppendItem(const BV::UniString& text, const Icon& icon) { InsertItem(BottomItem, text, icon); }
void SplitButton::DeleteItem(short item) { State().choices.Delete(item); }
short SplitButton::GetItemCount() const { return State().choices.Count(); }

void SplitButton::SetItemText(short item, const BV::UniString& text)
{
    ChoiceList& choices = State().choices;
    // Resolve gives a 1-based position, or 0 when the item names no entry; an unresolved number
    // changes nothing.
    if (const short at = choices.Resolve(item)) choices.entries[at - 1].text = text.Units();
}

std::u16string_view SplitButton::ItemTextUnits(short item) const
{
    const ChoiceList& choices = State().choices;
    const short at = choices.Resolve(item);
    // An unknown item reads as empty text. The view points into the entry's string, so it lasts
    // only until the choices change.
    return at == 0 ? std::u16string_view() : std::u16string_view(choices.entries[at - 1].text);
}

void SplitButton::SetItemIcon(short item, const Icon& icon)
{
    ChoiceList& choices = State().choices;
    if (const short at = choices.Resolve(item)) choices.entries[at - 1].icon = icon;
}

Icon SplitButton::GetItemIcon(short item) const
{
    const ChoiceList& choices = State().choices;
    const short at = choices.Resolve(item);
    return at == 0 ? Icon() : choices.entries[at - 1].icon;
}

void SplitButton::SelectItem(short item) { State().choices.Select(item); }
short SplitButton::GetSelectedItem() const { return State().choices.Selected(); }

}  // namespace TQ

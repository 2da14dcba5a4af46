/*
 * Forwards each pop-up operation to the ChoiceList in the item's panel state, so item numbers
 * follow its rules (-1 the last entry, 0 none or all).
 */
#include "TQ/PopUp.hpp"

#include "TQ/PanelImpl.hpp"

namespace TQ {

PopUp::PopUp(const Panel& panel, short item) : Item(panel, item, {ItemType::PopUp}) {}
PopUp::~PopUp() = default;

// A position that fits no slot is ignored; the new entry has empty text and a default icon.
void PopUp::InsertItem(short pos) { State().choices.Insert(pos, {}); }
void PopUp::DeleteItem(short item) { State().choices.Delete(item); }
short PopUp::GetItemCount() const { return State().choices.Count(); }

void PopUp::SetItemText(short item, const BV::UniString& text)
{
    ChoiceList& choices = State().choices;
    // An item number naming no entry changes nothing.
    if (const short at = choices.Resolve(item)) choices.entries[at - 1].text = text.Units();
}

std::u16string_view PopUp::ItemTextUnits(short item) const
{
    const ChoiceList& choices = State().choices;
    const short at = choices.Resolve(item);
    return at == 0 ? std::u16string_view() : std::u16string_view(choices.entries[at - 1].text);
}

void PopUp::SelectItem(short item) { State().choices.Select(item); }
short PopUp::GetSelectedItem() const { return State().choices.Selected(); }

}  // namespace TQ

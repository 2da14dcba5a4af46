#pragma once
// A pop-up: a list of texts, numbered from 1 in insertion order, of which one is shown as selected. A
// pop-up with items always has one selected (item 1 until another is chosen, and again when the chosen one
// is deleted); an empty pop-up answers -1. Only the user's choice raises PopUpChanged.

#include "BV/UniString.hpp"
#include "TQ/Item.hpp"

namespace TQ {

class PopUp : public Item {
public:
    static constexpr short BottomItem = -1;
    static constexpr short AllItems = 0;

    PopUp(const Panel& panel, short item);
    ~PopUp() override;

    // pos: -1 appends, 1..count inserts before that item (count+1 appends too); other positions insert
    // nothing. The new item has an empty text.
    void InsertItem(short pos);
    // 0 deletes all; -1 the last.
    void DeleteItem(short item);
    short GetItemCount() const;

    // -1 names the last item.
    void SetItemText(short item, const BV::UniString& text);
    BV::UniString GetItemText(short item) const
    {
        const std::u16string_view units = ItemTextUnits(item);
        return BV::UniString(units.data(), units.size());
    }

    void SelectItem(short item);
    short GetSelectedItem() const;

private:
    std::u16string_view ItemTextUnits(short item) const;
};

}  // namespace TQ

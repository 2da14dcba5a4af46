#pragma once
// A split button: a button (its main part raises ButtonClicked) with a menu of items, numbered from 1 in
// insertion order, each with a text and an icon. Picking a menu item selects it and raises
// SplitButtonChanged; until the user picks one, no item is selected (-1).

#include "BV/UniString.hpp"
#include "TQ/Button.hpp"

namespace TQ {

class SplitButton : public ButtonItem {
public:
    static constexpr short BottomItem = -1;
    static constexpr short AllItems = 0;

    SplitButton(const Panel& panel, short item);
    ~SplitButton() override;

    // pos: -1 appends, 1..count inserts before that item; other positions insert nothing.
    void InsertItem(short pos, const BV::UniString& text, const Icon& icon = Icon());
    void AppendItem(const BV::UniString& text, const Icon& icon = Icon());
    // 0 deletes all; -1 the last.
    void DeleteItem(short item);
    short GetItemCount() const;

    void SetItemText(short item, const BV::UniString& text);
    BV::UniString GetItemText(short item) const
    {
        const std::u16string_view units = ItemTextUnits(item);
        return BV::UniString(units.data(), units.size());
    }
    void SetItemIcon(short item, const Icon& icon);
    Icon GetItemIcon(short item) const;

    void SelectItem(short item);
    short GetSelectedItem() const;

private:
    std::u16string_view ItemTextUnits(short item) const;
};

}  // namespace TQ

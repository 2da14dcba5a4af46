#pragma once
// List boxes with tab fields and a header. Rows and tab fields count from 1 (16-bit); -1 names the last
// row; 0 given to DeleteItem or DeselectItem means all rows. Only the user's selection and double click
// raise notifications.

#include "BV/Array.hpp"
#include "BV/UniString.hpp"
#include "TQ/Icon.hpp"
#include "TQ/Item.hpp"

namespace TQ {

class ListBox : public Item {
public:
    static constexpr short BottomItem = -1;
    static constexpr short AllItems = 0;
    // Tab field justification and truncation codes.
    static constexpr short JustLeft = 0;
    static constexpr short JustCenter = 1;
    static constexpr short JustRight = 2;
    static constexpr short NoTruncate = 0;
    static constexpr short EndTruncate = 1;
    static constexpr short MiddleTruncate = 2;

    ~ListBox() override;

    // Tab fields: positions in the list's units from its left edge.
    void SetTabFieldCount(short count);
    short GetTabFieldCount() const;
    void SetTabFieldProperties(short field, short begin, short end, short justification, short truncation,
                               bool hasSeparator = true, bool status = true);
    void SetTabFieldBeginEndPosition(short field, short begin, short end);
    void SetTabFieldBeginPosition(short field, short begin);
    void SetTabFieldEndPosition(short field, short end);
    short GetTabFieldBeginPosition(short field) const;
    short GetTabFieldEndPosition(short field) const;
    short GetTabFieldWidth(short field) const;

    // Header, one item per tab field.
    void SetHeaderItemText(short field, const BV::UniString& text);
    BV::UniString GetHeaderItemText(short field) const
    {
        const std::u16string_view units = HeaderTextUnits(field);
        return BV::UniString(units.data(), units.size());
    }
    void SetHeaderItemIcon(short field, const Icon& icon);
    Icon GetHeaderItemIcon(short field) const;
    void SetHeaderItemSizeableFlag(short field, bool sizeable);
    bool GetHeaderItemSizeableFlag(short field) const;
    // Synchronised: the header's dividers move the tab fields with them.
    void SetHeaderSynchronState(bool synchron);
    bool GetHeaderSynchronState() const;

    // Rows.
    void AppendItem();
    // pos: -1 appends, 1..count inserts before that row (count+1 appends too).
    void InsertItem(short pos);
    void DeleteItem(short row);
    short GetItemCount() const;
    void SetTabItemText(short row, short field, const BV::UniString& text);
    // The same, taking over a text made for the cell instead of copying it.
    void SetTabItemText(short row, short field, BV::UniString&& text);
    BV::UniString GetTabItemText(short row, short field) const
    {
        const std::u16string_view units = CellTextUnits(row, field);
        return BV::UniString(units.data(), units.size());
    }
    void SetTabItemIcon(short row, short field, const Icon& icon);
    Icon GetTabItemIcon(short row, short field) const;

    // Selection.
    void SelectItem(short row);
    void DeselectItem(short row);
    short GetSelectedCount() const;
    // The selected rows in ascending order; empty when none.
    BV::Array<short> GetSelectedItems() const
    {
        BV::Array<short> rows;
        for (short row = NextSelected(0); row != 0; row = NextSelected(row)) rows.Push(row);
        return rows;
    }

protected:
    ListBox(const Panel& panel, short item);

private:
    std::u16string_view HeaderTextUnits(short field) const;
    std::u16string_view CellTextUnits(short row, short field) const;
    // The first selected row after `after`, or 0.
    short NextSelected(short after) const;
};

class MultiSelListBox : public ListBox {
public:
    MultiSelListBox(const Panel& panel, short item);
    ~MultiSelListBox() override;
};

}  // namespace TQ

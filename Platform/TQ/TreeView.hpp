#pragma once
// Tree views. Items are numbered from 1 in insertion order (32-bit), whatever their place in the tree;
// parent 0 stands for the top level. -1 answers "nothing selected". Only the user's selection raises
// TreeViewSelectionChanged.

#include "BV/UniString.hpp"
#include "TQ/Icon.hpp"
#include "TQ/Item.hpp"

#include <cstdint>

namespace TQ {

class TreeView : public Item {
public:
    static constexpr std::int32_t RootItem = 0;
    // Position codes among the parent's children: first, or last. Any other code places the item last.
    static constexpr std::int32_t TopItem = -65535;
    static constexpr std::int32_t BottomItem = -65534;

    ~TreeView() override;

    // The new item's number, or 0 when parentItem names no item.
    std::int32_t InsertItem(std::int32_t parentItem, std::int32_t position);
    std::int32_t GetItemCount() const;
    // 0 for a top-level item, -1 for no item.
    std::int32_t GetParentItem(std::int32_t item) const;

    void SetItemText(std::int32_t item, const BV::UniString& text);
    BV::UniString GetItemText(std::int32_t item) const
    {
        const std::u16string_view units = ItemTextUnits(item);
        return BV::UniString(units.data(), units.size());
    }
    void SetItemNormalIcon(std::int32_t item, const Icon& icon);
    Icon GetItemNormalIcon(std::int32_t item) const;

    // -1 or 0 clears the selection.
    void SelectItem(std::int32_t item);
    // The selected item after item number `after` (0: from the start), or -1.
    std::int32_t GetSelectedItem(std::int32_t after = 0) const;

protected:
    TreeView(const Panel& panel, short item);

private:
    std::u16string_view ItemTextUnits(std::int32_t item) const;
};

class SingleSelTreeView : public TreeView {
public:
    SingleSelTreeView(const Panel& panel, short item);
    ~SingleSelTreeView() override;
};

}  // namespace TQ

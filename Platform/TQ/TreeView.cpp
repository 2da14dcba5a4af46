/*
 * Implements tree views on the TreeState kept in the item's panel state. Nodes sit in one vector
 * in insertion order, so an item's number is its index plus one. Each node keeps its parent
 * number, and the order among siblings lives in the roots list or in the parent node's children
 * list. Selection is a single number, -1 when nothing is selected.
 */
#include "TQ/TreeView.hpp"

#include "TQ/PanelImpl.hpp"

namespace TQ {

TreeView::TreeView(const Panel& panel, short item) : Item(panel, item, {ItemType::SingleSelTreeView}) {}
TreeView::~TreeView() = default;

std::int32_t TreeView::InsertItem(std::int32_t parentItem, std::int32_t position)
{
    TreeState& tree = State().tree;
    // The parent must be 0 or an existing item; otherwise nothing is added.
    if (parentItem != RootItem && !tree.Exists(parentItem)) return 0;
    tree.nodes.push_back({parentItem, {}, {}, {}});
    // Taken after the push, so the number equals the new size; for example, the third insert gets
    // 3.
    const auto number = static_cast<std::int32_t>(tree.nodes.size());
    // The parent's children are looked up only after push_back, because the push may move the
    // nodes vector and a reference taken earlier would dangle.
    std::vector<std::int32_t>& siblings = parentItem == RootItem ? tree.roots : tree.nodes[parentItem - 1].children;
    // Only TopItem inserts first; BottomItem and every other code append.
    if (position == TopItem) siblings.insert(siblings.begin(), number);
    else siblings.push_back(number);
    return number;
}

std::int32_t TreeView::GetItemCount() const { return static_cast<std::int32_t>(State().tree.nodes.size()); }

std::int32_t TreeView::GetParentItem(std::int32_t item) const
{
    const TreeState& tree = State().tree;
    // Top-level nodes hold RootItem, 0, as their parent.
    return tree.Exists(item) ? tree.nodes[item - 1].parent : -1;
}

void TreeView::SetItemText(std::int32_t item, const BV::UniString& text)
{
    TreeState& tree = State().tree;
    if (tree.Exists(item)) tree.nodes[item - 1].text = text.Units();
}

std::u16string_view TreeView::ItemTextUnits(std::int32_t item) const
{
    const TreeState& tree = State().tree;
    return tree.Exists(item) ? std::u16string_view(tree.nodes[item - 1].text) : std::u16string_view();
}

void TreeView::SetItemNormalIcon(std::int32_t item, const Icon& icon)
{
    TreeState& tree = State().tree;
    if (tree.Exists(item)) tree.nodes[item - 1].normalIcon = icon;
}

Icon TreeView::GetItemNormalIcon(std::int32_t item) const
{
    const TreeState& tree = State().tree;
    return tree.Exists(item) ? tree.nodes[item - 1].normalIcon : Icon();
}

void TreeView::SelectItem(std::int32_t item)
{
    TreeState& tree = State().tree;
    // An unknown item leaves the selection as it was.
    if (item == -1 || item == 0) tree.selected = -1;
    else if (tree.Exists(item)) tree.selected = item;
}

std::int32_t TreeView::GetSelectedItem(std::int32_t after) const
{
    const std::int32_t selected = State().tree.selected;
    // At most one item is selected. For example, with item 4 selected, after 0 gives 4 and after 4
    // gives -1.
    return selected > after ? selected : -1;
}

SingleSelTreeView::SingleSelTreeView(const Panel& panel, short item) : TreeView(panel, item) {}
SingleSelTreeView::~SingleSelTreeView() = default;

}  // namespace TQ

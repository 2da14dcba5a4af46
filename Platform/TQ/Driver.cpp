/*
 * Drives headless panels the way a user would. Each action checks the item's kind and that the
 * panel takes input, then changes the item's state and notifies the item's observers. A disabled
 * or hidden item makes the action answer false without notifying anyone. One modal script, stored
 * process-wide, runs when a modal dialog is invoked. Read and ReadPanel copy state into UTF-8
 * views.
 */
#include "TQ/Driver.hpp"

#include "TQ/Button.hpp"
#include "TQ/ListBox.hpp"
#include "TQ/Panel.hpp"
#include "TQ/PanelImpl.hpp"
#include "TQ/PopUp.hpp"
#include "TQ/SplitButton.hpp"
#include "TQ/TreeView.hpp"

#include <algorithm>
#include <stdexcept>

namespace TQ {

namespace {

// Kept in a function-local static so it is built on first use; an empty std::function means no
// script is set.
Driver::ModalScript& Script()
{
    static Driver::ModalScript script;
    return script;
}

// True while a script runs; RunModalScript uses it to refuse nested runs.
bool scriptRunning = false;

std::string Utf8(std::u16string_view text) { return BV::Utf::ToUtf8(text); }

// The item the user acts on, after the checks every action shares; null when it takes no action now.
ItemState* Target(Panel& panel, short item, std::initializer_list<ItemType> kinds)
{
    PanelImpl& impl = ImplOf(panel);
    ItemState& state = impl.ItemAt(item);
    // A wrong item kind and a panel that takes no input both throw logic_error. A disabled or
    // hidden item is not an error: it yields null, which each action turns into false.
    if (std::find(kinds.begin(), kinds.end(), state.resource.type) == kinds.end())
        throw std::logic_error("item " + std::to_string(item) + " of panel " + std::to_string(impl.resourceId) + " is a " +
                               std::string(ItemTypeName(state.resource.type)));
    if (!impl.AcceptsInput())
        throw std::logic_error("panel " + std::to_string(impl.resourceId) + " takes no input now");
    return state.enabled && state.visible ? &state : nullptr;
}

void RaiseListSelection(ItemState& state)
{
    // The dynamic_cast skips observed sources that are not a ListBox, so only list observers get
    // the event.
    PanelImpl::NotifyItem<ListBoxObserver>(state, [](ListBoxObserver& observer, Item& source) {
        if (auto* list = dynamic_cast<ListBox*>(&source)) observer.ListBoxSelectionChanged(ListBoxSelectionEvent(list));
    });
}

// Walks depth first in child order, using 1-based node numbers, hence number - 1. Example: roots
// {1}, where node 1 has children {2,3}, gives 1 at depth 0, then 2 and 3 at depth 1.
void AddTreeItems(const TreeState& tree, const std::vector<std::int32_t>& items, int depth, std::vector<TreeItemView>& out)
{
    for (const std::int32_t number : items) {
        const TreeNode& node = tree.nodes[number - 1];
        out.push_back({number, node.parent, depth, Utf8(node.text), node.normalIcon.GetResourceId()});
        AddTreeItems(tree, node.children, depth + 1, out);
    }
}

}  // namespace

// Called by ModalDialog::Invoke. A dialog opened from inside a script gets no script of its own and is
// cancelled, so nothing waits forever.
void RunModalScript(Panel& dialog)
{
    // With no script, or with one already running, the call returns at once and leaves the dialog
    // to its caller.
    if (scriptRunning || !Script()) return;
    scriptRunning = true;
    // The guard clears the flag whether the script returns or throws, so a failing script does not
    // block later dialogs.
    struct Done {
        ~Done() { scriptRunning = false; }
    } done;
    const Driver::ModalScript script = Script();  // a copy: the script may replace itself
    // Each run hands the script a fresh Driver.
    Driver driver;
    script(driver, dialog);
}

void Driver::SetModalScript(ModalScript script) { Script() = std::move(script); }
// Setting null makes later modal dialogs run no script.
void Driver::ClearModalScript() { Script() = nullptr; }

Panel* Driver::FindPanel(int resourceId)
{
    // Searched from the back of LivePanels, so the last entry with that id wins; the answer is
    // null when no entry matches.
    const std::vector<Panel*>& panels = LivePanels();
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if ((*it)->GetResourceId() == resourceId) return *it;
    return nullptr;
}

std::vector<Panel*> Driver::Panels() { return LivePanels(); }

bool Driver::Click(Panel& panel, short item)
{
    ItemState* state = Target(panel, item, {ItemType::PushButton, ItemType::IconButton});
    if (state == nullptr) return false;
    // Only the button's observers are told; nothing in the item's state changes.
    PanelImpl::NotifyItem<ButtonItemObserver>(*state, [](ButtonItemObserver& observer, Item& source) {
        if (auto* button = dynamic_cast<ButtonItem*>(&source)) observer.ButtonClicked(ButtonClickEvent(button));
    });
    return true;
}

bool Driver::ChooseSplitItem(Panel& panel, short item, short splitItem)
{
    ItemState* state = Target(panel, item, {ItemType::PushButton, ItemType::IconButton});
    // When Select refuses the choice, the call answers false and raises no event.
    if (state == nullptr || !state->choices.Select(splitItem)) return false;
    PanelImpl::NotifyItem<SplitButtonObserver>(*state, [](SplitButtonObserver& observer, Item& source) {
        if (auto* button = dynamic_cast<SplitButton*>(&source)) observer.SplitButtonChanged(SplitButtonChangeEvent(button));
    });
    return true;
}

bool Driver::ChoosePopUpItem(Panel& panel, short item, short popUpItem)
{
    ItemState* state = Target(panel, item, {ItemType::PopUp});
    if (state == nullptr || !state->choices.Select(popUpItem)) return false;
    PanelImpl::NotifyItem<PopUpObserver>(*state, [](PopUpObserver& observer, Item& source) {
        if (auto* popUp = dynamic_cast<PopUp*>(&source)) observer.PopUpChanged(PopUpChangeEvent(popUp));
    });
    return true;
}

bool Driver::SelectTreeItem(Panel& panel, short item, std::int32_t treeItem)
{
    ItemState* state = Target(panel, item, {ItemType::SingleSelTreeView});
    // -1 is stored without the existence check; any other number must name an existing node.
    if (state == nullptr || (treeItem != -1 && !state->tree.Exists(treeItem))) return false;
    state->tree.selected = treeItem;
    PanelImpl::NotifyItem<TreeViewObserver>(*state, [](TreeViewObserver& observer, Item& source) {
        if (auto* tree = dynamic_cast<TreeView*>(&source)) observer.TreeViewSelectionChanged(TreeViewSelectionEvent(tree));
    });
    return true;
}

bool Driver::SelectListRows(Panel& panel, short item, const std::vector<short>& rows)
{
    ItemState* state = Target(panel, item, {ItemType::MultiSelList});
    if (state == nullptr) return false;
    ListState& list = state->list;
    // Every row is checked before any is changed, so one out-of-range row (rows count from 1)
    // leaves the selection as it was and raises nothing.
    for (const short row : rows)
        if (row < 1 || row > list.RowCount()) return false;
    // The new set replaces the old one entirely, and duplicates in rows are harmless. One
    // selection event follows even if nothing changed.
    for (ListRow& row : list.rows) row.selected = false;
    for (const short row : rows) list.rows[row - 1].selected = true;
    RaiseListSelection(*state);
    return true;
}

bool Driver::DoubleClickListRow(Panel& panel, short item, short row)
{
    ItemState* state = Target(panel, item, {ItemType::MultiSelList});
    if (state == nullptr) return false;
    ListState& list = state->list;
    // A row outside 1..RowCount skips the selection step but still raises the double click with
    // that row number.
    if (row >= 1 && row <= list.RowCount()) {
        bool onlyThisRow = true;
        // Tests whether this row is already the only selected one. Example: row 2 alone selected
        // and row 2 double-clicked raises no selection event.
        for (int r = 1; r <= list.RowCount(); ++r) onlyThisRow = onlyThisRow && list.rows[r - 1].selected == (r == row);
        if (!onlyThisRow) {
            for (int r = 1; r <= list.RowCount(); ++r) list.rows[r - 1].selected = r == row;
            RaiseListSelection(*state);
        }
    }
    // Raised after any selection change, so observers already see the new selection when the
    // double click arrives.
    PanelImpl::NotifyItem<ListBoxObserver>(*state, [row](ListBoxObserver& observer, Item& source) {
        if (auto* listBox = dynamic_cast<ListBox*>(&source)) observer.ListBoxDoubleClicked(ListBoxDoubleClickEvent(listBox, row));
    });
    return true;
}

void Driver::Resize(Panel& panel, short dh, short dv)
{
    PanelImpl& impl = ImplOf(panel);
    if (!impl.AcceptsInput()) throw std::logic_error("panel " + std::to_string(impl.resourceId) + " takes no input now");
    // The deltas are added and narrowed back to short; observers then hear of the resize with the
    // same deltas.
    impl.rect.width = static_cast<short>(impl.rect.width + dh);
    impl.rect.height = static_cast<short>(impl.rect.height + dv);
    impl.RaiseResized(dh, dv);
}

bool Driver::Close(Panel& panel)
{
    PanelImpl& impl = ImplOf(panel);
    if (!impl.AcceptsInput()) throw std::logic_error("panel " + std::to_string(impl.resourceId) + " takes no input now");
    // If an observer refuses the close request, the panel stays as it is and the call answers
    // false.
    if (!impl.RaiseCloseRequest()) return false;
    if (impl.kind == PanelKind::Modal) {
        // A running modal dialog with no response yet gets 2, and a response already set is kept.
        // A non-modal panel is only hidden.
        if (impl.modalRunning && impl.response == 0) impl.response = 2;
    } else {
        impl.visible = false;
    }
    return true;
}

ItemView Driver::Read(const Panel& panel, short item) const
{
    // Reading needs no input acceptance and changes nothing.
    const ItemState& state = ImplOf(panel).ItemAt(item);
    ItemView view;
    view.number = item;
    view.type = state.resource.type;
    view.x = state.rect.x;
    view.y = state.rect.y;
    view.width = state.rect.width;
    view.height = state.rect.height;
    view.enabled = state.enabled;
    view.visible = state.visible;
    view.text = Utf8(state.text);
    view.tooltip = Utf8(state.tooltip);
    view.helpAnchor = Utf8(state.helpAnchor);
    view.icon = state.icon.GetResourceId();
    for (const ChoiceEntry& entry : state.choices.entries) view.choices.push_back({Utf8(entry.text), entry.icon.GetResourceId()});
    view.selectedChoice = state.choices.Selected();
    AddTreeItems(state.tree, state.tree.roots, 0, view.treeItems);
    view.selectedTreeItem = state.tree.selected;
    for (const TabField& field : state.list.fields)
        view.tabFields.push_back({field.begin, field.end, Utf8(field.headerText), field.headerIcon.GetResourceId(), field.sizeable});
    view.headerSynchron = state.list.headerSynchron;
    for (int r = 1; r <= state.list.RowCount(); ++r) {
        const ListRow& row = state.list.rows[r - 1];
        ListRowView rowView;
        rowView.selected = row.selected;
        // Each row gets exactly one text and one icon per field. Missing cells read as empty text
        // and icon 0, and cells beyond the field count are dropped. Example: 3 fields and a row
        // with 1 cell give texts {cell, "", ""}.
        for (std::size_t f = 0; f < state.list.fields.size(); ++f) {
            const bool has = f < row.cells.size();
            rowView.texts.push_back(has ? Utf8(row.cells[f].text.Units()) : std::string());
            rowView.icons.push_back(has ? row.cells[f].icon.GetResourceId() : 0);
        }
        // selectedRows collects 1-based row numbers in row order.
        if (row.selected) view.selectedRows.push_back(static_cast<short>(r));
        view.rows.push_back(std::move(rowView));
    }
    return view;
}

PanelView Driver::ReadPanel(const Panel& panel) const
{
    const PanelImpl& impl = ImplOf(panel);
    PanelView view;
    view.resourceId = impl.resourceId;
    view.kind = impl.kind;
    view.title = Utf8(impl.title);
    view.helpAnchor = Utf8(impl.helpAnchor);
    view.x = impl.rect.x;
    view.y = impl.rect.y;
    view.width = impl.rect.width;
    view.height = impl.rect.height;
    // The item count is narrowed to short to match item numbers.
    view.itemCount = static_cast<short>(impl.items.size());
    view.visible = impl.visible;
    view.opened = impl.opened;
    view.running = impl.modalRunning;
    view.eventProcessing = impl.eventProcessing;
    view.frontOrder = impl.frontOrder;
    return view;
}

}  // namespace TQ

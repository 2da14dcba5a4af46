#pragma once
// Inside of a panel (not for the add-on): what every item shows, kept apart from the item objects the
// add-on binds, so the driver can read and act on any item. Each item also lists the item objects bound
// to it, with the observers attached through each.

#include "BV/UniString.hpp"
#include "TQ/Icon.hpp"
#include "TQ/Observers.hpp"
#include "TQ/PanelResource.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace TQ {

class Item;
class Panel;

struct ItemRect {
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;
};

struct ChoiceEntry {
    std::u16string text;
    Icon icon;
};

// Entries of a pop-up or a split button, numbered from 1; -1 names the last entry. The selected entry is
// the one last chosen, kept as entries come and go before it; a pop-up with entries and no chosen entry
// has entry 1 selected.
struct ChoiceList {
    std::vector<ChoiceEntry> entries;
    short chosen = 0;  // 0: none chosen
    bool alwaysSelected = false;

    short Count() const { return static_cast<short>(entries.size()); }
    // The entry number pos names, or 0 when it names none.
    short Resolve(short pos) const;
    // -1 or Count()+1 appends; 1..Count() inserts before that entry. False for any other position.
    bool Insert(short pos, ChoiceEntry entry);
    // 0 deletes all.
    void Delete(short pos);
    bool Select(short pos);
    // -1 when none.
    short Selected() const;
};

struct TreeNode {
    std::int32_t parent = 0;
    std::u16string text;
    Icon normalIcon;
    std::vector<std::int32_t> children;
};

struct TreeState {
    std::vector<TreeNode> nodes;  // item N at index N-1
    std::vector<std::int32_t> roots;
    std::int32_t selected = -1;

    bool Exists(std::int32_t item) const { return item >= 1 && item <= static_cast<std::int32_t>(nodes.size()); }
};

struct TabField {
    short begin = 0;
    short end = 0;
    short justification = 0;
    short truncation = 0;
    bool hasSeparator = true;
    bool status = true;
    std::u16string headerText;
    Icon headerIcon;
    bool sizeable = true;
};

// A cell holds the text as it was given, so a text made for the cell moves in without a copy.
struct ListCell {
    BV::UniString text;
    Icon icon;
};

struct ListRow {
    std::vector<ListCell> cells;  // field N at index N-1
    bool selected = false;
};

struct ListState {
    std::vector<TabField> fields;
    bool headerSynchron = false;
    std::vector<ListRow> rows;

    short RowCount() const { return static_cast<short>(rows.size()); }
    // The row number pos names (-1: the last row), or 0.
    short Resolve(short pos) const;
};

struct BoundItem {
    Item* item;
    std::vector<EventObserver*> observers;
};

struct ItemState {
    ItemResource resource;
    ItemRect rect;     // what the item reports
    ItemRect pending;  // where a move/resize batch will leave it
    bool enabled = true;
    bool visible = true;
    std::u16string text;
    std::u16string tooltip;
    std::u16string helpAnchor;
    Icon icon;
    ChoiceList choices;
    TreeState tree;
    ListState list;
    std::vector<BoundItem> bound;

    BoundItem* FindBound(const Item* item);
};

struct PanelImpl {
    Panel* owner = nullptr;
    int resourceId = 0;
    GSResModule resModule = InvalidResModule;
    GSResModule iconResModule = InvalidResModule;
    PanelKind kind = PanelKind::Modal;
    std::u16string title;
    std::u16string helpAnchor;
    ItemRect rect;
    std::vector<ItemState> items;  // item N at index N-1
    std::vector<PanelObserver*> observers;
    bool visible = false;
    bool opened = false;
    int batchDepth = 0;
    // Modal dialogs.
    bool modalRunning = false;
    short response = 0;
    // Modeless panels.
    bool eventProcessing = false;
    std::uint64_t frontOrder = 0;

    // Throws std::logic_error for a number the panel has no item for.
    ItemState& ItemAt(short number);

    void RaiseOpenedOnce();
    // Asks the observers; true when the close was accepted.
    bool RaiseCloseRequest();
    void RaiseResized(short dh, short dv);
    // Items of a modal dialog act only while Invoke runs and no close was posted; those of a modeless
    // panel while it is shown and processes events.
    bool AcceptsInput() const;

    // Calls fn(observer, item object) for every observer of type Obs attached through each item object
    // bound to the item, once per observer object.
    template <typename Obs, typename Fn>
    static void NotifyItem(ItemState& state, Fn fn);
};

PanelImpl& ImplOf(const Panel& panel);

// Every panel object alive, oldest first.
const std::vector<Panel*>& LivePanels();

template <typename Obs, typename Fn>
void PanelImpl::NotifyItem(ItemState& state, Fn fn)
{
    // Copies, so handlers may attach and detach while being notified.
    const std::vector<BoundItem> bound = state.bound;
    for (const BoundItem& b : bound) {
        std::vector<const void*> done;
        for (EventObserver* observer : b.observers) {
            auto* typed = dynamic_cast<Obs*>(observer);
            if (typed == nullptr) continue;
            const void* object = dynamic_cast<const void*>(observer);
            bool already = false;
            for (const void* d : done) already = already || d == object;
            if (already) continue;
            done.push_back(object);
            fn(*typed, *b.item);
        }
    }
}

}  // namespace TQ

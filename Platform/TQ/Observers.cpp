/*
 * Supplies the do-nothing defaults of every observer notification, and the compound observer's
 * bulk attach and detach, which edit the observer list of each item object bound to each item of a
 * panel directly.
 */
#include "TQ/Observers.hpp"

#include "TQ/PanelImpl.hpp"

#include <algorithm>

namespace TQ {

EventObserver::~EventObserver() = default;

PanelObserver::~PanelObserver() = default;
void PanelObserver::PanelCloseRequested(const PanelCloseRequestEvent&, bool*) {}
void PanelObserver::PanelOpened(const PanelOpenEvent&) {}
void PanelObserver::PanelResized(const PanelResizeEvent&) {}

ItemObserver::~ItemObserver() = default;

ButtonItemObserver::~ButtonItemObserver() = default;
void ButtonItemObserver::ButtonClicked(const ButtonClickEvent&) {}

SplitButtonObserver::~SplitButtonObserver() = default;
void SplitButtonObserver::SplitButtonChanged(const SplitButtonChangeEvent&) {}

PopUpObserver::~PopUpObserver() = default;
void PopUpObserver::PopUpChanged(const PopUpChangeEvent&) {}

ListBoxDragSourceObserver::~ListBoxDragSourceObserver() = default;
ListBoxDropTargetObserver::~ListBoxDropTargetObserver() = default;

ListBoxObserver::~ListBoxObserver() = default;
void ListBoxObserver::ListBoxSelectionChanged(const ListBoxSelectionEvent&) {}
void ListBoxObserver::ListBoxDoubleClicked(const ListBoxDoubleClickEvent&) {}

TreeViewObserver::~TreeViewObserver() = default;
void TreeViewObserver::TreeViewSelectionChanged(const TreeViewSelectionEvent&) {}

CompoundItemObserver::~CompoundItemObserver() = default;

// Adds this object once to every item object bound at the time of the call; a second call adds no
// duplicate, and item objects bound later do not get it.
void CompoundItemObserver::AttachToAllItems(const Panel& panel)
{
    // Compared as EventObserver*, the pointer type the lists hold, so the find matches the entries
    // pushed here.
    EventObserver* self = this;
    for (ItemState& item : ImplOf(panel).items)
        for (BoundItem& bound : item.bound)
            if (std::find(bound.observers.begin(), bound.observers.end(), self) == bound.observers.end())
                bound.observers.push_back(self);
}

// Removes this object from each bound item object's list on the panel; a call when it is not
// attached changes nothing.
void CompoundItemObserver::DetachFromAllItems(const Panel& panel)
{
    EventObserver* self = this;
    for (ItemState& item : ImplOf(panel).items)
        for (BoundItem& bound : item.bound) std::erase(bound.observers, self);
}

}  // namespace TQ

/*
 * Implements the position rules of choices and list rows, item lookup by number, and the panel
 * notifications. Each notification iterates a copy of the observer list, so a handler may attach
 * or detach during the call.
 */
#include "TQ/PanelImpl.hpp"

#include <stdexcept>
#include <string>

namespace TQ {

short ChoiceList::Resolve(short pos) const
{
    // -1 names the last entry; on an empty list Count() is 0, so -1 also resolves to 0 (none).
    if (pos == -1) return Count();
    return pos >= 1 && pos <= Count() ? pos : 0;
}

bool ChoiceList::Insert(short pos, ChoiceEntry entry)
{
    if (pos == -1) pos = static_cast<short>(Count() + 1);
    if (pos < 1 || pos > Count() + 1) return false;
    entries.insert(entries.begin() + (pos - 1), std::move(entry));
    // Keeps the same entry chosen: with chosen 2, an insert at 1 makes chosen 3.
    if (chosen >= pos) ++chosen;
    return true;
}

void ChoiceList::Delete(short pos)
{
    if (pos == 0) {
        entries.clear();
        chosen = 0;
        return;
    }
    const short at = Resolve(pos);
    if (at == 0) return;
    entries.erase(entries.begin() + (at - 1));
    // Deleting the chosen entry clears the choice, so a pop-up falls back to entry 1; deleting one
    // before it shifts the number down.
    if (chosen == at) chosen = 0;
    else if (chosen > at) --chosen;
}

bool ChoiceList::Select(short pos)
{
    const short at = Resolve(pos);
    if (at == 0) return false;
    chosen = at;
    return true;
}

short ChoiceList::Selected() const
{
    if (chosen != 0) return chosen;
    return alwaysSelected && !entries.empty() ? 1 : -1;
}

short ListState::Resolve(short pos) const
{
    if (pos == -1) return RowCount();
    return pos >= 1 && pos <= RowCount() ? pos : 0;
}

BoundItem* ItemState::FindBound(const Item* item)
{
    for (BoundItem& b : bound)
        if (b.item == item) return &b;
    return nullptr;
}

ItemState& PanelImpl::ItemAt(short number)
{
    if (number < 1 || number > static_cast<int>(items.size()))
        throw std::logic_error("panel " + std::to_string(resourceId) + " has no item " + std::to_string(number));
    return items[number - 1];
}

void PanelImpl::RaiseOpenedOnce()
{
    if (opened) return;
    opened = true;
    const std::vector<PanelObserver*> copy = observers;
    for (PanelObserver* observer : copy) observer->PanelOpened(PanelOpenEvent(owner));
}

bool PanelImpl::RaiseCloseRequest()
{
    bool accepted = true;
    const std::vector<PanelObserver*> copy = observers;
    for (PanelObserver* observer : copy) observer->PanelCloseRequested(PanelCloseRequestEvent(owner), &accepted);
    return accepted;
}

void PanelImpl::RaiseResized(short dh, short dv)
{
    const std::vector<PanelObserver*> copy = observers;
    for (PanelObserver* observer : copy) observer->PanelResized(PanelResizeEvent(owner, dh, dv));
}

bool PanelImpl::AcceptsInput() const
{
    // A modal dialog stops taking input as soon as a close is posted, even before Invoke returns.
    if (kind == PanelKind::Modal) return modalRunning && response == 0;
    return visible && eventProcessing;
}

}  // namespace TQ

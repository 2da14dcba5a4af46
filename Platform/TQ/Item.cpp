/*
 * Item objects keep only a panel pointer and an item number, and every read or write goes through
 * State() to the ItemState the panel holds, so several objects bound to the same item share its
 * text, flags and rectangle. Each constructor adds the object to that state's bound list, where
 * the observers attached through it are kept, and the destructor removes it again; the destructor
 * reaches the panel through its pointer, so the panel must still exist then.
 */
#include "TQ/Item.hpp"

#include "BV/UniString.hpp"
#include "TQ/Panel.hpp"
#include "TQ/PanelImpl.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace TQ {

namespace {

void Bind(Item* object, const Panel& panel, short id)
{
    // The entry starts with no observers; Attach and Detach later find it by the object's address.
    ImplOf(panel).ItemAt(id).bound.push_back({object, {}});
}

}  // namespace

Item::Item(const Panel& panel, short item) : panel_(&panel), id_(item)
{
    Bind(this, panel, item);
}

Item::Item(const Panel& panel, short item, std::initializer_list<ItemType> accepted) : panel_(&panel), id_(item)
{
    ItemState& state = ImplOf(panel).ItemAt(item);
    // The kind is checked before Bind, so a rejected object leaves no entry in the bound list.
    if (std::find(accepted.begin(), accepted.end(), state.resource.type) == accepted.end())
        throw std::logic_error("item " + std::to_string(item) + " of panel " + std::to_string(panel.GetResourceId()) +
                               " is a " + std::string(ItemTypeName(state.resource.type)));
    Bind(this, panel, item);
}

Item::~Item()
{
    std::vector<BoundItem>& bound = State().bound;
    // Removes every entry of this object, so the panel keeps no pointer to it after destruction.
    std::erase_if(bound, [this](const BoundItem& b) { return b.item == this; });
}

ItemState& Item::State() const { return ImplOf(*panel_).ItemAt(id_); }

Panel* Item::GetPanel() const { return const_cast<Panel*>(panel_); }

void Item::Enable() { State().enabled = true; }
void Item::Disable() { State().enabled = false; }
void Item::SetStatus(bool enabled) { State().enabled = enabled; }
bool Item::IsEnabled() const { return State().enabled; }

void Item::Show() { State().visible = true; }
void Item::Hide() { State().visible = false; }
void Item::SetVisibility(bool visible) { State().visible = visible; }
bool Item::IsVisible() const { return State().visible; }

void Item::Move(short dh, short dv) { MoveAndResize(dh, dv, 0, 0); }
void Item::Resize(short dh, short dv) { MoveAndResize(0, 0, dh, dv); }

void Item::MoveAndResize(short dh, short dv, short dWidth, short dHeight)
{
    ItemState& state = State();
    state.pending.x = static_cast<short>(state.pending.x + dh);
    state.pending.y = static_cast<short>(state.pending.y + dv);
    state.pending.width = static_cast<short>(state.pending.width + dWidth);
    state.pending.height = static_cast<short>(state.pending.height + dHeight);
    // Changes add up in the pending rectangle, and rect follows only outside a batch: two Move(5,
    // 0) inside a batch raise pending.x by 10 while GetX still returns the old x.
    if (ImplOf(*panel_).batchDepth == 0) state.rect = state.pending;
}

short Item::GetX() const { return State().rect.x; }
short Item::GetY() const { return State().rect.y; }
short Item::GetWidth() const { return State().rect.width; }
short Item::GetHeight() const { return State().rect.height; }

void Item::Attach(ItemObserver& observer)
{
    EventObserver* o = &observer;
    BoundItem* bound = State().FindBound(this);
    // The same observer attached twice through one object is kept once.
    if (std::find(bound->observers.begin(), bound->observers.end(), o) == bound->observers.end())
        bound->observers.push_back(o);
}

void Item::Detach(ItemObserver& observer)
{
    EventObserver* o = &observer;
    // Only this object's entry changes; the same observer attached through another object of the
    // item stays.
    std::erase(State().FindBound(this)->observers, o);
}

void Item::SetOwnText(const BV::UniString& text) { State().text = text.Units(); }
std::u16string_view Item::OwnTextUnits() const { return State().text; }

}  // namespace TQ

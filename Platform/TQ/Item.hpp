#pragma once
// An item object: binds the add-on to item N of a panel. What the item shows lives in the panel; the
// object is the source of the events the item raises and carries the observers attached through it.

#include "TQ/ItemType.hpp"

#include <initializer_list>
#include <string_view>

namespace BV {
class UniString;
}

namespace TQ {

class ItemObserver;
class Panel;
struct ItemState;

class Item {
public:
    // Throws std::logic_error when the panel has no such item.
    Item(const Panel& panel, short item);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    Panel* GetPanel() const;
    short GetId() const { return id_; }

    void Enable();
    void Disable();
    void SetStatus(bool enabled);
    bool IsEnabled() const;

    void Show();
    void Hide();
    void SetVisibility(bool visible);
    bool IsVisible() const;

    // Changes, not positions; inside a panel's move/resize batch they show at its end.
    void Move(short dh, short dv);
    void Resize(short dh, short dv);
    void MoveAndResize(short dh, short dv, short dWidth, short dHeight);
    short GetX() const;
    short GetY() const;
    short GetWidth() const;
    short GetHeight() const;

    void Attach(ItemObserver& observer);
    void Detach(ItemObserver& observer);

protected:
    // Throws std::logic_error when the resource item is of none of the accepted kinds.
    Item(const Panel& panel, short item, std::initializer_list<ItemType> accepted);
    ItemState& State() const;

    // The item's own text (buttons, static texts).
    void SetOwnText(const BV::UniString& text);
    std::u16string_view OwnTextUnits() const;

private:
    const Panel* panel_;
    short id_;
};

}  // namespace TQ

/*
 * Binds button objects to push-button or icon-button items and routes their text and icon to the
 * item's state.
 */
#include "TQ/Button.hpp"

#include "TQ/PanelImpl.hpp"

namespace TQ {

ButtonItem::ButtonItem(const Panel& panel, short item) : Item(panel, item, {ItemType::PushButton, ItemType::IconButton}) {}
ButtonItem::~ButtonItem() = default;

void ButtonItem::SetText(const BV::UniString& text) { SetOwnText(text); }
void ButtonItem::SetIcon(const Icon& icon) { State().icon = icon; }
Icon ButtonItem::GetIcon() const { return State().icon; }

Button::Button(const Panel& panel, short item) : ButtonItem(panel, item) {}
Button::~Button() = default;

}  // namespace TQ

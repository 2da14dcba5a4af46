/*
 * Binds only to LeftText items; the text itself lives in the panel.
 */
#include "TQ/LeftText.hpp"

namespace TQ {

LeftText::LeftText(const Panel& panel, short item) : Item(panel, item, {ItemType::LeftText}) {}
LeftText::~LeftText() = default;

void LeftText::SetText(const BV::UniString& text) { SetOwnText(text); }

}  // namespace TQ

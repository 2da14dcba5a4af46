/*
 * Builds a separator: a panel Item of ItemType::Separator with nothing of its own.
 */
#include "TQ/Separator.hpp"

namespace TQ {

Separator::Separator(const Panel& panel, short item) : Item(panel, item, {ItemType::Separator}) {}
Separator::~Separator() = default;

}  // namespace TQ

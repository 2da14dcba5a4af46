/*
 * Keeps the installed lookup in one file-local pointer that the setter overwrites and the getter
 * reads back unchanged.
 */
#include "OLX/ElementLookup.hpp"

namespace OLX {

namespace {
ElementLookup* installedLookup = nullptr;
}

ElementLookup::~ElementLookup() = default;

void SetElementLookup(ElementLookup* lookup) { installedLookup = lookup; }

ElementLookup* GetElementLookup() { return installedLookup; }

}  // namespace OLX

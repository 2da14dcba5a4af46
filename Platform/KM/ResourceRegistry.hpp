#pragma once
// Resource modules known to the process by their 64-bit id, so that a library given only an id (a dialog
// built "from resource 32600 of module M") can reach the module's resources.

#include "KM/ResourceModule.hpp"

#include <cstdint>

namespace KM {

// Registers (or replaces) the module behind id; a null module forgets the id.
void RegisterResourceModule(std::int64_t id, const ResourceModule* module);

// The module registered under id, or null.
const ResourceModule* FindResourceModule(std::int64_t id);

}  // namespace KM

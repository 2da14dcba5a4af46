#pragma once
// The resource modules a process knows: the image cache of each loaded add-on module (opened at its attach,
// closed at its detach) and the host application's own resource module.

#include "KM/ResourceModule.hpp"

#include <cstddef>

// Opens the resource cache of the module at moduleHandle over its embedded resources; answers its id.
GSResModule KMInitModuleImageCache(const void* moduleHandle, const KM::EmbeddedResource* resources, std::size_t count);
// Closes the cache; the id names nothing afterwards.
void KMRemoveModuleImageCache(GSResModule module);
// The host application's resource module (icons by id).
GSResModule KMGetApplicationResModule();

namespace KM {

// Tells the library the module is gone: it forgets everything it kept for the id.
void ResModuleClosed(GSResModule module);

// The host sets its application resources (null: none); the module must outlive its registration.
void SetApplicationResourceModule(const ResourceModule* module);

// The open cache of the module at moduleHandle, or InvalidResModule (the host reads a module's menus).
GSResModule FindModuleImageCache(const void* moduleHandle);

// The module behind an id, or null.
const ResourceModule* GetResourceModule(GSResModule module);

}  // namespace KM

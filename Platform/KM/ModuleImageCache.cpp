/*
 * Keeps one EmbeddedResourceModule per loaded add-on module, owned by a map keyed by id, and
 * registers each in the resource registry under that id so lookups by id reach it. Removal
 * unregisters first and then destroys the module.
 */
#include "KM/ModuleImageCache.hpp"

#include "KM/EmbeddedResourceModule.hpp"
#include "KM/ResourceRegistry.hpp"

#include <map>
#include <memory>

namespace {

constexpr GSResModule ApplicationResModule = 1;

struct ModuleCache {
    const void* moduleHandle;
    std::unique_ptr<KM::EmbeddedResourceModule> resources;
};

std::map<GSResModule, ModuleCache>& Caches()
{
    static std::map<GSResModule, ModuleCache> caches;
    return caches;
}

// Ids start at 1000 and only grow, staying apart from the application module's id 1.
GSResModule nextId = 1000;

}  // namespace

GSResModule KMInitModuleImageCache(const void* moduleHandle, const KM::EmbeddedResource* resources, std::size_t count)
{
    const GSResModule id = nextId++;
    auto module = std::make_unique<KM::EmbeddedResourceModule>(resources, count);
    // The raw pointer stays valid after the move below, since the map takes over the same heap
    // object.
    KM::RegisterResourceModule(id, module.get());
    Caches().emplace(id, ModuleCache{moduleHandle, std::move(module)});
    return id;
}

void KMRemoveModuleImageCache(GSResModule module)
{
    KM::RegisterResourceModule(module, nullptr);
    Caches().erase(module);
}

GSResModule KMGetApplicationResModule() { return ApplicationResModule; }

namespace KM {

void ResModuleClosed(GSResModule module)
{
    // The application module is not owned here and stays registered.
    if (module == ApplicationResModule) return;
    RegisterResourceModule(module, nullptr);
    Caches().erase(module);
}

void SetApplicationResourceModule(const ResourceModule* module) { RegisterResourceModule(ApplicationResModule, module); }

GSResModule FindModuleImageCache(const void* moduleHandle)
{
    // Linear scan; answers the first id, in id order, whose handle matches.
    for (const auto& [id, cache] : Caches())
        if (cache.moduleHandle == moduleHandle) return id;
    return InvalidResModule;
}

const ResourceModule* GetResourceModule(GSResModule module) { return FindResourceModule(module); }

}  // namespace KM

/*
 * Maps ids to resource modules in a function-local map without owning them; registering null
 * erases the id, and an unknown id finds null.
 */
#include "KM/ResourceRegistry.hpp"

#include <map>

namespace KM {

namespace {

std::map<std::int64_t, const ResourceModule*>& Modules()
{
    static std::map<std::int64_t, const ResourceModule*> modules;
    return modules;
}

}  // namespace

void RegisterResourceModule(std::int64_t id, const ResourceModule* module)
{
    if (module == nullptr)
        Modules().erase(id);
    else
        Modules()[id] = module;
}

const ResourceModule* FindResourceModule(std::int64_t id)
{
    const auto it = Modules().find(id);
    return it == Modules().end() ? nullptr : it->second;
}

}  // namespace KM

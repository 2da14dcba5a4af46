/*
 * Keeps resources in a map keyed by type, id and variant; Add inserts or overwrites an entry, and
 * lookups copy its bytes out.
 */
#include "KM/MemoryResourceModule.hpp"

namespace KM {

void MemoryResourceModule::Add(const std::string& type, int id, const std::string& bytes, const std::string& variant)
{
    resources_[{type, id, variant}] = bytes;
}

bool MemoryResourceModule::GetResource(const char* type, int id, std::string& bytes) const
{
    return GetResourceVariant(type, id, "", bytes);
}

bool MemoryResourceModule::GetResourceVariant(const char* type, int id, const char* variant, std::string& bytes) const
{
    if (type == nullptr) return false;
    // A null variant is looked up as the empty one.
    const auto it = resources_.find({type, id, variant != nullptr ? variant : ""});
    if (it == resources_.end()) return false;
    bytes = it->second;
    return true;
}

}  // namespace KM

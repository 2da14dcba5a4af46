/*
 * Answers lookups by scanning the embedded table in order and copying the bytes of the first entry
 * whose type, id and variant all match. GetResource is the lookup with the empty variant, and a
 * null variant on either side counts as empty.
 */
#include "KM/EmbeddedResourceModule.hpp"

#include <cstring>

namespace KM {

bool EmbeddedResourceModule::GetResource(const char* type, int id, std::string& bytes) const
{
    return GetResourceVariant(type, id, "", bytes);
}

bool EmbeddedResourceModule::GetResourceVariant(const char* type, int id, const char* variant, std::string& bytes) const
{
    if (type == nullptr) return false;
    if (variant == nullptr) variant = "";
    for (std::size_t i = 0; i < count_; ++i) {
        const EmbeddedResource& resource = resources_[i];
        const char* resourceVariant = resource.variant != nullptr ? resource.variant : "";
        if (resource.id == id && std::strcmp(resource.type, type) == 0 && std::strcmp(resourceVariant, variant) == 0) {
            bytes.assign(reinterpret_cast<const char*>(resource.data), resource.size);
            return true;
        }
    }
    return false;
}

}  // namespace KM

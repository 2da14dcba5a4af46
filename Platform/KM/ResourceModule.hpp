#pragma once
// Resource modules of the platform: the add-on's own resources (embedded in the module at build time from
// Resources/) and the host application's resources (icons by id).

#include <cstddef>
#include <cstdint>
#include <string>

// Resource modules are named by a 64-bit id; -1 is none.
using GSResModule = std::int64_t;
inline constexpr GSResModule InvalidResModule = -1;

namespace KM {

// One embedded resource: a four-letter type ("STRS", "BVTQ", "DLGH", "MDID", "ICON"), an id and its bytes.
// A variant names one of several images of a resource by its name suffix ("&96", "&192"); "" otherwise.
struct EmbeddedResource {
    const char* type;
    int id;
    const unsigned char* data;
    std::size_t size;
    const char* variant = "";
};

class ResourceModule {
public:
    virtual ~ResourceModule() = default;
    // The bytes of resource (type, id); false when the module has no such resource.
    virtual bool GetResource(const char* type, int id, std::string& bytes) const = 0;
    // The bytes of one variant of resource (type, id); the empty variant is GetResource.
    virtual bool GetResourceVariant(const char* type, int id, const char* variant, std::string& bytes) const
    {
        return (variant == nullptr || variant[0] == '\0') && GetResource(type, id, bytes);
    }
};

}  // namespace KM

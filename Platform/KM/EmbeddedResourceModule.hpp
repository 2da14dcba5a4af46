#pragma once
// A resource module over a table of resources embedded in a module's image.

#include "KM/ResourceModule.hpp"

namespace KM {

class EmbeddedResourceModule : public ResourceModule {
public:
    // The table must outlive this object (it lives in the module's image).
    EmbeddedResourceModule(const EmbeddedResource* resources, std::size_t count) : resources_(resources), count_(count) {}

    bool GetResource(const char* type, int id, std::string& bytes) const override;
    bool GetResourceVariant(const char* type, int id, const char* variant, std::string& bytes) const override;

private:
    const EmbeddedResource* resources_;
    std::size_t count_;
};

}  // namespace KM

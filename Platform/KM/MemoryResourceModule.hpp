#pragma once
// A resource module filled at run time: the host application's own resources, and test fixtures.

#include "KM/ResourceModule.hpp"

#include <map>
#include <string>
#include <tuple>

namespace KM {

class MemoryResourceModule : public ResourceModule {
public:
    void Add(const std::string& type, int id, const std::string& bytes, const std::string& variant = "");

    bool GetResource(const char* type, int id, std::string& bytes) const override;
    bool GetResourceVariant(const char* type, int id, const char* variant, std::string& bytes) const override;

private:
    std::map<std::tuple<std::string, int, std::string>, std::string> resources_;
};

}  // namespace KM

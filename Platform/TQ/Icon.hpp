#pragma once
// An icon reference: a resource module and an icon id in it, or no icon at all.

#include "KM/ResourceModule.hpp"

#include <cstdint>

namespace TQ {

class Icon {
public:
    constexpr Icon() = default;
    constexpr Icon(GSResModule resModule, std::int32_t resId) : module_(resModule), id_(resId), empty_(false) {}

    constexpr bool IsEmpty() const { return empty_; }
    constexpr GSResModule GetResourceModule() const { return module_; }
    // 0 for the empty icon.
    constexpr std::int32_t GetResourceId() const { return empty_ ? 0 : id_; }

    friend constexpr bool operator==(const Icon&, const Icon&) = default;

private:
    GSResModule module_ = InvalidResModule;
    std::int32_t id_ = 0;
    bool empty_ = true;
};

}  // namespace TQ

#pragma once
// An IFC object of the host's model as the object accessor names it: an opaque number of the host's.

#include "BV/HashSet.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace OLX {

class ObjectID {
public:
    constexpr ObjectID() = default;
    constexpr explicit ObjectID(std::uint64_t value) : value_(value) {}

    constexpr std::uint64_t GetValue() const { return value_; }

    friend constexpr bool operator==(const ObjectID&, const ObjectID&) = default;

private:
    std::uint64_t value_ = 0;
};

using ObjectIDSet = BV::HashSet<ObjectID>;

}  // namespace OLX

template <>
struct std::hash<OLX::ObjectID> {
    std::size_t operator()(const OLX::ObjectID& id) const noexcept { return std::hash<std::uint64_t>()(id.GetValue()); }
};

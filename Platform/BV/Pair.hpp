/*
 * Pairs compare member by member; the hash mixes the second member's hash with shifted copies of
 * the first's and a constant, so the two members are not combined symmetrically.
 */
#pragma once
// Two values as one, hashable when both are.

#include <cstddef>
#include <functional>

namespace BV {

template <typename First, typename Second>
struct Pair {
    First first{};
    Second second{};

    friend bool operator==(const Pair&, const Pair&) = default;
};

}  // namespace BV

template <typename First, typename Second>
struct std::hash<BV::Pair<First, Second>> {
    std::size_t operator()(const BV::Pair<First, Second>& pair) const noexcept
    {
        const std::size_t h = std::hash<First>()(pair.first);
        return h ^ (std::hash<Second>()(pair.second) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    }
};

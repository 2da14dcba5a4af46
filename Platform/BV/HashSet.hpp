#pragma once
// The platform's hash set: hashed look-up, members enumerated in insertion order.
// Header-only so its memory is taken by the module that uses it.

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace BV {

template <typename T>
class HashSet {
public:
    std::size_t GetSize() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    bool Contains(const T& item) const { return index_.find(item) != index_.end(); }

    // False when the item was already a member.
    bool Add(const T& item)
    {
        if (!index_.insert(item).second) return false;
        items_.push_back(item);
        return true;
    }

    void Clear()
    {
        items_.clear();
        index_.clear();
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
    std::unordered_set<T> index_;
};

}  // namespace BV

#pragma once
// The platform's growable array. Header-only so its memory is taken by the module that uses it.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace BV {

template <typename T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}

    std::size_t GetSize() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    void Push(const T& item) { items_.push_back(item); }
    void Push(T&& item) { items_.push_back(std::move(item)); }
    void Delete(std::size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
    void Clear() { items_.clear(); }
    // Grows at least geometrically, so that callers asking for a little more each time stay linear.
    void EnsureCapacity(std::size_t capacity)
    {
        if (capacity > items_.capacity()) items_.reserve(std::max(capacity, 2 * items_.capacity()));
    }

    T& operator[](std::size_t index) { return items_[index]; }
    const T& operator[](std::size_t index) const { return items_[index]; }
    T& GetLast() { return items_.back(); }
    const T& GetLast() const { return items_.back(); }

    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);
    std::size_t FindFirst(const T& item) const
    {
        const auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? NotFound : static_cast<std::size_t>(it - items_.begin());
    }
    bool Contains(const T& item) const { return FindFirst(item) != NotFound; }
    // Removes the first element equal to item; true when one was removed.
    bool DeleteFirst(const T& item)
    {
        const std::size_t at = FindFirst(item);
        if (at == NotFound) return false;
        Delete(at);
        return true;
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const Array& a, const Array& b) { return a.items_ == b.items_; }

private:
    std::vector<T> items_;
};

}  // namespace BV

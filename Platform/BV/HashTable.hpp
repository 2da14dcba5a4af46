#pragma once
// The platform's hash table: hashed look-up, entries enumerated in insertion order.
// Header-only so its memory is taken by the module that uses it.

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace BV {

template <typename Key, typename Value>
class HashTable {
public:
    struct Entry {
        Key key;
        Value value;
    };

    std::size_t GetSize() const { return entries_.size(); }
    bool IsEmpty() const { return entries_.empty(); }
    bool ContainsKey(const Key& key) const { return index_.find(key) != index_.end(); }

    // Adds the entry at the end; an existing key keeps its value and false is returned.
    bool Add(const Key& key, const Value& value)
    {
        if (ContainsKey(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{key, value});
        return true;
    }

    // Null when the key is absent.
    Value* GetPtr(const Key& key)
    {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    const Value* GetPtr(const Key& key) const
    {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }

    // The value under key, created at the end when the key is absent.
    Value& operator[](const Key& key)
    {
        if (Value* found = GetPtr(key)) return *found;
        index_.emplace(key, entries_.size());
        entries_.push_back(Entry{key, Value()});
        return entries_.back().value;
    }

    void Clear()
    {
        entries_.clear();
        index_.clear();
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t> index_;
};

}  // namespace BV

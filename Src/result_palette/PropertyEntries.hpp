#pragma once
// The entries of the Properties Filter: "property set:property" for every property that the listed rows'
// missing-properties fields name, distinct, in first-seen order.

#include "BV/HashTable.hpp"

#include <string>

namespace Gridmark {

class PropertyEntries {
public:
    // Adds the entries of one row's MissingPropertiesText: its '>' groups in order, within a group its
    // ';' properties in order. A group without a property list (no second ':' piece) gives none.
    void Add(const std::string& missingProperties);

    bool IsEmpty() const { return entries_.IsEmpty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    BV::HashTable<std::string, bool> entries_;
    // Rows of one type mostly repeat the same text: each distinct text is split once.
    BV::HashTable<std::string, bool> textsSeen_;
};

}  // namespace Gridmark

#pragma once
// The relation tables the host fills for one IFC export translator; keys and values are GUID texts.

#include "BV/HashSet.hpp"
#include "BV/HashTable.hpp"
#include "BV/Pair.hpp"
#include "BV/UniString.hpp"

struct TranslatorRelations {
    using Table = BV::HashTable<BV::UniString, BV::UniString>;

    Table containment;  // an element -> the element that contains it
    Table relations2;
    Table relations3;
    BV::HashSet<BV::Pair<BV::UniString, BV::UniString>> relationPairs;
    Table relations5;
};

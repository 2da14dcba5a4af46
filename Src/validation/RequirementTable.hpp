#pragma once
// What the Industry Mapping workbook asks of each class key: property set name to property names.

#include "BV/Array.hpp"
#include "BV/HashTable.hpp"
#include "BV/UniString.hpp"

namespace Gridmark {

using PropertyNameList = BV::Array<BV::UniString>;
// Property set name to its property names, in insertion order. Also the shape of one element's
// requirement and of its findings.
using PropertySetTable = BV::HashTable<BV::UniString, PropertyNameList>;
// ClassKey ("IfcWall:STANDARD") to the property sets required under it.
using RequirementTable = BV::HashTable<BV::UniString, PropertySetTable>;

// The class name, ":", then the predefined type, object type or "Need not specify".
BV::UniString ClassKey(const BV::UniString& className, const BV::UniString& typeText);

}  // namespace Gridmark

/*
 * Builds the class keys that index the requirement table from a class name and a type.
 */
#include "validation/RequirementTable.hpp"

namespace Gridmark {

BV::UniString ClassKey(const BV::UniString& className, const BV::UniString& typeText)
{
    BV::UniString key = className;
    key += u':';
    key += typeText;
    return key;
}

}  // namespace Gridmark

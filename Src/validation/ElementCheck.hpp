#pragma once
// Checks the building elements and systems of an IFC4 file against the requirement table, writing one
// result row for each element that lacks a required property set, property or value.

#include "validation/RequirementTable.hpp"

#include "BV/UniString.hpp"

#include <ifcparse/Ifc4.h>
#include <ifcparse/IfcFile.h>

#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>


namespace Gridmark {

// Product classes without a PredefinedType: looked up only under "<class>:Need not specify".
inline constexpr std::array<std::string_view, 5> NoPredefinedTypeClasses{
    "IfcProject", "IfcSite", "IfcBuilding", "IfcBuildingStorey", "IfcVirtualElement"};

// An element that could not be checked: an exception outside the look-up of its class key ends the check,
// since passing the element over would report it as meeting its requirement. what() is the cause.
class ElementCheckError : public std::runtime_error {
public:
    ElementCheckError(std::string element, const std::string& cause)
        : std::runtime_error(cause), element_(std::move(element))
    {
    }
    // "#15 IfcWall 1Oq3bH7Nz0XvK6m9cTeW02": its instance number, class and GlobalId where readable.
    const std::string& Element() const { return element_; }

private:
    std::string element_;
};

// Products, then distribution systems, then building systems, each in the IFC library's list order.
// A file in another schema than IFC4 gives no row. Throws ElementCheckError for an element that cannot
// be read; std::bad_alloc passes unchanged.
void CheckModelElements(IfcParse::IfcFile& file, const RequirementTable& table, std::ostream& result);

// Checks one instance and writes its row when it has findings. useNoPredefinedTypeClasses is true for
// products only.
void CheckElement(const Ifc4::IfcObject& element, const RequirementTable& table, bool useNoPredefinedTypeClasses,
                  std::ostream& result);

// What an instance is checked against. The requirement is read in place: the table outlives the check.
struct ElementRequirement {
    enum class Outcome {
        Skipped,      // no key of the instance's class applies, or its type could not be read
        Unrequired,   // nothing to check
        Required
    };
    Outcome outcome = Outcome::Skipped;
    const PropertySetTable* sets = nullptr;  // set when Required
};

// Key order: "<class>:<PredefinedType>" (the ObjectType for USERDEFINED, "Need not specify" for
// NOTDEFINED or an unset PredefinedType), then "<class>:Need not specify".
ElementRequirement ResolveElementRequirement(const Ifc4::IfcObject& element, const BV::UniString& className,
                                             const RequirementTable& table, bool useNoPredefinedTypeClasses);

// The findings of one element: property set name to the required properties not found (the whole list
// when the set is not there), and to the required single values that are empty.
struct ElementFindings {
    PropertySetTable MissingProperties;
    PropertySetTable MissingValues;
};

// Compares the element's own property sets (not those of its type object) with its requirement.
ElementFindings CollectFindings(const Ifc4::IfcObject& element, const PropertySetTable& requirement);

}  // namespace Gridmark

/*
 * Does what a plain IfcOpenShell reader of properties would do. For each product it follows the
 * IsDefinedBy relations to their property sets and reads each property's name and, for single
 * values, whether a nominal value is set. The tally counts products, sets, properties and set
 * values, and sums the name lengths.
 */
#include "BaselineRead.hpp"

#include <ifcparse/Ifc4.h>
#include <ifcparse/IfcFile.h>

namespace GridmarkBench {

BaselineTally ReadAllProductProperties(IfcParse::IfcFile& file)
{
    BaselineTally tally;
    const auto products = file.instances_by_type<Ifc4::IfcProduct>();
    for (Ifc4::IfcProduct* product : *products) {
        ++tally.products;
        const auto relations = product->IsDefinedBy();
        for (Ifc4::IfcRelDefinesByProperties* relation : *relations) {
            // The relation can point to a definition that is not an IfcPropertySet; the cast then
            // yields null.
            auto* set = relation->RelatingPropertyDefinition()->as<Ifc4::IfcPropertySet>();
            if (set == nullptr) continue;  // quantity sets and other definitions hold no properties
            ++tally.propertySets;
            // A set's Name is optional, so its length counts only when it is present.
            if (const auto name = set->Name()) tally.nameBytes += name->size();
            const auto properties = set->HasProperties();
            for (Ifc4::IfcProperty* property : *properties) {
                ++tally.properties;
                tally.nameBytes += property->Name().size();
                if (auto* single = property->as<Ifc4::IfcPropertySingleValue>()) {
                    if (single->NominalValue() != nullptr) ++tally.valuesSet;
                }
            }
        }
    }
    return tally;
}

}  // namespace GridmarkBench

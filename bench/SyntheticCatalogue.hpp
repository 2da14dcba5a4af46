#pragma once
// What the synthetic model holds and what its workbook asks: classes, their predefined types, their
// property sets, and the requirement keys. The model generator and the workbook generator both read
// this one table, so the workbook always matches the model.

#include <cstddef>
#include <vector>

namespace GridmarkBench {

enum class ValueKind { Label, Identifier, Boolean, Integer, Real, Length, Enumerated };

struct PropertySpec {
    const char* name;
    ValueKind kind;
};

struct PropertySetSpec {
    const char* name;
    std::vector<PropertySpec> properties;
};

// How the element's PredefinedType is written. A null literal leaves the attribute unset; objectType
// goes with USERDEFINED (null: ObjectType unset).
struct TypeShare {
    const char* literal;
    const char* objectType;
    unsigned weight;
};

// Attribute layout of the IFC4 entity, so the STEP line has the right argument count.
enum class EntityLayout {
    Element,        // IfcWall, IfcSlab, IfcBeam, IfcColumn, IfcPipeSegment, IfcDuctSegment: 9 arguments
    DoorOrWindow,   // IfcDoor, IfcWindow: 13 arguments, PredefinedType 11th
    DistributionSystem,  // 7 arguments, PredefinedType last
    BuildingSystem,      // 7 arguments, PredefinedType 6th
};

// One requirement key of the workbook: column J's text (as the workbook writes it) and the discipline.
struct RequirementKey {
    const char* discipline;
    const char* typeText;
};

struct ClassSpec {
    const char* ifcClass;
    const char* stepName;       // upper-case STEP keyword
    const char* displayName;    // element names are "<displayName> <number>"
    EntityLayout layout;
    unsigned weight;            // share among the building elements (systems: ignored)
    std::vector<TypeShare> types;
    std::vector<PropertySetSpec> propertySets;  // the counting sets (Pset_ / SGPset_)
    const char* quantitySet;    // null: none
    std::vector<RequirementKey> requirements;
};

// Building element classes, in the order the generator draws from.
const std::vector<ClassSpec>& ElementClasses();
// IfcDistributionSystem and IfcBuildingSystem.
const std::vector<ClassSpec>& SystemClasses();
// IfcSite, IfcBuilding, IfcBuildingStorey: looked up under "Need not specify" only.
const std::vector<ClassSpec>& SpatialClasses();

// A set that no requirement names (an exporter's own set): read by a plain reader, passed over by the check.
const PropertySetSpec& ExporterPropertySet();

}  // namespace GridmarkBench

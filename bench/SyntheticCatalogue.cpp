/*
 * Builds the fixed tables that describe the synthetic model's element, system and spatial classes,
 * plus one extra property set. Each Make function fills a fresh vector of ClassSpec, and the
 * public accessors hold that vector in a function-local static, so it is built on the first call
 * and the same object is returned afterwards. CommonSet puts the two shared properties in front of
 * a class's own common properties. Every TypeShare list below has weights that add up to 100, and
 * so do the element class weights.
 */
#include "SyntheticCatalogue.hpp"

namespace GridmarkBench {

namespace {

using K = ValueKind;

// Reference and IsExternal always come first, then the extras in the order given. For example,
// Pset_WallCommon ends up with five properties: Reference, IsExternal, LoadBearing, FireRating,
// ThermalTransmittance.
PropertySetSpec CommonSet(const char* name, std::vector<PropertySpec> extra)
{
    PropertySetSpec set{name, {{"Reference", K::Identifier}, {"IsExternal", K::Boolean}}};
    set.properties.insert(set.properties.end(), extra.begin(), extra.end());
    return set;
}

// The element class weights are 30, 14, 11, 11, 12, 12, 5 and 5, which add up to 100. The push
// order sets the order that ElementClasses() hands to the generator.
std::vector<ClassSpec> MakeElementClasses()
{
    std::vector<ClassSpec> classes;
    // An entry with a null literal, here weighted 10, leaves PredefinedType unset. USERDEFINED
    // comes with "Parapet", with "Retaining", or with a null objectType. Not every drawn type has
    // a requirement key: for example, STANDARD and NOTDEFINED have none, and "Need not specify"
    // appears under both ARC and STR.
    classes.push_back({"IfcWall", "IFCWALL", "Wall", EntityLayout::Element, 30,
        {{"SOLIDWALL", nullptr, 30}, {"PARTITIONING", nullptr, 18}, {"SHEAR", nullptr, 10},
         {"STANDARD", nullptr, 6}, {"NOTDEFINED", nullptr, 14}, {"USERDEFINED", "Parapet", 8},
         {"USERDEFINED", "Retaining", 3}, {"USERDEFINED", nullptr, 1}, {nullptr, nullptr, 10}},
        {CommonSet("Pset_WallCommon", {{"LoadBearing", K::Boolean}, {"FireRating", K::Label},
                                       {"ThermalTransmittance", K::Real}}),
         {"SGPset_Wall", {{"Material", K::Label}, {"Thickness", K::Length}, {"FireResistancePeriod", K::Integer},
                          {"Finish", K::Enumerated}, {"IsPartyWall", K::Boolean}}}},
        "Qto_WallBaseQuantities",
        {{"ARC", "SOLIDWALL"}, {"ARC", "PARTITIONING *"}, {"STR", "SHEAR"}, {"ARC", "Need not specify"},
         {"ARC", "Parapet"}, {"STR", "Retaining"}, {"STR", "Need not specify"}}});
    // The slab keys list FLOOR twice, once under ARC and once under STR, so the same type text can
    // belong to two disciplines.
    classes.push_back({"IfcSlab", "IFCSLAB", "Slab", EntityLayout::Element, 14,
        {{"FLOOR", nullptr, 50}, {"ROOF", nullptr, 12}, {"BASESLAB", nullptr, 8}, {"LANDING", nullptr, 5},
         {"NOTDEFINED", nullptr, 15}, {"USERDEFINED", "Ramp", 5}, {nullptr, nullptr, 5}},
        {CommonSet("Pset_SlabCommon", {{"LoadBearing", K::Boolean}, {"FireRating", K::Label},
                                       {"PitchAngle", K::Real}}),
         {"SGPset_Slab", {{"Material", K::Label}, {"Thickness", K::Length}, {"StructuralGrade", K::Enumerated},
                          {"ConstructionMethod", K::Label}}}},
        "Qto_SlabBaseQuantities",
        {{"ARC", "FLOOR"}, {"ARC", "ROOF"}, {"STR", "BASESLAB"}, {"STR", "FLOOR"}, {"ARC", "Need not specify"},
         {"ARC", "Ramp"}}});
    // Doors use the 13-argument DoorOrWindow layout, and their quantitySet is null, so no quantity
    // set is named for them.
    classes.push_back({"IfcDoor", "IFCDOOR", "Door", EntityLayout::DoorOrWindow, 11,
        {{"DOOR", nullptr, 70}, {"GATE", nullptr, 8}, {"TRAPDOOR", nullptr, 2}, {"NOTDEFINED", nullptr, 12},
         {nullptr, nullptr, 8}},
        {CommonSet("Pset_DoorCommon", {{"FireRating", K::Label}, {"HandicapAccessible", K::Boolean},
                                       {"FireExit", K::Boolean}}),
         {"SGPset_Door", {{"ClearWidth", K::Length}, {"ClearHeight", K::Length}, {"Material", K::Label},
                          {"LeafCount", K::Integer}}}},
        nullptr,
        {{"ARC", "DOOR"}, {"ARC", "GATE"}, {"ARC", "Need not specify"}}});
    classes.push_back({"IfcWindow", "IFCWINDOW", "Window", EntityLayout::DoorOrWindow, 11,
        {{"WINDOW", nullptr, 75}, {"SKYLIGHT", nullptr, 8}, {"NOTDEFINED", nullptr, 12}, {nullptr, nullptr, 5}},
        {CommonSet("Pset_WindowCommon", {{"ThermalTransmittance", K::Real}, {"GlazingAreaFraction", K::Real}}),
         {"SGPset_Window", {{"Material", K::Label}, {"SafetyBarrierHeight", K::Length}, {"GlassType", K::Enumerated},
                            {"OpeningCount", K::Integer}}}},
        nullptr,
        {{"ARC", "WINDOW"}, {"ARC", "SKYLIGHT"}, {"ARC", "Need not specify"}}});
    classes.push_back({"IfcBeam", "IFCBEAM", "Beam", EntityLayout::Element, 12,
        {{"BEAM", nullptr, 65}, {"LINTEL", nullptr, 10}, {"NOTDEFINED", nullptr, 15},
         {"USERDEFINED", "Transfer Beam", 5}, {nullptr, nullptr, 5}},
        {CommonSet("Pset_BeamCommon", {{"LoadBearing", K::Boolean}, {"FireRating", K::Label}, {"Span", K::Length}}),
         {"SGPset_Beam", {{"ConcreteGrade", K::Enumerated}, {"Width", K::Length}, {"Depth", K::Length},
                          {"MemberMark", K::Label}}}},
        "Qto_BeamBaseQuantities",
        {{"STR", "BEAM"}, {"STR", "LINTEL"}, {"STR", "Need not specify"}, {"STR", "Transfer Beam"}}});
    classes.push_back({"IfcColumn", "IFCCOLUMN", "Column", EntityLayout::Element, 12,
        {{"COLUMN", nullptr, 75}, {"PILASTER", nullptr, 8}, {"NOTDEFINED", nullptr, 12}, {nullptr, nullptr, 5}},
        {CommonSet("Pset_ColumnCommon", {{"LoadBearing", K::Boolean}, {"FireRating", K::Label}}),
         {"SGPset_Column", {{"ConcreteGrade", K::Enumerated}, {"Width", K::Length}, {"Depth", K::Length},
                            {"MemberMark", K::Label}, {"StoreysSpanned", K::Integer}}}},
        "Qto_ColumnBaseQuantities",
        {{"STR", "COLUMN"}, {"ARC", "PILASTER"}, {"STR", "Need not specify"}}});
    // The pipe's first set is an occurrence set, not a CommonSet, so it lacks the Reference and
    // IsExternal properties that the common sets carry.
    classes.push_back({"IfcPipeSegment", "IFCPIPESEGMENT", "Pipe", EntityLayout::Element, 5,
        {{"RIGIDSEGMENT", nullptr, 70}, {"FLEXIBLESEGMENT", nullptr, 10}, {"NOTDEFINED", nullptr, 15},
         {nullptr, nullptr, 5}},
        {{"Pset_PipeSegmentOccurrence", {{"InteriorRoughnessCoefficient", K::Real}, {"Colour", K::Label},
                                         {"Gradient", K::Real}}},
         {"SGPset_PipeSegment", {{"SystemName", K::Label}, {"NominalDiameter", K::Length}, {"Material", K::Label},
                                 {"PressureClass", K::Integer}}}},
        nullptr,
        {{"MEP", "RIGIDSEGMENT"}, {"MEP", "Need not specify"}}});
    // Both duct keys are under MEP, and unlike the pipe there is no "Need not specify" key.
    classes.push_back({"IfcDuctSegment", "IFCDUCTSEGMENT", "Duct", EntityLayout::Element, 5,
        {{"RIGIDSEGMENT", nullptr, 60}, {"FLEXIBLESEGMENT", nullptr, 25}, {"NOTDEFINED", nullptr, 10},
         {nullptr, nullptr, 5}},
        {{"Pset_DuctSegmentOccurrence", {{"InteriorRoughnessCoefficient", K::Real}, {"HasLiner", K::Boolean},
                                         {"Colour", K::Label}}},
         {"SGPset_DuctSegment", {{"SystemName", K::Label}, {"Width", K::Length}, {"Height", K::Length},
                                 {"Material", K::Label}}}},
        nullptr,
        {{"MEP", "RIGIDSEGMENT"}, {"MEP", "FLEXIBLESEGMENT"}}});
    return classes;
}

// Each system class has a weight of 1, which the header says is ignored for systems. Their type
// weights still add up to 100.
std::vector<ClassSpec> MakeSystemClasses()
{
    std::vector<ClassSpec> classes;
    classes.push_back({"IfcDistributionSystem", "IFCDISTRIBUTIONSYSTEM", "System", EntityLayout::DistributionSystem, 1,
        {{"VENTILATION", nullptr, 30}, {"DRAINAGE", nullptr, 25}, {"DOMESTICCOLDWATER", nullptr, 20},
         {"ELECTRICAL", nullptr, 15}, {"NOTDEFINED", nullptr, 10}},
        {{"Pset_DistributionSystemCommon", {{"Reference", K::Identifier}}},
         {"SGPset_DistributionSystem", {{"SystemName", K::Label}, {"ServedZone", K::Label},
                                        {"DesignPressure", K::Real}}}},
        nullptr,
        {{"MEP", "VENTILATION"}, {"MEP", "DRAINAGE"}, {"MEP", "Need not specify"}}});
    // The building system carries only an SGPset and no Pset, and it uses the BuildingSystem
    // layout, where PredefinedType is the 6th of 7 arguments.
    classes.push_back({"IfcBuildingSystem", "IFCBUILDINGSYSTEM", "Building system", EntityLayout::BuildingSystem, 1,
        {{"OUTERSHELL", nullptr, 40}, {"LOADBEARING", nullptr, 30}, {"FENESTRATION", nullptr, 20},
         {"NOTDEFINED", nullptr, 10}},
        {{"SGPset_BuildingSystem", {{"SystemName", K::Label}, {"Reference", K::Identifier}}}},
        nullptr,
        {{"ARC", "OUTERSHELL"}, {"STR", "LOADBEARING"}, {"ARC", "Need not specify"}}});
    return classes;
}

// Spatial classes have a weight of 0 and an empty types list, so no PredefinedType is drawn for
// them. Each has a single ARC key, "Need not specify".
std::vector<ClassSpec> MakeSpatialClasses()
{
    std::vector<ClassSpec> classes;
    classes.push_back({"IfcSite", "IFCSITE", "Site", EntityLayout::Element, 0, {},
        {{"SGPset_Site", {{"LotNumber", K::Label}, {"MukimNumber", K::Integer}, {"GrossPlotArea", K::Real}}}},
        nullptr, {{"ARC", "Need not specify"}}});
    classes.push_back({"IfcBuilding", "IFCBUILDING", "Building", EntityLayout::Element, 0, {},
        {{"Pset_BuildingCommon", {{"NumberOfStoreys", K::Integer}, {"YearOfConstruction", K::Label}}},
         {"SGPset_Building", {{"BuildingName", K::Label}, {"GrossFloorArea", K::Real}}}},
        nullptr, {{"ARC", "Need not specify"}}});
    classes.push_back({"IfcBuildingStorey", "IFCBUILDINGSTOREY", "Level", EntityLayout::Element, 0, {},
        {{"SGPset_BuildingStorey", {{"StoreyName", K::Label}, {"FinishedFloorLevel", K::Length},
                                    {"IsAboveGround", K::Boolean}}}},
        nullptr, {{"ARC", "Need not specify"}}});
    return classes;
}

}  // namespace

// Initializing a function-local static happens once, even with concurrent callers. The returned
// reference stays valid until the program exits.
const std::vector<ClassSpec>& ElementClasses()
{
    static const std::vector<ClassSpec> classes = MakeElementClasses();
    return classes;
}

const std::vector<ClassSpec>& SystemClasses()
{
    static const std::vector<ClassSpec> classes = MakeSystemClasses();
    return classes;
}

const std::vector<ClassSpec>& SpatialClasses()
{
    static const std::vector<ClassSpec> classes = MakeSpatialClasses();
    return classes;
}

// This set has three properties and does not appear in any class's requirements. Like the class
// tables, it is built once on the first call.
const PropertySetSpec& ExporterPropertySet()
{
    static const PropertySetSpec set{"Plandrel_Identity",
        {{"ElementNumber", K::Integer}, {"Layer", K::Label}, {"Renovation", K::Label}}};
    return set;
}

}  // namespace GridmarkBench

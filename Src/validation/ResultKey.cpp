#include "validation/ResultKey.hpp"

#include <ifcparse/Ifc4.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace Gridmark {

namespace {

// The GlobalId as the file holds it, empty when unset.
std::string GlobalIdOf(const IfcUtil::IfcBaseClass& instance)
{
    const AttributeValue value = instance.data().get_attribute_value(0);
    return value.isNull() ? std::string() : std::string(value);
}

std::string Describe(const IfcUtil::IfcBaseClass& instance)
{
    return "#" + std::to_string(instance.id()) + " " + instance.declaration().name();
}

// Calls visit(instance) for every instance of the three lists the check walks.
template <typename Visit>
void ForEachChecked(IfcParse::IfcFile& file, Visit visit)
{
    {
        const auto products = file.instances_by_type<Ifc4::IfcProduct>();
        for (const Ifc4::IfcProduct* product : *products) visit(*product);
    }
    {
        const auto systems = file.instances_by_type<Ifc4::IfcDistributionSystem>();
        for (const Ifc4::IfcDistributionSystem* system : *systems) visit(*system);
    }
    {
        const auto systems = file.instances_by_type<Ifc4::IfcBuildingSystem>();
        for (const Ifc4::IfcBuildingSystem* system : *systems) visit(*system);
    }
}

}  // namespace

std::string_view WrittenResultKey(std::string_view globalId)
{
    return globalId.substr(0, globalId.find('\0'));
}

std::optional<ResultKeyCollision> FindResultKeyCollision(IfcParse::IfcFile& file)
{
    bool anyCut = false;
    ForEachChecked(file, [&](const IfcUtil::IfcBaseClass& instance) {
        if (!anyCut) anyCut = GlobalIdOf(instance).find('\0') != std::string::npos;
    });
    if (!anyCut) return std::nullopt;

    std::unordered_map<std::string, const IfcUtil::IfcBaseClass*> byKey;
    std::optional<ResultKeyCollision> collision;
    ForEachChecked(file, [&](const IfcUtil::IfcBaseClass& instance) {
        if (collision) return;
        const std::string globalId = GlobalIdOf(instance);
        const auto [known, added] = byKey.emplace(std::string(WrittenResultKey(globalId)), &instance);
        if (!added) collision = ResultKeyCollision{known->first, Describe(*known->second), Describe(instance)};
    });
    return collision;
}

}  // namespace Gridmark

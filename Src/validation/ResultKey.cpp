#include "validation/ResultKey.hpp"

#include <ifcparse/Ifc4.h>

#include <unordered_map>

namespace Gridmark {

namespace {

// The key a row of the instance would be written under: the GlobalId up to a zero byte, empty when unset;
// none for a value of another kind, which the check reports for the element it cannot write.
std::optional<std::string> KeyOf(const IfcUtil::IfcBaseClass& instance, bool& writtenAsHeld)
{
    const AttributeValue value = instance.data().get_attribute_value(0);
    if (value.isNull()) {
        writtenAsHeld = false;
        return std::string();
    }
    if (value.type() != IfcUtil::Argument_STRING) return std::nullopt;
    const std::string globalId = value;
    const std::string_view key = WrittenResultKey(globalId);
    writtenAsHeld = key.size() == globalId.size();
    return std::string(key);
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
    // GlobalIds written as the file holds them are unique keys, as the file's GlobalIds are.
    bool allWrittenAsHeld = true;
    ForEachChecked(file, [&](const IfcUtil::IfcBaseClass& instance) {
        bool writtenAsHeld = true;
        if (allWrittenAsHeld) KeyOf(instance, writtenAsHeld);
        allWrittenAsHeld = allWrittenAsHeld && writtenAsHeld;
    });
    if (allWrittenAsHeld) return std::nullopt;

    std::unordered_map<std::string, const IfcUtil::IfcBaseClass*> byKey;
    std::optional<ResultKeyCollision> collision;
    ForEachChecked(file, [&](const IfcUtil::IfcBaseClass& instance) {
        if (collision) return;
        bool writtenAsHeld = true;
        std::optional<std::string> key = KeyOf(instance, writtenAsHeld);
        if (!key) return;
        const auto [known, added] = byKey.emplace(std::move(*key), &instance);
        if (!added) collision = ResultKeyCollision{known->first, Describe(*known->second), Describe(instance)};
    });
    return collision;
}

}  // namespace Gridmark

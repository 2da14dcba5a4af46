#include "ExchangeStructure/SchemaCatalogue.hpp"

#include <ifcparse/IfcException.h>
#include <ifcparse/IfcSchema.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace ExchangeStructure {

namespace {

std::size_t Depth(const IfcParse::parameter_type* type, std::map<const IfcParse::select_type*, std::size_t>& selects);

// A select's value is written typed when it is a defined type or an enumeration, which adds a level.
std::size_t SelectDepth(const IfcParse::select_type& select, std::map<const IfcParse::select_type*, std::size_t>& selects)
{
    const auto [known, added] = selects.emplace(&select, 0);
    if (!added) return known->second;  // met before, or being worked out (a select holding itself adds nothing)
    std::size_t deepest = 0;
    for (const IfcParse::declaration* member : select.select_list()) {
        if (const IfcParse::select_type* inner = member->as_select_type()) {
            deepest = std::max(deepest, SelectDepth(*inner, selects));
        } else if (const IfcParse::type_declaration* defined = member->as_type_declaration()) {
            deepest = std::max(deepest, 1 + Depth(defined->declared_type(), selects));
        } else if (member->as_enumeration_type() != nullptr) {
            deepest = std::max<std::size_t>(deepest, 1);
        }
    }
    selects[&select] = deepest;
    return deepest;
}

std::size_t Depth(const IfcParse::parameter_type* type, std::map<const IfcParse::select_type*, std::size_t>& selects)
{
    if (type == nullptr) return 0;
    if (const IfcParse::aggregation_type* aggregate = type->as_aggregation_type())
        return 1 + Depth(aggregate->type_of_element(), selects);
    if (const IfcParse::named_type* named = type->as_named_type()) {
        const IfcParse::declaration* declared = named->declared_type();
        if (const IfcParse::type_declaration* defined = declared->as_type_declaration())
            return Depth(defined->declared_type(), selects);
        if (const IfcParse::select_type* select = declared->as_select_type()) return SelectDepth(*select, selects);
    }
    return 0;
}

}  // namespace

SchemaCatalogue::SchemaCatalogue(const IfcParse::schema_definition& schema) : name_(schema.name())
{
    byName_.reserve(schema.declarations().size());
    std::map<const IfcParse::select_type*, std::size_t> selects;
    for (const IfcParse::declaration* declaration : schema.declarations()) {
        Declaration entry;
        if (const IfcParse::entity* entity = declaration->as_entity()) {
            entry.kind = Declaration::Kind::Entity;
            entry.attributes = entity->attribute_count();
            entry.ownAttributes = entity->attributes().size();
            entry.abstract = entity->is_abstract();
            for (const IfcParse::attribute* attribute : entity->all_attributes()) {
                const std::size_t depth = Depth(attribute->type_of_attribute(), selects);
                entry.depths.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(depth, 255)));
            }
        } else if (declaration->as_select_type() != nullptr) {
            entry.kind = Declaration::Kind::Select;
        } else if (declaration->as_enumeration_type() != nullptr) {
            entry.kind = Declaration::Kind::Enumeration;
        }
        // The declaration's own capitalised name lives as long as the library's schema.
        byName_.emplace(std::string_view(declaration->name_uc()), entry);
    }
}

const SchemaCatalogue* SchemaCatalogue::Find(const std::string& name)
{
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<SchemaCatalogue>> made;
    const std::lock_guard<std::mutex> lock(guard);
    if (const auto found = made.find(name); found != made.end()) return found->second.get();
    const IfcParse::schema_definition* schema = nullptr;
    // The library's own look-up, which its parser makes of FILE_SCHEMA's name too.
    try {
        schema = IfcParse::schema_by_name(name);
    } catch (const IfcParse::IfcException&) {
    }
    std::unique_ptr<SchemaCatalogue> catalogue;
    if (schema != nullptr) catalogue.reset(new SchemaCatalogue(*schema));
    return made.emplace(name, std::move(catalogue)).first->second.get();
}

const SchemaCatalogue::Declaration* SchemaCatalogue::Lookup(std::string_view upperName) const
{
    const auto found = byName_.find(upperName);
    return found == byName_.end() ? nullptr : &found->second;
}

}  // namespace ExchangeStructure

#pragma once
// What the reader needs to know of an IFC schema, taken once from IfcOpenShell's own schema objects: for
// each name in capitals, whether it is an entity (and how many attributes an instance of it writes) or a
// defined type (the only kind a typed value may name).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace IfcParse {
class schema_definition;
}

namespace ExchangeStructure {

class SchemaCatalogue {
public:
    struct Declaration {
        enum class Kind { Entity, DefinedType, Select, Enumeration };
        Kind kind = Kind::DefinedType;
        std::size_t attributes = 0;     // entities: every attribute, inherited ones first
        std::size_t ownAttributes = 0;  // entities: those it declares itself (its part of a complex instance)
        bool abstract = false;          // entities: an abstract supertype, of which no instance can be
        // Entities, per attribute: how many levels of parentheses its value may open (lists, and a typed
        // value's own where a select holds one).
        std::vector<std::uint8_t> depths;
    };

    // The catalogue of the schema FILE_SCHEMA names, or null when the library holds no such schema.
    // Catalogues are made on first use and kept.
    static const SchemaCatalogue* Find(const std::string& name);

    const std::string& Name() const { return name_; }  // as the library spells it: "IFC4"
    const Declaration* Lookup(std::string_view upperName) const;

private:
    explicit SchemaCatalogue(const IfcParse::schema_definition& schema);

    std::string name_;
    std::unordered_map<std::string_view, Declaration> byName_;
};

}  // namespace ExchangeStructure

#pragma once
// What the reader needs to know of an IFC schema, taken once from IfcOpenShell's own schema objects: for
// each name in capitals, whether it is an entity or a type; per entity its attributes in order (inherited
// ones first) with the type each value must have; and per type what a value of it may be, in tables the
// reader consults per token without allocating.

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
    using TypeId = std::uint32_t;
    // No check: the header's parameters, the records of complex instances, attributes an instance has too many.
    static constexpr TypeId AnyType = 0;

    struct Type {
        enum class Kind : std::uint8_t {
            Any,
            Text,
            Integer,
            Number,   // REAL and NUMBER: a real or an integer
            Boolean,  // .T. or .F.
            Logical,  // .T., .F. or .U.
            Binary,
            Enumeration,
            Entity,  // a reference to an instance of the entity or a subtype
            Select,  // a reference to an instance of a member entity, or a typed value of a member type
            List     // any aggregate: a list whose members each have the element type
        };
        Kind kind = Kind::Any;
        TypeId element = AnyType;           // List: its members' type
        std::uint32_t entities = 0;         // Entity, Select: the set of entities a reference may name
        std::uint32_t members = 0;          // Select: the set of types a typed value may name; Enumeration: its literals
        const std::string* name = nullptr;  // Enumeration, Entity, Select: the declaration's name
    };

    struct Attribute {
        TypeId type = AnyType;
        bool optional = false;
        bool derived = false;  // derived in the entity (or a supertype of it): written as *
        const std::string* name = nullptr;
    };

    struct Entity {
        const std::string* name = nullptr;  // as the schema spells it: "IfcWall"
        std::uint32_t firstAttribute = 0;   // its attributes in the catalogue's list
        std::uint32_t attributes = 0;       // every attribute, inherited ones first
        std::uint32_t ownAttributes = 0;    // those it declares itself (its part of a complex instance)
        std::uint32_t subtypesEnd = 0;      // its subtypes are numbered from its own number + 1 to this
        bool abstract = false;              // an abstract supertype, of which no instance can be
    };

    struct Declaration {
        enum class Kind { Entity, DefinedType, Select, Enumeration };
        Kind kind = Kind::DefinedType;
        std::uint32_t number = 0;  // Entity: its entity number; DefinedType, Enumeration: its typed-value number
        TypeId value = AnyType;    // DefinedType, Enumeration: what a typed value of it holds
    };

    // The catalogue of the schema FILE_SCHEMA names, or null when the library holds no such schema.
    // Catalogues are made on first use and kept.
    static const SchemaCatalogue* Find(const std::string& name);

    const std::string& Name() const { return name_; }  // as the library spells it: "IFC4"
    const Declaration* Lookup(std::string_view upperName) const;

    const Type& TypeAt(TypeId type) const { return types_[type]; }
    const Entity& EntityAt(std::uint32_t number) const { return entities_[number]; }
    const Attribute& AttributeAt(std::uint32_t index) const { return attributes_[index]; }
    std::size_t AttributeCount() const { return attributes_.size(); }

    bool AdmitsEntity(std::uint32_t set, std::uint32_t entity) const
    {
        return (entitySets_[set * entityWords_ + (entity >> 6)] >> (entity & 63) & 1) != 0;
    }
    bool AdmitsTypedValue(std::uint32_t set, std::uint32_t typed) const
    {
        return (typedSets_[set * typedWords_ + (typed >> 6)] >> (typed & 63) & 1) != 0;
    }
    bool HasLiteral(std::uint32_t enumeration, std::string_view literal) const;

    // The entities whose instances carry a GlobalId (IfcRoot and its subtypes), as entity numbers [first, end).
    std::uint32_t GlobalIdFirst() const { return globalIdFirst_; }
    std::uint32_t GlobalIdEnd() const { return globalIdEnd_; }

    // Marks, in flags (one per attribute of the catalogue), every mandatory attribute of this name of the
    // entity and its subtypes. False when the schema has no such entity.
    bool MarkMandatory(std::string_view entity, std::string_view attribute, std::vector<std::uint8_t>& flags) const;

private:
    explicit SchemaCatalogue(const IfcParse::schema_definition& schema);
    class Builder;

    // The declarations by capitalised name, in an open-addressed table with a cheap hash, looked up per
    // instance and per typed value.
    struct NameSlot {
        std::uint32_t tag = 0;          // the hash's upper half
        std::uint32_t declaration = 0;  // 1 + its index in declarations_, 0 for an empty slot
    };
    static std::uint64_t HashName(std::string_view upperName);
    void IndexNames();

    std::string name_;
    std::vector<Declaration> declarations_;
    std::vector<std::string_view> declarationNames_;
    std::vector<NameSlot> nameSlots_;
    std::size_t nameMask_ = 0;
    std::vector<Type> types_;
    std::vector<Entity> entities_;
    std::vector<Attribute> attributes_;
    std::size_t entityWords_ = 0;
    std::vector<std::uint64_t> entitySets_;
    std::size_t typedWords_ = 0;
    std::vector<std::uint64_t> typedSets_;
    std::vector<std::vector<std::string_view>> literals_;
    std::uint32_t globalIdFirst_ = 0;
    std::uint32_t globalIdEnd_ = 0;
};

}  // namespace ExchangeStructure

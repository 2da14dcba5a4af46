/*
 * Turns one IfcOpenShell schema definition into flat tables that the reader checks a file against.
 * Entities are numbered depth first, so an entity and its subtypes form one range, and every
 * entity's full attribute list sits in one array. Types carry bit sets of the entities and typed
 * values a reference or select admits, enumeration literals are kept sorted, and an open-addressed
 * table maps capitalised names to declarations. Find builds one catalogue per requested schema
 * name under a lock and keeps it; Builder fills the tables in Build, and Lookup, HasLiteral and
 * MarkMandatory only read them.
 */
#include "ExchangeStructure/SchemaCatalogue.hpp"

#include <ifcparse/IfcException.h>
#include <ifcparse/IfcSchema.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace ExchangeStructure {

// Works the schema's declarations into the catalogue's tables once.
class SchemaCatalogue::Builder {
public:
    // Writes straight into the catalogue's tables; names are kept as pointers into the schema, so
    // the library's schema must outlive the catalogue.
    Builder(SchemaCatalogue& catalogue, const IfcParse::schema_definition& schema) : c_(catalogue), schema_(schema) {}

    void Build()
    {
        // Index 0 is the catch-all type, which TypeOf and TypeOfDeclaration return for whatever
        // they cannot map.
        c_.types_.push_back(Type{});  // AnyType
        for (const Type::Kind kind : {Type::Kind::Text, Type::Kind::Integer, Type::Kind::Number, Type::Kind::Boolean,
                                      Type::Kind::Logical, Type::Kind::Binary}) {
            // Each simple kind gets one shared type, so every string attribute, for instance,
            // carries the same TypeId.
            simple_[kind] = Add(Type{kind});
        }
        NumberEntities();
        // Defined types and enumerations share one numbering, from 0 in declaration order, which
        // gives the bit positions of a select's typed members; 130 of them need (130 + 63) / 64 =
        // 3 words per set.
        std::uint32_t typed = 0;
        for (const IfcParse::declaration* declaration : schema_.declarations()) {
            if (declaration->as_type_declaration() != nullptr || declaration->as_enumeration_type() != nullptr)
                typedNumber_[declaration] = typed++;
        }
        c_.typedWords_ = (typed + 63) / 64;

        // Supertypes are numbered before their subtypes, whose inherited attributes are the supertype's.
        for (std::uint32_t number = 0; number < byNumber_.size(); ++number) {
            const IfcParse::entity* entity = byNumber_[number];
            // The entity's attributes start here: its supertype's are copied whole, then its own
            // follow, so attribute i of an instance is at firstAttribute + i. The copy works
            // because depth-first numbering puts the supertype, with its layout already finished,
            // at a lower number.
            const std::uint32_t first = static_cast<std::uint32_t>(c_.attributes_.size());
            c_.entities_[number].firstAttribute = first;
            if (const IfcParse::entity* supertype = entity->supertype()) {
                const Entity& inherited = c_.entities_[numberOf_[supertype]];
                for (std::uint32_t i = 0; i < inherited.attributes; ++i)
                    c_.attributes_.push_back(c_.attributes_[inherited.firstAttribute + i]);
            }
            for (const IfcParse::attribute* own : entity->attributes()) {
                Attribute attribute;
                // TypeOf may append to types_ as it goes.
                attribute.type = TypeOf(own->type_of_attribute());
                attribute.optional = own->optional();
                attribute.name = &own->name();
                c_.attributes_.push_back(attribute);
            }
            // A subtype may redeclare an inherited attribute as derived.
            const std::vector<bool>& derived = entity->derived();
            // The flags run over the full list, inherited attributes first, so flag i lands on
            // this entity's own copy at first + i; the bound stops a longer flag vector from
            // writing past the array.
            for (std::size_t i = 0; i < derived.size() && first + i < c_.attributes_.size(); ++i)
                c_.attributes_[first + i].derived = derived[i];
        }
        // One entry per declaration, in the schema's order, with its name at the same index in
        // declarationNames_.
        for (const IfcParse::declaration* declaration : schema_.declarations()) {
            Declaration entry;
            if (const IfcParse::entity* entity = declaration->as_entity()) {
                entry.kind = Declaration::Kind::Entity;
                entry.number = numberOf_[entity];
            } else if (declaration->as_select_type() != nullptr) {
                entry.kind = Declaration::Kind::Select;
            } else {
                entry.kind = declaration->as_enumeration_type() != nullptr ? Declaration::Kind::Enumeration
                                                                          : Declaration::Kind::DefinedType;
                entry.number = typedNumber_[declaration];
                // For a defined type this is its underlying type: a defined type over REAL maps to
                // the shared Number type.
                entry.value = TypeOfDeclaration(declaration);
            }
            // The declaration's own capitalised name lives as long as the library's schema.
            c_.declarationNames_.emplace_back(declaration->name_uc());
            c_.declarations_.push_back(entry);
        }
        // Names are indexed only once every declaration and its name are in place, because
        // IndexNames reads both by index.
        c_.IndexNames();
    }

private:
    // TypeIds are positions in types_.
    TypeId Add(const Type& type)
    {
        c_.types_.push_back(type);
        return static_cast<TypeId>(c_.types_.size() - 1);
    }

    // Entities numbered depth first, so that an entity's subtypes follow it in one run of numbers.
    void NumberEntities()
    {
        for (const IfcParse::entity* entity : schema_.entities()) {
            // Each root starts a depth-first walk that numbers its whole subtree before the next
            // root.
            if (entity->supertype() == nullptr) Number(entity);
        }
        // One bit per entity: 900 entities need (900 + 63) / 64 = 15 words per set.
        c_.entityWords_ = (byNumber_.size() + 63) / 64;
        for (const IfcParse::entity* entity : byNumber_) {
            // The range [globalIdFirst_, globalIdEnd_) covers IfcRoot and every subtype; a schema
            // without IfcRoot leaves the range as it was initialised.
            if (entity->name() == "IfcRoot") {
                c_.globalIdFirst_ = numberOf_[entity];
                c_.globalIdEnd_ = c_.entities_[numberOf_[entity]].subtypesEnd;
            }
        }
    }

    void Number(const IfcParse::entity* entity)
    {
        const auto number = static_cast<std::uint32_t>(byNumber_.size());
        // The number is taken and the entry appended before the subtypes are walked, so the entity
        // precedes all its descendants.
        numberOf_[entity] = number;
        byNumber_.push_back(entity);
        c_.entities_.emplace_back();
        for (const IfcParse::entity* subtype : entity->subtypes()) Number(subtype);
        // The reference is taken only after the recursion, because the subtypes' emplace_back may
        // reallocate entities_. An entity numbered 5 with three descendants gives them 6 to 8 and
        // gets subtypesEnd 9.
        Entity& entry = c_.entities_[number];
        entry.name = &entity->name();
        // Counts inherited attributes too; ownAttributes counts only those declared here.
        entry.attributes = static_cast<std::uint32_t>(entity->attribute_count());
        entry.ownAttributes = static_cast<std::uint32_t>(entity->attributes().size());
        entry.abstract = entity->is_abstract();
        entry.subtypesEnd = static_cast<std::uint32_t>(byNumber_.size());
    }

    std::uint32_t NewSet(std::vector<std::uint64_t>& sets, std::size_t words)
    {
        // Sets are packed into one vector, each one words 64-bit words long (at least one) and
        // zeroed; the index is the set's position, so with 15 words set 2 starts at word 30.
        const auto set = static_cast<std::uint32_t>(sets.size() / std::max<std::size_t>(words, 1));
        sets.resize(sets.size() + std::max<std::size_t>(words, 1), 0);
        return set;
    }

    static void SetBit(std::vector<std::uint64_t>& sets, std::size_t words, std::uint32_t set, std::uint32_t bit)
    {
        // Bit n lives in word n >> 6 at position n & 63: entity 70 is bit 6 of the set's second
        // word.
        sets[set * words + (bit >> 6)] |= std::uint64_t(1) << (bit & 63);
    }

    void AddEntityWithSubtypes(std::uint32_t set, const IfcParse::entity* entity)
    {
        const std::uint32_t first = numberOf_[entity];
        // Marks the whole depth-first run, so naming a supertype admits every subtype.
        for (std::uint32_t n = first; n < c_.entities_[first].subtypesEnd; ++n) SetBit(c_.entitySets_, c_.entityWords_, set, n);
    }

    // A select's members, through nested selects: the entities a reference may name, the types a typed value may.
    void CollectSelect(const IfcParse::select_type& select, std::uint32_t entities, std::uint32_t members,
                       std::set<const IfcParse::select_type*>& met)
    {
        // Stops a select that is reached twice, through two nested selects or a cycle, from being
        // walked again.
        if (!met.insert(&select).second) return;
        for (const IfcParse::declaration* member : select.select_list()) {
            if (const IfcParse::select_type* inner = member->as_select_type()) {
                CollectSelect(*inner, entities, members, met);
            } else if (const IfcParse::entity* entity = member->as_entity()) {
                AddEntityWithSubtypes(entities, entity);
            } else {
                // The remaining members are defined types or enumerations, marked by their typed
                // number.
                SetBit(c_.typedSets_, c_.typedWords_, members, typedNumber_[member]);
            }
        }
    }

    TypeId TypeOfDeclaration(const IfcParse::declaration* declaration)
    {
        // Memoised, so each entity, select and enumeration gets a single Type however many
        // attributes name it.
        if (const auto known = named_.find(declaration); known != named_.end()) return known->second;
        TypeId id = AnyType;
        if (const IfcParse::type_declaration* defined = declaration->as_type_declaration()) {
            id = TypeOf(defined->declared_type());
        } else if (const IfcParse::entity* entity = declaration->as_entity()) {
            Type type{Type::Kind::Entity};
            type.entities = NewSet(c_.entitySets_, c_.entityWords_);
            AddEntityWithSubtypes(type.entities, entity);
            type.name = &entity->name();
            id = Add(type);
        } else if (const IfcParse::select_type* select = declaration->as_select_type()) {
            Type type{Type::Kind::Select};
            type.entities = NewSet(c_.entitySets_, c_.entityWords_);
            type.members = NewSet(c_.typedSets_, c_.typedWords_);
            type.name = &select->name();
            std::set<const IfcParse::select_type*> met;
            CollectSelect(*select, type.entities, type.members, met);
            id = Add(type);
        } else if (const IfcParse::enumeration_type* enumeration = declaration->as_enumeration_type()) {
            Type type{Type::Kind::Enumeration};
            // For an enumeration, members indexes literals_ rather than a bit set.
            type.members = static_cast<std::uint32_t>(c_.literals_.size());
            type.name = &enumeration->name();
            std::vector<std::string_view> literals;
            for (const std::string& item : enumeration->enumeration_items()) literals.emplace_back(item);
            // Sorted so that HasLiteral can binary search.
            std::sort(literals.begin(), literals.end());
            c_.literals_.push_back(std::move(literals));
            id = Add(type);
        }
        named_[declaration] = id;
        return id;
    }

    TypeId TypeOf(const IfcParse::parameter_type* type)
    {
        // An attribute with no type, or with a simple type not listed below, admits anything.
        if (type == nullptr) return AnyType;
        if (const IfcParse::simple_type* simple = type->as_simple_type()) {
            switch (simple->declared_type()) {
                case IfcParse::simple_type::binary_type: return simple_[Type::Kind::Binary];
                case IfcParse::simple_type::boolean_type: return simple_[Type::Kind::Boolean];
                case IfcParse::simple_type::integer_type: return simple_[Type::Kind::Integer];
                case IfcParse::simple_type::logical_type: return simple_[Type::Kind::Logical];
                case IfcParse::simple_type::number_type:
                // NUMBER and REAL share one kind.
                case IfcParse::simple_type::real_type: return simple_[Type::Kind::Number];
                case IfcParse::simple_type::string_type: return simple_[Type::Kind::Text];
                default: return AnyType;
            }
        }
        if (const IfcParse::aggregation_type* aggregate = type->as_aggregation_type()) {
            // Not memoised: each aggregate makes its own List type, with the element resolved
            // recursively, so a list of lists becomes a List whose element is a List.
            const TypeId element = TypeOf(aggregate->type_of_element());
            Type list{Type::Kind::List};
            list.element = element;
            return Add(list);
        }
        if (const IfcParse::named_type* named = type->as_named_type()) return TypeOfDeclaration(named->declared_type());
        return AnyType;
    }

    SchemaCatalogue& c_;
    const IfcParse::schema_definition& schema_;
    std::map<Type::Kind, TypeId> simple_;
    std::unordered_map<const IfcParse::entity*, std::uint32_t> numberOf_;
    std::vector<const IfcParse::entity*> byNumber_;
    std::unordered_map<const IfcParse::declaration*, std::uint32_t> typedNumber_;
    std::unordered_map<const IfcParse::declaration*, TypeId> named_;
};

SchemaCatalogue::SchemaCatalogue(const IfcParse::schema_definition& schema) : name_(schema.name())
{
    // The whole catalogue is built in the constructor; the Builder and its maps are dropped
    // afterwards.
    Builder(*this, schema).Build();
}

const SchemaCatalogue* SchemaCatalogue::Find(const std::string& name)
{
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<SchemaCatalogue>> made;
    // The lock covers both look-up and building, so concurrent callers asking for one name get the
    // same catalogue, built once.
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
    // An unknown name is cached as null, so a later Find returns nullptr without asking the
    // library again.
    return made.emplace(name, std::move(catalogue)).first->second.get();
}

std::uint64_t SchemaCatalogue::HashName(std::string_view upperName)
{
    // Eight bytes at a time, mixed by multiplication: names are a few dozen bytes.
    std::uint64_t hash = upperName.size() * 0x9E3779B97F4A7C15ull;
    const char* at = upperName.data();
    std::size_t left = upperName.size();
    // Whole 8-byte words are mixed in turn; the last 0 to 7 bytes go into a zeroed word, so a
    // 7-byte name hashes as one word padded with a zero byte.
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    std::uint64_t word = 0;
    if (left != 0) std::memcpy(&word, at, left);
    hash = (hash ^ word) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

void SchemaCatalogue::IndexNames()
{
    std::size_t slots = 16;
    while (slots < 2 * declarations_.size()) slots *= 2;
    nameSlots_.assign(slots, NameSlot{});
    nameMask_ = slots - 1;
    for (std::size_t i = 0; i < declarations_.size(); ++i) {
        const std::string_view name = declarationNames_[i];
        // Lookup runs on the half-built table, so a repeated name keeps its first declaration.
        if (Lookup(name) != nullptr) continue;  // the first of a name holds it
        const std::uint64_t hash = HashName(name);
        std::size_t slot = hash & nameMask_;
        while (nameSlots_[slot].declaration != 0) slot = (slot + 1) & nameMask_;
        // Each slot keeps the hash's high half as a tag and the declaration's index plus one, so 0
        // marks an empty slot; a collision steps to the next slot.
        nameSlots_[slot] = {static_cast<std::uint32_t>(hash >> 32), static_cast<std::uint32_t>(i + 1)};
    }
}

const SchemaCatalogue::Declaration* SchemaCatalogue::Lookup(std::string_view upperName) const
{
    const std::uint64_t hash = HashName(upperName);
    // The tag skips most string comparisons; upperName must be capitalised as name_uc gives it.
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // At most half the slots are taken, so every search meets an empty one.
    for (std::size_t slot = hash & nameMask_;; slot = (slot + 1) & nameMask_) {
        const NameSlot& entry = nameSlots_[slot];
        if (entry.declaration == 0) return nullptr;
        if (entry.tag == tag && declarationNames_[entry.declaration - 1] == upperName)
            return &declarations_[entry.declaration - 1];
    }
}

bool SchemaCatalogue::HasLiteral(std::uint32_t enumeration, std::string_view literal) const
{
    // enumeration is an Enumeration type's members value; the match is exact, case included.
    const std::vector<std::string_view>& literals = literals_[enumeration];
    return std::binary_search(literals.begin(), literals.end(), literal);
}

bool SchemaCatalogue::MarkMandatory(std::string_view entity, std::string_view attribute, std::vector<std::uint8_t>& flags) const
{
    // Only the entity name is capitalised to match the index; the attribute name is compared as
    // given.
    std::string upper(entity);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Declaration* declaration = Lookup(upper);
    if (declaration == nullptr || declaration->kind != Declaration::Kind::Entity) return false;
    // flags runs parallel to attributes_, and resize keeps earlier marks, so several calls add up
    // in one vector.
    flags.resize(attributes_.size(), 0);
    const std::uint32_t first = declaration->number;
    // Every subtype holds its own copy of the inherited attributes, so each copy is marked, while
    // an optional attribute of that name stays unmarked.
    for (std::uint32_t n = first; n < entities_[first].subtypesEnd; ++n) {
        const Entity& subtype = entities_[n];
        for (std::uint32_t i = 0; i < subtype.attributes; ++i) {
            const Attribute& candidate = attributes_[subtype.firstAttribute + i];
            if (*candidate.name == attribute && !candidate.optional) flags[subtype.firstAttribute + i] = 1;
        }
    }
    return true;
}

}  // namespace ExchangeStructure

#include "ExchangeStructure/ExchangeStructureReader.hpp"

#include "ExchangeStructure/SchemaCatalogue.hpp"
#include "ExchangeStructure/StepTokenizer.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <unordered_map>
#include <vector>

namespace ExchangeStructure {

namespace {

using Kind = Token::Kind;

std::string AtLine(std::size_t line) { return " (line " + std::to_string(line) + ")"; }

// The entity of each instance met so far, by its number: a table of 16-bit entity numbers indexed by instance
// number for the numbers files use, a hash map for the rest, so memory stays small and linear in the instances
// whatever numbers they hold.
class InstanceTable {
public:
    static constexpr std::uint32_t Missing = std::numeric_limits<std::uint32_t>::max();

    std::uint32_t EntityOf(std::uint64_t number) const
    {
        if (number < dense_.size() && dense_[number] != DenseMissing) return dense_[number];
        if (sparse_.empty()) return Missing;
        const auto found = sparse_.find(number);
        return found == sparse_.end() ? Missing : found->second;
    }
    bool Has(std::uint64_t number) const { return EntityOf(number) != Missing; }
    // The number must not be in the table yet.
    void Add(std::uint64_t number, std::uint32_t entity)
    {
        ++count_;
        // The table reaches a few entries per instance beyond a fixed start, however large the numbers.
        const std::uint64_t reach = 4 * std::uint64_t(count_) + (std::uint64_t(1) << 16);
        if (number >= reach || entity >= DenseMissing) {
            sparse_.emplace(number, entity);
            return;
        }
        if (number >= dense_.size()) {
            // Within what was reserved, only as far as the number; beyond it, geometrically.
            std::uint64_t size = number + 1;
            if (size > dense_.capacity()) size = std::min<std::uint64_t>(std::max<std::uint64_t>(size, 2 * dense_.size()), reach);
            dense_.resize(static_cast<std::size_t>(size), DenseMissing);
        }
        dense_[number] = static_cast<std::uint16_t>(entity);
    }
    void Reserve(std::size_t numbers) { dense_.reserve(numbers); }

private:
    static constexpr std::uint16_t DenseMissing = std::numeric_limits<std::uint16_t>::max();
    std::vector<std::uint16_t> dense_;
    std::unordered_map<std::uint64_t, std::uint32_t> sparse_;
    std::size_t count_ = 0;
};

// What a header entity's parameter is: a text, a list of texts (with how many), unset, or something else.
struct ParameterShape {
    enum class Kind { Text, TextList, Unset, Other };
    Kind kind = Kind::Other;
    std::size_t count = 0;
    std::string_view firstText;  // TextList: its first text as written, with its quotes
};

enum class Section { Header, Data };

// Where in the file the reading is, for what a file that ends there is said to be.
enum class Place { BeforeHeader, InHeader, InData, AfterData, AfterEnd };

using Catalogue = SchemaCatalogue;
using TypeKind = Catalogue::Type::Kind;

// A reference met in an attribute that the instances read so far do not show right, checked once every
// instance is known.
struct PendingReference {
    std::uint32_t target;
    std::uint32_t referrer;
    std::uint32_t line;
    Catalogue::TypeId type;  // what the attribute admits there
    std::uint16_t attribute;
};

// A GlobalId as written, with its instance, gathered only for GlobalIds whose hashes meet. Its text lies in
// the text read, so the addresses of two GlobalIds give their order in the file.
struct GlobalIdEntry {
    std::uint64_t hash;
    const char* text;
    std::uint32_t length;
    std::uint32_t number;
    std::uint32_t line;
    std::string_view Text() const { return {text, length}; }
};

class Reader {
public:
    Reader(std::string_view text, std::span<const ReadAttribute> read) : text_(text), tokens_(text), read_(read) {}

    Reading Run();

private:
    struct Stop {};  // thrown to leave the reading once the problem is known

    [[noreturn]] void Refuse(std::string problem)
    {
        reading_.problem = std::move(problem);
        throw Stop{};
    }
    // The problem of an Error or End token met where more was expected.
    [[noreturn]] void RefuseAt(const Token& token, const char* where);
    // A token that ends or breaks a statement where a list still waits for its value or its end.
    [[noreturn]] void RefuseInList(const Token& token);
    Token Next() { return tokens_.Next(); }
    void Expect(Kind kind, const char* what, const char* where);
    bool IsKeyword(const Token& token, std::string_view word) const
    {
        return token.kind == Kind::Keyword && token.text == word;
    }

    void ReadHeader();
    void ReadData();
    void ReadInstance(const Token& name);
    const Catalogue::Declaration& EntityOf(const Token& keyword, bool partOfComplex = false);
    // The declaration a typed value names, when it may name it at all (a defined type or an enumeration).
    const Catalogue::Declaration& TypedValueOf(const Token& keyword);
    // Reads a parameter list whose "(" was just read at the given level of nesting; answers how many
    // parameters it holds. shapes, when given, receives the shape of each; entity, when given, is the
    // number of the instance's entity, whose attribute types each value must have.
    std::size_t ReadList(std::size_t level, Section section, std::vector<ParameterShape>* shapes,
                         const Catalogue::Declaration* entity = nullptr, const Token* name = nullptr);
    void CheckReferences();
    void CheckGlobalIds();
    // The GlobalIds whose hashes are among the given ones (sorted), in the order of the file, from a second
    // reading of the text, which the first one found whole.
    std::vector<GlobalIdEntry> GlobalIdsHashedAs(const std::vector<std::uint64_t>& hashes) const;

    // The value of an attribute in words: the instance, its class, the attribute and the line.
    struct ValueAt {
        const Token* name = nullptr;  // the instance
        const Catalogue::Entity* entity = nullptr;
        std::size_t attribute = 0;
    };
    std::string AttributeOf(const ValueAt& at) const;
    std::string AttributeWords(const ValueAt& at) const;
    [[noreturn]] void RefuseInValue(const Token& token, const ValueAt& at);
    std::string ClassOf(std::uint32_t number) const;
    // Notes the first value not of its type; the instance is refused for it once its count is known.
    void Mismatch(const ValueAt& at, const Token& token, std::string found, Catalogue::TypeId expected);
    std::string Expected(Catalogue::TypeId type) const;
    // Whether a token that stands for one value is of the type (recording a reference for later).
    bool Takes(Catalogue::TypeId type, const Token& token, const ValueAt& at, std::uint32_t referrer);

    // A list being read: a typed value's or a plain one, how many values so far, whether all are texts,
    // and the type of its values.
    struct ListFrame {
        bool typed = false;
        bool insideTyped = false;  // a typed value holds the list
        std::size_t count = 0;
        bool allTexts = true;
        std::string_view firstText;
        Catalogue::TypeId element = Catalogue::AnyType;
    };

    std::string_view text_;
    StepTokenizer tokens_;
    std::span<const ReadAttribute> read_;
    Reading reading_;
    std::array<ListFrame, DeepestNesting + 1> frames_;  // the lists open at once, kept for every statement
    const Catalogue* catalogue_ = nullptr;
    std::vector<std::uint8_t> unsetRefused_;  // per attribute of the catalogue: mandatory and read
    InstanceTable instances_;
    std::vector<PendingReference> references_;
    std::vector<std::uint64_t> globalIdHashes_;  // a hash of each GlobalId as written, in the order of the file
    std::string mismatch_;  // the first value of the instance being read that is not of its type
    Place place_ = Place::BeforeHeader;
};

void Reader::RefuseAt(const Token& token, const char* where)
{
    if (token.kind == Kind::Error && !tokens_.EndedInsideToken()) Refuse(tokens_.Problem());
    if (token.kind == Kind::Error || token.kind == Kind::End) {
        switch (place_) {
            case Place::BeforeHeader: Refuse("it ends before its HEADER section, so it was cut short");
            case Place::InHeader: Refuse("it ends inside its HEADER section, so it was cut short");
            case Place::InData: Refuse("it ends inside its DATA section (no ENDSEC;), so it was cut short");
            case Place::AfterData: Refuse("it ends without END-ISO-10303-21;, so it was cut short");
            case Place::AfterEnd: Refuse("it ends after its end, so it was cut short");
        }
    }
    Refuse(std::string(where) + AtLine(token.line));
}

void Reader::RefuseInList(const Token& token)
{
    if (token.kind == Kind::Semicolon) Refuse("a statement in it ends inside a list" + AtLine(token.line));
    if (token.kind == Kind::Equals) Refuse("a statement in it is not of the form #N=TYPE(...);" + AtLine(token.line));
    RefuseAt(token, "");
}

void Reader::Expect(Kind kind, const char* what, const char* where)
{
    const Token token = Next();
    if (token.kind != kind) RefuseAt(token, (std::string(where) + " is not followed by " + what).c_str());
}

const Catalogue::Declaration& Reader::EntityOf(const Token& keyword, bool partOfComplex)
{
    const Catalogue::Declaration* declaration = catalogue_->Lookup(keyword.text);
    if (declaration == nullptr)
        Refuse("an instance in it is of " + std::string(keyword.text) + ", which the schema " + catalogue_->Name() +
               " does not declare" + AtLine(keyword.line));
    if (declaration->kind != Catalogue::Declaration::Kind::Entity)
        Refuse("an instance in it is of " + std::string(keyword.text) + ", which is no entity of the schema " +
               catalogue_->Name() + AtLine(keyword.line));
    // A record of a complex instance is one of its supertypes, abstract or not.
    if (catalogue_->EntityAt(declaration->number).abstract && !partOfComplex)
        Refuse("an instance in it is of " + std::string(keyword.text) + ", an abstract entity of the schema " +
               catalogue_->Name() + ", of which no instance can be" + AtLine(keyword.line));
    return *declaration;
}

const Catalogue::Declaration& Reader::TypedValueOf(const Token& keyword)
{
    const Catalogue::Declaration* declaration = catalogue_->Lookup(keyword.text);
    const std::string name(keyword.text);
    if (declaration == nullptr)
        Refuse("a typed value in it names " + name + ", which the schema " + catalogue_->Name() + " does not declare" +
               AtLine(keyword.line));
    switch (declaration->kind) {
        // Enumerations are defined types of EXPRESS too, written typed where a select holds one.
        case Catalogue::Declaration::Kind::DefinedType:
        case Catalogue::Declaration::Kind::Enumeration: return *declaration;
        case Catalogue::Declaration::Kind::Entity:
            Refuse("a typed value in it names the entity " + name + ", not a defined type" + AtLine(keyword.line));
        case Catalogue::Declaration::Kind::Select:
            Refuse("a typed value in it names the select type " + name + ", not a defined type" + AtLine(keyword.line));
    }
    return *declaration;
}

std::string Reader::AttributeOf(const ValueAt& at) const
{
    return AttributeWords(at) + " in it";
}

std::string Reader::AttributeWords(const ValueAt& at) const
{
    if (at.attribute >= at.entity->attributes)
        return "the attribute " + std::to_string(at.attribute + 1) + " of the instance " + std::string(at.name->text) +
               " (" + *at.entity->name + ")";
    const Catalogue::Attribute& attribute = catalogue_->AttributeAt(at.entity->firstAttribute + std::uint32_t(at.attribute));
    return "the attribute " + *attribute.name + " of the instance " + std::string(at.name->text) + " (" +
           *at.entity->name + ")";
}

void Reader::RefuseInValue(const Token& token, const ValueAt& at)
{
    // A token the standard does not define, inside an instance: the attribute it stands in, too.
    if (token.kind == Kind::Error && !tokens_.EndedInsideToken() && at.entity != nullptr)
        Refuse(tokens_.BareProblem() + ", in " + AttributeWords(at) + AtLine(tokens_.ProblemLine()));
    RefuseInList(token);
}

std::string Reader::Expected(Catalogue::TypeId id) const
{
    const Catalogue::Type& type = catalogue_->TypeAt(id);
    switch (type.kind) {
        case TypeKind::Any: return "a value";
        case TypeKind::Text: return "a text";
        case TypeKind::Integer: return "an integer";
        case TypeKind::Number: return "a number";
        case TypeKind::Boolean: return "a boolean (.T. or .F.)";
        case TypeKind::Logical: return "a logical (.T., .F. or .U.)";
        case TypeKind::Binary: return "a binary";
        case TypeKind::Enumeration: return "a literal of " + *type.name;
        case TypeKind::Entity: return "a reference to an instance of " + *type.name;
        case TypeKind::Select: return "a reference or a typed value of the select " + *type.name;
        case TypeKind::List: return "a list";
    }
    return "a value";
}

void Reader::Mismatch(const ValueAt& at, const Token& token, std::string found, Catalogue::TypeId expected)
{
    if (!mismatch_.empty()) return;
    const Catalogue::Type& type = catalogue_->TypeAt(expected);
    if (token.kind == Kind::Enumeration && type.kind == TypeKind::Enumeration) {
        mismatch_ = AttributeOf(at) + " holds " + std::string(token.text) + ", which is no literal of " + *type.name +
                    AtLine(token.line);
        return;
    }
    mismatch_ = AttributeOf(at) + " holds " + found + " where " + Expected(expected) + " belongs" + AtLine(token.line);
}

// What a token that stands for a value is, in words.
std::string Found(const Token& token)
{
    switch (token.kind) {
        case Kind::String: return "a text";
        case Kind::Integer: return "an integer";
        case Kind::Real: return "a real";
        case Kind::Binary: return "a binary";
        case Kind::Enumeration: return "the enumeration value " + std::string(token.text);
        case Kind::InstanceName: return "a reference";
        case Kind::Dollar: return "an unset value ($)";
        case Kind::Star: return "a derived value (*)";
        case Kind::Open: return "a list";
        case Kind::Keyword: return "the typed value " + std::string(token.text);
        default: return "a value";
    }
}

bool Reader::Takes(Catalogue::TypeId id, const Token& token, const ValueAt& at, std::uint32_t referrer)
{
    const Catalogue::Type& type = catalogue_->TypeAt(id);
    switch (token.kind) {
        case Kind::String: return type.kind == TypeKind::Text;
        case Kind::Integer: return type.kind == TypeKind::Integer || type.kind == TypeKind::Number;
        case Kind::Real: return type.kind == TypeKind::Number;
        case Kind::Binary: return type.kind == TypeKind::Binary;
        case Kind::Enumeration: {
            const std::string_view literal = token.text.substr(1, token.text.size() - 2);
            if (type.kind == TypeKind::Boolean) return literal == "T" || literal == "F";
            if (type.kind == TypeKind::Logical) return literal == "T" || literal == "F" || literal == "U";
            return type.kind == TypeKind::Enumeration && catalogue_->HasLiteral(type.members, literal);
        }
        case Kind::InstanceName:
            if (type.kind != TypeKind::Entity && type.kind != TypeKind::Select) return false;
            // IfcOpenShell drops every reference to or from #0 without a word.
            if (token.number == 0) {
                if (mismatch_.empty()) mismatch_ = AttributeOf(at) + " refers to #0, which IfcOpenShell passes over" + AtLine(token.line);
                return true;
            }
            // Most references name an instance written before, which is checked at once.
            if (const std::uint32_t target = instances_.EntityOf(token.number);
                target != InstanceTable::Missing && catalogue_->AdmitsEntity(type.entities, target))
                return true;
            references_.push_back({static_cast<std::uint32_t>(token.number), referrer,
                                   static_cast<std::uint32_t>(token.line), id, static_cast<std::uint16_t>(at.attribute)});
            return true;
        default: return false;
    }
}

std::size_t Reader::ReadList(std::size_t level, Section section, std::vector<ParameterShape>* shapes,
                             const Catalogue::Declaration* declaration, const Token* name)
{
    std::array<ListFrame, DeepestNesting + 1>& frames = frames_;
    frames[0] = ListFrame{};
    std::size_t depth = 1;  // frames in use; frames[0] is the list whose "(" was read
    std::size_t topCount = 0;
    bool expectValue = true;
    const Catalogue::Entity* entity = declaration != nullptr ? &catalogue_->EntityAt(declaration->number) : nullptr;
    const std::uint32_t referrer = name != nullptr ? static_cast<std::uint32_t>(name->number) : 0;
    const bool keepsGlobalId = declaration != nullptr && declaration->number >= catalogue_->GlobalIdFirst() &&
                               declaration->number < catalogue_->GlobalIdEnd();
    ValueAt at{name, entity, 0};
    for (;;) {
        const Token token = Next();
        ListFrame& frame = frames[depth - 1];
        if (expectValue) {
            if (token.kind == Kind::Close) {
                if (frame.typed) Refuse("a typed value in it holds no value" + AtLine(token.line));
                if (frame.count != 0) Refuse("a list in it holds an empty value" + AtLine(token.line));
                expectValue = false;
                // falls through to the closing below
            } else {
                ++frame.count;
                Catalogue::TypeId expected = frame.element;
                if (depth == 1) {
                    ++topCount;
                    at.attribute = topCount - 1;
                    expected = entity != nullptr && topCount <= entity->attributes
                                   ? catalogue_->AttributeAt(entity->firstAttribute + std::uint32_t(topCount - 1)).type
                                   : Catalogue::AnyType;
                }
                // The attribute's type takes the value, a list of its members' type or a typed value of it.
                const bool checked = expected != Catalogue::AnyType;
                switch (token.kind) {
                    case Kind::String:
                        if (frame.count == 1) frame.firstText = token.text;
                        if (depth == 1 && shapes) shapes->push_back({ParameterShape::Kind::Text, 0, {}});
                        if (checked && !Takes(expected, token, at, referrer)) Mismatch(at, token, Found(token), expected);
                        if (depth == 1 && keepsGlobalId && topCount == 1)
                            globalIdHashes_.push_back(std::hash<std::string_view>{}(token.text));
                        expectValue = false;
                        continue;
                    case Kind::Dollar:
                    case Kind::Star:
                        frame.allTexts = false;
                        if (depth == 1 && shapes)
                            shapes->push_back({token.kind == Kind::Dollar ? ParameterShape::Kind::Unset : ParameterShape::Kind::Other, 0, {}});
                        if (entity != nullptr && mismatch_.empty()) {
                            const std::uint32_t index = entity->firstAttribute + std::uint32_t(at.attribute);
                            // Unset or derived stand for a whole attribute, never for a member or a typed value's value.
                            if (depth > 1) {
                                Mismatch(at, token, Found(token), frame.element);
                            } else if (topCount <= entity->attributes) {
                                const Catalogue::Attribute& attribute = catalogue_->AttributeAt(index);
                                if (token.kind == Kind::Star && !attribute.derived)
                                    mismatch_ = AttributeOf(at) + " holds a derived value (*), but the attribute is not derived" +
                                                AtLine(token.line);
                                if (token.kind == Kind::Dollar && index < unsetRefused_.size() && unsetRefused_[index] != 0)
                                    mismatch_ = AttributeOf(at) + " is unset ($), but the attribute is mandatory" +
                                                AtLine(token.line);
                            }
                        }
                        expectValue = false;
                        continue;
                    case Kind::InstanceName:
                        frame.allTexts = false;
                        if (depth == 1 && shapes) shapes->push_back({});
                        if (checked && !Takes(expected, token, at, referrer)) Mismatch(at, token, Found(token), expected);
                        // IfcOpenShell 0.8.1 reads a typed value holding references as unset
                        // (IFCPROPERTYSETDEFINITIONSET((#5))), so its instances would go unread.
                        if ((frame.typed || frame.insideTyped) && entity != nullptr && mismatch_.empty())
                            mismatch_ = AttributeOf(at) + " holds a reference inside a typed value, which IfcOpenShell "
                                                          "reads as unset" + AtLine(token.line);
                        expectValue = false;
                        continue;
                    case Kind::Integer:
                    case Kind::Real:
                    case Kind::Binary:
                    case Kind::Enumeration:
                        frame.allTexts = false;
                        if (depth == 1 && shapes) shapes->push_back({});
                        if (checked && !Takes(expected, token, at, referrer)) Mismatch(at, token, Found(token), expected);
                        expectValue = false;
                        continue;
                    case Kind::Open:
                    case Kind::Keyword: {
                        frame.allTexts = false;
                        Catalogue::TypeId inner = Catalogue::AnyType;
                        if (token.kind == Kind::Keyword) {
                            const Token open = Next();
                            if (open.kind != Kind::Open) {
                                if (open.kind == Kind::Error || open.kind == Kind::End) RefuseInValue(open, at);
                                Refuse("a word in it stands where a value belongs" + AtLine(token.line));
                            }
                            if (section != Section::Data) Refuse("a typed value stands in its HEADER section" + AtLine(token.line));
                            const Catalogue::Declaration& typed = TypedValueOf(token);
                            if (checked) {
                                // A typed value stands where a select admits its type.
                                const Catalogue::Type& type = catalogue_->TypeAt(expected);
                                if (type.kind == TypeKind::Select && catalogue_->AdmitsTypedValue(type.members, typed.number))
                                    inner = typed.value;
                                else
                                    Mismatch(at, token, Found(token), expected);
                            }
                        } else if (checked) {
                            const Catalogue::Type& type = catalogue_->TypeAt(expected);
                            if (type.kind == TypeKind::List) inner = type.element;
                            else Mismatch(at, token, Found(token), expected);
                        }
                        if (level + depth > DeepestNesting)
                            Refuse("it is nested deeper than " + std::to_string(DeepestNesting) +
                                   " levels of parentheses" + AtLine(token.line));
                        frames[depth] = ListFrame{};
                        frames[depth].typed = token.kind == Kind::Keyword;
                        frames[depth].insideTyped = frame.typed || frame.insideTyped;
                        frames[depth].element = mismatch_.empty() ? inner : Catalogue::AnyType;
                        ++depth;
                        continue;
                    }
                    case Kind::Comma:
                    case Kind::Close: Refuse("a list in it holds an empty value" + AtLine(token.line));
                    case Kind::UserKeyword:
                        Refuse("a user-defined keyword stands where a value belongs" + AtLine(token.line));
                    case Kind::Semicolon:
                    case Kind::Equals:
                    case Kind::End:
                    case Kind::Error: RefuseInValue(token, at);
                }
            }
        }
        // After a value: a comma, or the end of the list.
        if (token.kind == Kind::Comma) {
            if (frame.typed) Refuse("a typed value in it holds more than one value" + AtLine(token.line));
            expectValue = true;
            continue;
        }
        if (token.kind == Kind::Close) {
            --depth;
            if (depth == 0) return topCount;
            // A typed value's empty list holds nothing the library could tell from unset.
            if (frame.count == 0 && frames[depth - 1].typed && entity != nullptr && mismatch_.empty())
                mismatch_ = AttributeOf(at) + " holds a typed value whose list is empty" + AtLine(token.line);
            // Typed values stand in the DATA section only, so a header's list is a plain one.
            if (depth == 1 && shapes)
                shapes->push_back({frame.allTexts ? ParameterShape::Kind::TextList : ParameterShape::Kind::Other,
                                   frame.count, frame.firstText});
            expectValue = false;
            continue;
        }
        switch (token.kind) {
            case Kind::Semicolon:
            case Kind::Equals:
            case Kind::End:
            case Kind::Error: RefuseInValue(token, at);
            default: Refuse("two values in a list in it are not separated by a comma" + AtLine(token.line));
        }
    }
}

void Reader::ReadHeader()
{
    const Token header = Next();
    if (!IsKeyword(header, "HEADER")) RefuseAt(header, "it has no HEADER section after ISO-10303-21;");
    Expect(Kind::Semicolon, "\";\"", "its HEADER keyword");
    place_ = Place::InHeader;

    // The standard's header: these three, in this order, and what each holds.
    struct Required {
        std::string_view name;
        std::vector<ParameterShape::Kind> shape;
        const char* described;
    };
    using S = ParameterShape::Kind;
    const std::array<Required, 3> required{{
        {"FILE_DESCRIPTION", {S::TextList, S::Text}, "a list of texts and a text"},
        {"FILE_NAME", {S::Text, S::Text, S::TextList, S::TextList, S::Text, S::Text, S::Text},
         "two texts, two lists of texts and three texts"},
        {"FILE_SCHEMA", {S::TextList}, "a list of texts"},
    }};
    std::size_t met = 0;
    std::vector<ParameterShape> shapes;
    for (;;) {
        const Token keyword = Next();
        if (IsKeyword(keyword, "ENDSEC")) {
            if (met < required.size())
                Refuse("its HEADER section lacks " + std::string(required[met].name) + AtLine(keyword.line));
            Expect(Kind::Semicolon, "\";\"", "the ENDSEC of its HEADER section");
            break;
        }
        if (keyword.kind != Kind::Keyword && keyword.kind != Kind::UserKeyword)
            RefuseAt(keyword, "its HEADER section holds something else than header entities");
        if (met < required.size() && keyword.text != required[met].name)
            Refuse("its HEADER section holds " + std::string(keyword.text) + " where " +
                   std::string(required[met].name) + " belongs" + AtLine(keyword.line));
        const Token open = Next();
        if (open.kind != Kind::Open)
            RefuseAt(open, ("the header entity " + std::string(keyword.text) + " in it has no list of parameters").c_str());
        shapes.clear();
        ReadList(1, Section::Header, &shapes);
        Expect(Kind::Semicolon, "\";\"", ("the header entity " + std::string(keyword.text)).c_str());
        if (met == required.size()) continue;  // a further header entity: read, not used
        const Required& want = required[met++];
        bool asDefined = shapes.size() == want.shape.size();
        // Exporters write $ for header values they do not know; nothing reads them but the schema's name.
        for (std::size_t i = 0; asDefined && i < shapes.size(); ++i)
            asDefined = shapes[i].kind == want.shape[i] || shapes[i].kind == ParameterShape::Kind::Unset;
        if (!asDefined)
            Refuse("its header entity " + std::string(want.name) + " does not hold " + want.described +
                   AtLine(keyword.line));
        if (want.name == "FILE_SCHEMA") {
            const ParameterShape& schemas = shapes[0];
            if (schemas.kind == ParameterShape::Kind::Unset)
                Refuse("its FILE_SCHEMA names no schema; an IFC file is written in one" + AtLine(keyword.line));
            if (schemas.count != 1)
                Refuse("its FILE_SCHEMA names " + std::to_string(schemas.count) +
                       " schemas; an IFC file is written in one" + AtLine(keyword.line));
            const std::string_view quoted = schemas.firstText;
            const std::string name(quoted.substr(1, quoted.size() - 2));
            catalogue_ = SchemaCatalogue::Find(name);
            if (catalogue_ == nullptr)
                Refuse("its FILE_SCHEMA names '" + name + "', a schema IfcOpenShell does not hold" + AtLine(keyword.line));
            reading_.schema = catalogue_->Name();
            for (const ReadAttribute& read : read_) catalogue_->MarkMandatory(read.entity, read.attribute, unsetRefused_);
        }
    }
}

void Reader::ReadInstance(const Token& name)
{
    if (instances_.Has(name.number))
        Refuse("the instance number " + std::string(name.text) + " is given to two instances in it" + AtLine(name.line));
    // IfcOpenShell passes over the instance #0 and every reference to it without a word.
    if (name.number == 0) Refuse("an instance in it is numbered #0, which IfcOpenShell passes over" + AtLine(name.line));
    const Token equals = Next();
    if (equals.kind != Kind::Equals) RefuseAt(equals, "a statement in it is not of the form #N=TYPE(...);");
    const Token record = Next();
    if (record.kind == Kind::Keyword) {
        const SchemaCatalogue::Declaration& entity = EntityOf(record);
        const Token open = Next();
        if (open.kind != Kind::Open) RefuseAt(open, "an instance in it has no list of attributes");
        instances_.Add(name.number, entity.number);
        mismatch_.clear();
        const std::size_t count = ReadList(1, Section::Data, nullptr, &entity, &name);
        if (count != catalogue_->EntityAt(entity.number).attributes)
            Refuse("the instance " + std::string(name.text) + " in it has " + std::to_string(count) +
                   " attributes, but " + std::string(record.text) + " has " +
                   std::to_string(catalogue_->EntityAt(entity.number).attributes) +
                   AtLine(record.line));
        if (!mismatch_.empty()) Refuse(mismatch_);
    } else if (record.kind == Kind::Open) {
        // A complex instance: a record per entity, each with the attributes that entity declares itself.
        std::size_t parts = 0;
        for (;;) {
            const Token part = Next();
            if (part.kind == Kind::Close) break;
            if (part.kind != Kind::Keyword) RefuseAt(part, "a complex instance in it holds something else than records");
            const SchemaCatalogue::Declaration& entity = EntityOf(part, true);
            const Token open = Next();
            if (open.kind != Kind::Open) RefuseAt(open, "a record of a complex instance in it has no list of attributes");
            const std::size_t count = ReadList(2, Section::Data, nullptr);
            const std::uint32_t own = catalogue_->EntityAt(entity.number).ownAttributes;
            if (count != own)
                Refuse("the record " + std::string(part.text) + " of the instance " + std::string(name.text) +
                       " in it has " + std::to_string(count) + " attributes, but " + std::string(part.text) +
                       " declares " + std::to_string(own) + AtLine(part.line));
            ++parts;
        }
        if (parts == 0) Refuse("a complex instance in it holds no record" + AtLine(record.line));
        // The library's parser passes over a complex instance without a word, so whatever it stands for
        // would go unchecked.
        Refuse("the instance " + std::string(name.text) +
               " in it is a complex instance (a list of records), which IfcOpenShell's parser passes over" +
               AtLine(record.line));
    } else {
        RefuseAt(record, "a statement in it is not of the form #N=TYPE(...);");
    }
    const Token end = Next();
    if (end.kind != Kind::Semicolon) RefuseAt(end, "a statement in it is not of the form #N=TYPE(...);");
}

std::string Reader::ClassOf(std::uint32_t number) const
{
    return *catalogue_->EntityAt(instances_.EntityOf(number)).name;
}

void Reader::CheckReferences()
{
    constexpr std::uint32_t Missing = InstanceTable::Missing;
    for (const PendingReference& reference : references_) {
        const std::uint32_t target = instances_.EntityOf(reference.target);
        const Catalogue::Type& type = catalogue_->TypeAt(reference.type);
        if (target != Missing && catalogue_->AdmitsEntity(type.entities, target)) continue;
        const Catalogue::Entity& entity = catalogue_->EntityAt(instances_.EntityOf(reference.referrer));
        const Catalogue::Attribute& attribute = catalogue_->AttributeAt(entity.firstAttribute + reference.attribute);
        std::string where = "the attribute " + *attribute.name + " of the instance #" + std::to_string(reference.referrer) +
                            " (" + *entity.name + ") in it refers to #" + std::to_string(reference.target);
        if (target == Missing) Refuse(where + ", which is not in the file" + AtLine(reference.line));
        Refuse(where + ", an instance of " + *catalogue_->EntityAt(target).name + ", where " + Expected(reference.type) +
               " belongs" + AtLine(reference.line));
    }
    references_ = {};
}

std::vector<GlobalIdEntry> Reader::GlobalIdsHashedAs(const std::vector<std::uint64_t>& hashes) const
{
    std::vector<GlobalIdEntry> found;
    StepTokenizer again(text_);
    bool statementStarts = true;
    for (;;) {
        const Token token = again.Next();
        if (token.kind == Kind::End || token.kind == Kind::Error) break;
        if (token.kind == Kind::Semicolon) {
            statementStarts = true;
            continue;
        }
        if (!statementStarts) continue;
        statementStarts = false;
        // Every instance was read as #N=TYPE(...); the header's statements begin with keywords.
        if (token.kind != Kind::InstanceName) continue;
        const Token equals = again.Next();
        const Token keyword = again.Next();
        const Token open = again.Next();
        const Token value = again.Next();
        if (equals.kind != Kind::Equals || keyword.kind != Kind::Keyword || open.kind != Kind::Open) continue;
        if (value.kind != Kind::String) continue;
        const Catalogue::Declaration* declaration = catalogue_->Lookup(keyword.text);
        if (declaration == nullptr || declaration->kind != Catalogue::Declaration::Kind::Entity ||
            declaration->number < catalogue_->GlobalIdFirst() || declaration->number >= catalogue_->GlobalIdEnd())
            continue;
        const std::uint64_t hash = std::hash<std::string_view>{}(value.text);
        if (!std::binary_search(hashes.begin(), hashes.end(), hash)) continue;
        found.push_back({hash, value.text.data(), static_cast<std::uint32_t>(value.text.size()),
                         static_cast<std::uint32_t>(token.number), static_cast<std::uint32_t>(value.line)});
    }
    return found;
}

void Reader::CheckGlobalIds()
{
    // Hashes only, which keep memory small; GlobalIds given twice have equal hashes, and only when some hashes
    // meet are their texts read again and compared.
    std::vector<std::uint64_t> hashes = std::move(globalIdHashes_);
    globalIdHashes_ = {};
    std::sort(hashes.begin(), hashes.end());
    std::vector<std::uint64_t> met;
    for (std::size_t i = 1; i < hashes.size(); ++i) {
        if (hashes[i] == hashes[i - 1] && (met.empty() || met.back() != hashes[i])) met.push_back(hashes[i]);
    }
    hashes = {};
    if (met.empty()) return;
    std::vector<GlobalIdEntry> globalIds = GlobalIdsHashedAs(met);
    // By hash, equal hashes by text, equal texts in the order of the file: equal texts lie side by side, each
    // run's first two being its first two instances.
    std::sort(globalIds.begin(), globalIds.end(), [](const GlobalIdEntry& a, const GlobalIdEntry& b) {
        if (a.hash != b.hash) return a.hash < b.hash;
        if (const int order = a.Text().compare(b.Text()); order != 0) return order < 0;
        return std::less<const char*>{}(a.text, b.text);
    });
    // Of the GlobalIds given twice, the one whose second instance comes first in the file.
    const GlobalIdEntry* first = nullptr;
    const GlobalIdEntry* second = nullptr;
    for (std::size_t i = 1; i < globalIds.size(); ++i) {
        const GlobalIdEntry& earlier = globalIds[i - 1];
        const GlobalIdEntry& later = globalIds[i];
        if (earlier.hash != later.hash || earlier.Text() != later.Text()) continue;
        if (i >= 2 && globalIds[i - 2].hash == later.hash && globalIds[i - 2].Text() == later.Text()) continue;
        if (second == nullptr || std::less<const char*>{}(later.text, second->text)) {
            first = &earlier;
            second = &later;
        }
    }
    if (second != nullptr)
        Refuse("the GlobalId " + std::string(second->Text()) + " is given to two instances in it, #" +
               std::to_string(first->number) + " (" + ClassOf(first->number) + ") and #" + std::to_string(second->number) +
               " (" + ClassOf(second->number) + ")" + AtLine(second->line));
}

void Reader::ReadData()
{
    const Token data = Next();
    if (!IsKeyword(data, "DATA")) RefuseAt(data, "its HEADER section is not followed by a DATA section");
    const Token semicolon = Next();
    if (semicolon.kind == Kind::Open) Refuse("its DATA section has parameters, which IFC files do not use" + AtLine(semicolon.line));
    if (semicolon.kind != Kind::Semicolon) RefuseAt(semicolon, "its DATA keyword is not followed by \";\"");
    place_ = Place::InData;
    // Room for as many instances and GlobalIds as statements of their least usual length could hold, so the
    // tables are not copied as they grow; pages reserved and not written take no memory.
    instances_.Reserve(text_.size() / 16);
    globalIdHashes_.reserve(text_.size() / 64);
    for (;;) {
        const Token token = Next();
        if (token.kind == Kind::InstanceName) {
            ReadInstance(token);
            continue;
        }
        if (IsKeyword(token, "ENDSEC")) break;
        RefuseAt(token, "a statement in it is not of the form #N=TYPE(...);");
    }
    const Token end = Next();
    if (end.kind != Kind::Semicolon) RefuseAt(end, "the ENDSEC of its DATA section is not followed by \";\"");
    place_ = Place::AfterData;
    CheckReferences();
    CheckGlobalIds();
}

Reading Reader::Run()
{
    try {
        const Token first = Next();
        if (!IsKeyword(first, "ISO-10303-21")) Refuse("it is not an IFC file (it does not begin with ISO-10303-21;)");
        Expect(Kind::Semicolon, "\";\"", "its ISO-10303-21");
        ReadHeader();
        ReadData();
        const Token end = Next();
        if (IsKeyword(end, "DATA")) Refuse("it holds a second DATA section; an IFC file has one" + AtLine(end.line));
        if (!IsKeyword(end, "END-ISO-10303-21")) RefuseAt(end, "its DATA section is not followed by END-ISO-10303-21;");
        Expect(Kind::Semicolon, "\";\"", "its END-ISO-10303-21");
        place_ = Place::AfterEnd;
        const Token after = Next();
        if (after.kind != Kind::End) {
            if (after.kind == Kind::Error && !tokens_.EndedInsideToken()) Refuse(tokens_.Problem());
            Refuse("it goes on after END-ISO-10303-21;" + AtLine(after.line));
        }
        reading_.outcome = Reading::Outcome::Read;
    } catch (const Stop&) {
        reading_.outcome = Reading::Outcome::Refused;
    }
    return reading_;
}

// An open file descriptor, closed when it goes.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

Reading Refusal(std::string problem)
{
    Reading refused;
    refused.outcome = Reading::Outcome::Refused;
    refused.problem = std::move(problem);
    return refused;
}

}  // namespace

Reading ReadText(std::string_view text, std::span<const ReadAttribute> read)
{
    // No part of the exchange structure, and IfcOpenShell's parser takes the file for no IFC file then.
    if (text.starts_with("\xEF\xBB\xBF")) {
        Reading marked;
        marked.outcome = Reading::Outcome::Refused;
        marked.problem = "it begins with a byte order mark; an IFC file begins with ISO-10303-21;";
        return marked;
    }
    return Reader(text, read).Run();
}

Reading ReadFile(const std::string& path, FileBytes& bytes, std::span<const ReadAttribute> read)
{
    bytes = FileBytes();
    const OpenFile file(path);
    struct stat status {};
    if (file.Descriptor() < 0 || ::fstat(file.Descriptor(), &status) != 0 || !S_ISREG(status.st_mode)) return Reading{};
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // IfcOpenShell keeps its places in the file as 32-bit offsets.
    if (size > std::numeric_limits<std::uint32_t>::max())
        return Refusal("it is larger than 4 GiB, more than IfcOpenShell reads");
    try {
        bytes = FileBytes::Allocate(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Refusal("there is not enough memory to read it");
    }
    std::size_t got = 0;
    while (got < bytes.Size()) {
        const ssize_t count = ::read(file.Descriptor(), bytes.Data() + got, bytes.Size() - got);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            bytes = FileBytes();
            return Reading{};
        }
        if (count == 0) break;  // it got shorter since: what was read is the file
        got += static_cast<std::size_t>(count);
    }
    bytes.Shorten(got);
    return ReadText(bytes.Text(), read);
}

Reading ReadFile(const std::string& path, std::span<const ReadAttribute> read)
{
    FileBytes bytes;
    return ReadFile(path, bytes, read);
}

std::string Describe(const Reading& reading)
{
    switch (reading.outcome) {
        case Reading::Outcome::Read: return "it is whole";
        case Reading::Outcome::Unopened: return "the file cannot be opened for reading";
        case Reading::Outcome::Refused: return reading.problem;
    }
    return reading.problem;
}

}  // namespace ExchangeStructure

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
#include <limits>
#include <new>
#include <unordered_set>
#include <vector>

namespace ExchangeStructure {

namespace {

using Kind = Token::Kind;

std::string AtLine(std::size_t line) { return " (line " + std::to_string(line) + ")"; }

// Instance numbers met so far: a bit per number for the numbers files use, a hash set for the rest, so
// memory stays bounded by the file whatever numbers it holds.
class InstanceNumbers {
public:
    // False when the number was met before.
    bool Add(std::uint64_t number)
    {
        if (number >= DenseLimit) return sparse_.insert(number).second;
        const std::size_t word = static_cast<std::size_t>(number >> 6);
        if (word >= dense_.size())
            dense_.resize(std::min<std::size_t>(std::max(word + 1, dense_.size() * 2), DenseLimit / 64), 0);
        const std::uint64_t bit = std::uint64_t(1) << (number & 63);
        if ((dense_[word] & bit) != 0) return false;
        dense_[word] |= bit;
        return true;
    }

private:
    static constexpr std::uint64_t DenseLimit = std::uint64_t(1) << 27;
    std::vector<std::uint64_t> dense_;
    std::unordered_set<std::uint64_t> sparse_;
};

// What a header entity's parameter is: a text, a list of texts (with how many), or something else.
struct ParameterShape {
    enum class Kind { Text, TextList, Other };
    Kind kind = Kind::Other;
    std::size_t count = 0;
    std::string_view firstText;  // TextList: its first text as written, with its quotes
};

enum class Section { Header, Data };

// Where in the file the reading is, for what a file that ends there is said to be.
enum class Place { BeforeHeader, InHeader, InData, AfterData, AfterEnd };

class Reader {
public:
    explicit Reader(std::string_view text) : tokens_(text) {}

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
    const SchemaCatalogue::Declaration& EntityOf(const Token& keyword, bool partOfComplex = false);
    void CheckTypedValue(const Token& keyword);
    // Reads a parameter list whose "(" was just read at the given level of nesting; answers how many
    // parameters it holds. shapes, when given, receives the shape of each; entity, when given, is the
    // instance's entity (named by name), whose attribute types bound how deep each value may nest.
    std::size_t ReadList(std::size_t level, Section section, std::vector<ParameterShape>* shapes,
                         const SchemaCatalogue::Declaration* entity = nullptr, const Token* name = nullptr);

    // A list being read: a typed value's or a plain one, how many values so far, whether all are texts.
    struct ListFrame {
        bool typed = false;
        std::size_t count = 0;
        bool allTexts = true;
        std::string_view firstText;
    };

    StepTokenizer tokens_;
    Reading reading_;
    std::array<ListFrame, DeepestNesting + 1> frames_;  // the lists open at once, kept for every statement
    const SchemaCatalogue* catalogue_ = nullptr;
    InstanceNumbers numbers_;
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

const SchemaCatalogue::Declaration& Reader::EntityOf(const Token& keyword, bool partOfComplex)
{
    const SchemaCatalogue::Declaration* declaration = catalogue_->Lookup(keyword.text);
    if (declaration == nullptr)
        Refuse("an instance in it is of " + std::string(keyword.text) + ", which the schema " + catalogue_->Name() +
               " does not declare" + AtLine(keyword.line));
    if (declaration->kind != SchemaCatalogue::Declaration::Kind::Entity)
        Refuse("an instance in it is of " + std::string(keyword.text) + ", which is no entity of the schema " +
               catalogue_->Name() + AtLine(keyword.line));
    // A record of a complex instance is one of its supertypes, abstract or not.
    if (declaration->abstract && !partOfComplex)
        Refuse("an instance in it is of " + std::string(keyword.text) + ", an abstract entity of the schema " +
               catalogue_->Name() + ", of which no instance can be" + AtLine(keyword.line));
    return *declaration;
}

void Reader::CheckTypedValue(const Token& keyword)
{
    const SchemaCatalogue::Declaration* declaration = catalogue_->Lookup(keyword.text);
    const std::string name(keyword.text);
    if (declaration == nullptr)
        Refuse("a typed value in it names " + name + ", which the schema " + catalogue_->Name() + " does not declare" +
               AtLine(keyword.line));
    switch (declaration->kind) {
        // Enumerations are defined types of EXPRESS too, written typed where a select holds one.
        case SchemaCatalogue::Declaration::Kind::DefinedType:
        case SchemaCatalogue::Declaration::Kind::Enumeration: return;
        case SchemaCatalogue::Declaration::Kind::Entity:
            Refuse("a typed value in it names the entity " + name + ", not a defined type" + AtLine(keyword.line));
        case SchemaCatalogue::Declaration::Kind::Select:
            Refuse("a typed value in it names the select type " + name + ", not a defined type" + AtLine(keyword.line));
    }
}

std::size_t Reader::ReadList(std::size_t level, Section section, std::vector<ParameterShape>* shapes,
                             const SchemaCatalogue::Declaration* entity, const Token* name)
{
    std::array<ListFrame, DeepestNesting + 1>& frames = frames_;
    frames[0] = ListFrame{};
    std::size_t depth = 1;  // frames in use; frames[0] is the list whose "(" was read
    std::size_t topCount = 0;
    bool expectValue = true;
    std::size_t valueDepth = 0;  // how deep the current parameter's value has nested so far
    // A parameter's value nested deeper than its attribute's type allows: IfcOpenShell's parser drops
    // what it does not expect.
    const auto checkDepth = [&](std::size_t line) {
        if (entity != nullptr && topCount != 0 && topCount <= entity->depths.size() &&
            valueDepth > entity->depths[topCount - 1])
            Refuse("the attribute " + std::to_string(topCount) + " of the instance " + std::string(name->text) +
                   " in it is nested " + std::to_string(valueDepth) + " levels deep, but its type allows " +
                   std::to_string(entity->depths[topCount - 1]) + AtLine(line));
        valueDepth = 0;
    };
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
                if (depth == 1) ++topCount;
                switch (token.kind) {
                    case Kind::String:
                        if (frame.count == 1) frame.firstText = token.text;
                        if (depth == 1 && shapes) shapes->push_back({ParameterShape::Kind::Text, 0, {}});
                        expectValue = false;
                        continue;
                    case Kind::Dollar:
                    case Kind::Star:
                    case Kind::Integer:
                    case Kind::Real:
                    case Kind::Binary:
                    case Kind::Enumeration:
                    case Kind::InstanceName:
                        frame.allTexts = false;
                        if (depth == 1 && shapes) shapes->push_back({});
                        expectValue = false;
                        continue;
                    case Kind::Open:
                    case Kind::Keyword: {
                        frame.allTexts = false;
                        if (token.kind == Kind::Keyword) {
                            const Token open = Next();
                            if (open.kind != Kind::Open) {
                                if (open.kind == Kind::Error || open.kind == Kind::End) RefuseAt(open, "");
                                Refuse("a word in it stands where a value belongs" + AtLine(token.line));
                            }
                            if (section == Section::Data) CheckTypedValue(token);
                            else Refuse("a typed value stands in its HEADER section" + AtLine(token.line));
                        }
                        if (level + depth > DeepestNesting)
                            Refuse("it is nested deeper than " + std::to_string(DeepestNesting) +
                                   " levels of parentheses" + AtLine(token.line));
                        frames[depth] = ListFrame{};
                        frames[depth].typed = token.kind == Kind::Keyword;
                        valueDepth = std::max(valueDepth, depth);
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
                    case Kind::Error: RefuseInList(token);
                }
            }
        }
        // After a value: a comma, or the end of the list.
        if (token.kind == Kind::Comma) {
            if (frame.typed) Refuse("a typed value in it holds more than one value" + AtLine(token.line));
            if (depth == 1) checkDepth(token.line);
            expectValue = true;
            continue;
        }
        if (token.kind == Kind::Close) {
            if (depth == 1) checkDepth(token.line);
            --depth;
            if (depth == 0) return topCount;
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
            case Kind::Error: RefuseInList(token);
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
        for (std::size_t i = 0; asDefined && i < shapes.size(); ++i) asDefined = shapes[i].kind == want.shape[i];
        if (!asDefined)
            Refuse("its header entity " + std::string(want.name) + " does not hold " + want.described +
                   AtLine(keyword.line));
        if (want.name == "FILE_SCHEMA") {
            const ParameterShape& schemas = shapes[0];
            if (schemas.count != 1)
                Refuse("its FILE_SCHEMA names " + std::to_string(schemas.count) +
                       " schemas; an IFC file is written in one" + AtLine(keyword.line));
            const std::string_view quoted = schemas.firstText;
            const std::string name(quoted.substr(1, quoted.size() - 2));
            catalogue_ = SchemaCatalogue::Find(name);
            if (catalogue_ == nullptr)
                Refuse("its FILE_SCHEMA names '" + name + "', a schema IfcOpenShell does not hold" + AtLine(keyword.line));
            reading_.schema = catalogue_->Name();
        }
    }
}

void Reader::ReadInstance(const Token& name)
{
    if (!numbers_.Add(name.number))
        Refuse("the instance number " + std::string(name.text) + " is given to two instances in it" + AtLine(name.line));
    const Token equals = Next();
    if (equals.kind != Kind::Equals) RefuseAt(equals, "a statement in it is not of the form #N=TYPE(...);");
    const Token record = Next();
    if (record.kind == Kind::Keyword) {
        const SchemaCatalogue::Declaration& entity = EntityOf(record);
        const Token open = Next();
        if (open.kind != Kind::Open) RefuseAt(open, "an instance in it has no list of attributes");
        const std::size_t count = ReadList(1, Section::Data, nullptr, &entity, &name);
        if (count != entity.attributes)
            Refuse("the instance " + std::string(name.text) + " in it has " + std::to_string(count) +
                   " attributes, but " + std::string(record.text) + " has " + std::to_string(entity.attributes) +
                   AtLine(record.line));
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
            if (count != entity.ownAttributes)
                Refuse("the record " + std::string(part.text) + " of the instance " + std::string(name.text) +
                       " in it has " + std::to_string(count) + " attributes, but " + std::string(part.text) +
                       " declares " + std::to_string(entity.ownAttributes) + AtLine(part.line));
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

void Reader::ReadData()
{
    const Token data = Next();
    if (!IsKeyword(data, "DATA")) RefuseAt(data, "its HEADER section is not followed by a DATA section");
    const Token semicolon = Next();
    if (semicolon.kind == Kind::Open) Refuse("its DATA section has parameters, which IFC files do not use" + AtLine(semicolon.line));
    if (semicolon.kind != Kind::Semicolon) RefuseAt(semicolon, "its DATA keyword is not followed by \";\"");
    place_ = Place::InData;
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

Reading ReadText(std::string_view text)
{
    // No part of the exchange structure, and IfcOpenShell's parser takes the file for no IFC file then.
    if (text.starts_with("\xEF\xBB\xBF")) {
        Reading marked;
        marked.outcome = Reading::Outcome::Refused;
        marked.problem = "it begins with a byte order mark; an IFC file begins with ISO-10303-21;";
        return marked;
    }
    return Reader(text).Run();
}

Reading ReadFile(const std::string& path, FileBytes& bytes)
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
    return ReadText(bytes.Text());
}

Reading ReadFile(const std::string& path)
{
    FileBytes bytes;
    return ReadFile(path, bytes);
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

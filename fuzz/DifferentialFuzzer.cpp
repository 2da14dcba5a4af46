// Whatever the exchange-structure reader lets through, IfcOpenShell must read as the file says: every
// attribute of every instance the library holds is compared with the project's own decoding of the same
// token (TokenValue), walked with the reader's tokenizer: texts after their escapes, integers, reals bit
// for bit, enumeration literals, booleans and logicals, binaries, unset and derived values, lists member
// by member, references by instance number and typed values by type name and inner value. Any difference
// ends the program naming the instance, the attribute and both readings.
//
// Inputs: an input opening with "M" picks a mutated window of a real model with the instances it refers to
// (ModelMutations) from the rest; any other input is the DATA section of an IFC4 file (or, opening with "H",
// everything from the header).

#include "LibraryLeaks.hpp"
#include "ModelMutations.hpp"

#include "ExchangeStructure/ExchangeStructureReader.hpp"
#include "ExchangeStructure/StepTokenizer.hpp"
#include "ExchangeStructure/TokenValue.hpp"
#include "IfcParseLog/IfcParseLog.hpp"

#include <ifcparse/IfcFile.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using ExchangeStructure::Token;

// One parameter as the file writes it.
struct Value {
    // Unset, Derived, Integer, Real, Text, Enumeration and Binary keep only their token. Reference
    // also sets reference, List fills members, and Typed holds exactly one member.
    enum class Kind { Unset, Derived, Integer, Real, Text, Enumeration, Binary, Reference, Typed, List };
    Kind kind = Kind::Unset;
    // Views into the text handed to StatementReader, which has to outlive every Value read from
    // it.
    std::string_view token;       // the token as written; for a typed value its type name
    std::uint64_t reference = 0;  // Reference: the instance number
    std::vector<Value> members;   // List: the members; Typed: the one value
};

// One "#number = ENTITY(...);" statement: the instance number, the entity keyword as written, the
// line of its instance name, and its parameters in order.
struct Statement {
    std::uint64_t number = 0;
    std::string_view entity;
    std::size_t line = 0;
    std::vector<Value> parameters;
};

// Aborting, rather than returning, makes the fuzzer keep the input as a crash; the library log is
// printed before the file.
[[noreturn]] void Finding(const std::string& what, const std::string& text, const std::string& log)
{
    std::fprintf(stderr, "differential: %s\n--- library log ---\n%s\n--- file ---\n%s\n", what.c_str(), log.c_str(),
                 text.c_str());
    std::abort();
}

// The file's DATA statements, read with the reader's tokenizer; the reader let the file through, so its
// tokens and grammar are sound.
class StatementReader {
public:
    explicit StatementReader(std::string_view text) : tokens_(text) {}

    // Skips the header until the keyword DATA, then reads statements until ENDSEC. It answers
    // false on End or Error before DATA, and on any statement out of shape. Only the first DATA
    // section is read, and anything after its ENDSEC is ignored.
    bool Read(std::vector<Statement>& statements)
    {
        for (Token token = tokens_.Next();; token = tokens_.Next()) {
            if (token.kind == Token::Kind::End || token.kind == Token::Kind::Error) return false;
            if (token.kind == Token::Kind::Keyword && token.text == "DATA") break;
        }
        if (tokens_.Next().kind != Token::Kind::Semicolon) return false;
        for (;;) {
            Token token = tokens_.Next();
            if (token.kind == Token::Kind::Keyword && token.text == "ENDSEC") return true;
            // The short-circuit reads the equals sign only after an instance name.
            if (token.kind != Token::Kind::InstanceName || tokens_.Next().kind != Token::Kind::Equals) return false;
            Statement statement;
            statement.number = token.number;
            statement.line = token.line;
            const Token entity = tokens_.Next();
            if (entity.kind != Token::Kind::Keyword || tokens_.Next().kind != Token::Kind::Open) return false;
            statement.entity = entity.text;
            // A statement's parameters are one parenthesised list, and a semicolon has to follow
            // it.
            if (!List(statement.parameters) || tokens_.Next().kind != Token::Kind::Semicolon) return false;
            statements.push_back(std::move(statement));
        }
    }

private:
    // The members after an opening parenthesis, up to its closing one.
    bool List(std::vector<Value>& members)
    {
        Token token = tokens_.Next();
        if (token.kind == Token::Kind::Close) return true;
        for (;;) {
            Value member;
            if (!Parameter(token, member)) return false;
            members.push_back(std::move(member));
            token = tokens_.Next();
            if (token.kind == Token::Kind::Close) return true;
            if (token.kind != Token::Kind::Comma) return false;
            token = tokens_.Next();
        }
    }

    // A keyword starts a typed value that must wrap exactly one parameter: "IFCLABEL('a')" passes,
    // while "IFCLABEL()" and "IFCLABEL('a','b')" fail.
    bool Parameter(const Token& token, Value& value)
    {
        value.token = token.text;
        switch (token.kind) {
            case Token::Kind::Dollar: value.kind = Value::Kind::Unset; return true;
            case Token::Kind::Star: value.kind = Value::Kind::Derived; return true;
            case Token::Kind::Integer: value.kind = Value::Kind::Integer; return true;
            case Token::Kind::Real: value.kind = Value::Kind::Real; return true;
            case Token::Kind::String: value.kind = Value::Kind::Text; return true;
            case Token::Kind::Enumeration: value.kind = Value::Kind::Enumeration; return true;
            case Token::Kind::Binary: value.kind = Value::Kind::Binary; return true;
            case Token::Kind::InstanceName:
                value.kind = Value::Kind::Reference;
                value.reference = token.number;
                return true;
            // Nested lists recurse, so the list's members are read up to its own closing
            // parenthesis.
            case Token::Kind::Open: value.kind = Value::Kind::List; return List(value.members);
            case Token::Kind::Keyword: {
                value.kind = Value::Kind::Typed;
                if (tokens_.Next().kind != Token::Kind::Open) return false;
                if (!List(value.members)) return false;
                return value.members.size() == 1;
            }
            default: return false;
        }
    }

    ExchangeStructure::StepTokenizer tokens_;
};

// Compares ASCII letters without regard to case after checking the lengths, so "IFCWALL" matches
// "IfcWall".
bool SameName(std::string_view written, const std::string& declared)
{
    if (written.size() != declared.size()) return false;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(written[i])) != std::toupper(static_cast<unsigned char>(declared[i])))
            return false;
    }
    return true;
}

// The %a form writes a double's exact binary value, so two reals that differ only in their last
// bit show different texts; it fits well within the buffer.
std::string Hex(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// Compares what the library holds with what the file says; answers the first difference, or nothing.
class Comparison {
public:
    // Picks the comparison from the kind of value the library holds. It converts the held value to
    // the matching C++ type and checks it against the file's token, decoded by the project's own
    // decoders.
    std::optional<std::string> Attribute(const Value& value, const AttributeValue& held) const
    {
        switch (held.type()) {
            case IfcUtil::Argument_NULL: return Expect(value.kind == Value::Kind::Unset, value, "unset ($)");
            case IfcUtil::Argument_DERIVED: return Expect(value.kind == Value::Kind::Derived, value, "derived (*)");
            case IfcUtil::Argument_INT: return Integer(value, static_cast<int>(held));
            // Booleans are written as enumeration tokens, so they are compared as the logicals .T.
            // and .F.
            case IfcUtil::Argument_BOOL: return Logical(value, static_cast<bool>(held) ? "T" : "F");
            case IfcUtil::Argument_LOGICAL: {
                const boost::logic::tribool logical = static_cast<boost::logic::tribool>(held);
                // An indeterminate tribool is neither true nor false when tested, so it falls
                // through to "U".
                return Logical(value, logical ? "T" : !logical ? "F" : "U");
            }
            case IfcUtil::Argument_DOUBLE: return Real(value, static_cast<double>(held));
            case IfcUtil::Argument_STRING: return Text(value, static_cast<std::string>(held));
            case IfcUtil::Argument_BINARY: return Binary(value, static_cast<boost::dynamic_bitset<>>(held));
            case IfcUtil::Argument_ENUMERATION: {
                const std::string literal = static_cast<std::string>(held);
                const auto decoded = value.kind == Value::Kind::Enumeration
                                         ? ExchangeStructure::DecodeEnumeration(value.token)
                                         : std::nullopt;
                // A token that is not an enumeration, or that does not decode, never matches.
                return Expect(decoded && *decoded == literal, value, "the enumeration literal ." + literal + ".");
            }
            case IfcUtil::Argument_ENTITY_INSTANCE: return Instance(value, static_cast<IfcUtil::IfcBaseClass*>(held));
            case IfcUtil::Argument_EMPTY_AGGREGATE:
                return Expect(value.kind == Value::Kind::List && value.members.empty(), value, "an empty list");
            case IfcUtil::Argument_AGGREGATE_OF_INT: return List(value, static_cast<std::vector<int>>(held), &Comparison::Integer);
            case IfcUtil::Argument_AGGREGATE_OF_DOUBLE:
                return List(value, static_cast<std::vector<double>>(held), &Comparison::Real);
            case IfcUtil::Argument_AGGREGATE_OF_STRING:
                return List(value, static_cast<std::vector<std::string>>(held), &Comparison::Text);
            case IfcUtil::Argument_AGGREGATE_OF_BINARY:
                return List(value, static_cast<std::vector<boost::dynamic_bitset<>>>(held), &Comparison::Binary);
            case IfcUtil::Argument_AGGREGATE_OF_ENTITY_INSTANCE: {
                // A null aggregate is reported as a difference instead of being dereferenced.
                const aggregate_of_instance::ptr list = held;
                if (!list) return Expect(false, value, "a null list of instances");
                return List(value, std::vector<IfcUtil::IfcBaseClass*>(list->begin(), list->end()), &Comparison::Instance);
            }
            case IfcUtil::Argument_AGGREGATE_OF_AGGREGATE_OF_INT: {
                const auto lists = static_cast<std::vector<std::vector<int>>>(held);
                return List(value, lists, &Comparison::IntegerList);
            }
            case IfcUtil::Argument_AGGREGATE_OF_AGGREGATE_OF_DOUBLE: {
                const auto lists = static_cast<std::vector<std::vector<double>>>(held);
                return List(value, lists, &Comparison::RealList);
            }
            case IfcUtil::Argument_AGGREGATE_OF_AGGREGATE_OF_ENTITY_INSTANCE: {
                const aggregate_of_aggregate_of_instance::ptr lists = held;
                if (!lists) return Expect(false, value, "a null list of lists of instances");
                return List(value, std::vector<std::vector<IfcUtil::IfcBaseClass*>>(lists->begin(), lists->end()),
                            &Comparison::InstanceList);
            }
            // Any other kind the library holds is reported by its number.
            default: return Expect(false, value, "a value of kind " + std::to_string(int(held.type())));
        }
    }

private:
    // Answers nothing when the values agree; otherwise it writes the file's side first and then
    // the library's.
    static std::optional<std::string> Expect(bool same, const Value& value, const std::string& held)
    {
        if (same) return std::nullopt;
        return "the file writes " + Written(value) + ", the library holds " + held;
    }

    // Lists are summed up by their member count and typed values by their type name; everything
    // else shows its raw token.
    static std::string Written(const Value& value)
    {
        switch (value.kind) {
            case Value::Kind::List: return "a list of " + std::to_string(value.members.size()) + " members";
            case Value::Kind::Typed: return "the typed value " + std::string(value.token) + "(...)";
            default: return std::string(value.token);
        }
    }

    // Only Integer tokens are decoded; any other kind, or a failed decoding, is a difference.
    std::optional<std::string> Integer(const Value& value, const int& held) const
    {
        const auto decoded =
            value.kind == Value::Kind::Integer ? ExchangeStructure::DecodeInteger(value.token) : std::nullopt;
        return Expect(decoded && *decoded == held, value, "the integer " + std::to_string(held));
    }

    // The comparison is bitwise, so 0.0 and -0.0 differ. An integer token counts through its
    // double value, so a written 3 matches a held 3.0.
    std::optional<std::string> Real(const Value& value, const double& held) const
    {
        // An integer stands where a real belongs; the library then keeps its value as a real.
        std::optional<double> decoded;
        if (value.kind == Value::Kind::Real) decoded = ExchangeStructure::DecodeReal(value.token);
        if (value.kind == Value::Kind::Integer) {
            if (const auto integer = ExchangeStructure::DecodeInteger(value.token)) decoded = double(*integer);
        }
        const bool same = decoded && std::memcmp(&*decoded, &held, sizeof held) == 0;
        return Expect(same, value,
                      "the real " + Hex(held) + (decoded ? " where the decoding gives " + Hex(*decoded) : std::string()));
    }

    // The message shows the decoded text next to the held one, so an escape decoded differently is
    // visible in it.
    std::optional<std::string> Text(const Value& value, const std::string& held) const
    {
        const auto decoded = value.kind == Value::Kind::Text ? ExchangeStructure::DecodeText(value.token) : std::nullopt;
        return Expect(decoded && *decoded == held, value,
                      "the text \"" + held + "\"" + (decoded ? " where the decoding gives \"" + *decoded + "\"" : ""));
    }

    // Both sides are compared as strings of '0' and '1', the held bitset rendered by
    // boost::to_string.
    std::optional<std::string> Binary(const Value& value, const boost::dynamic_bitset<>& held) const
    {
        std::string bits;
        boost::to_string(held, bits);
        const auto decoded =
            value.kind == Value::Kind::Binary ? ExchangeStructure::DecodeBinary(value.token) : std::nullopt;
        return Expect(decoded && *decoded == bits, value,
                      "the bits " + bits + (decoded ? " where the decoding gives " + *decoded : ""));
    }

    static std::optional<std::string> Logical(const Value& value, const char* held)
    {
        const auto decoded =
            value.kind == Value::Kind::Enumeration ? ExchangeStructure::DecodeEnumeration(value.token) : std::nullopt;
        return Expect(decoded && *decoded == held, value, std::string("the logical .") + held + ".");
    }

    // A reference must point to an entity instance with the same id. Any other held instance must
    // be a non-entity declaration whose name matches the typed value's name, with one value that
    // is compared recursively through Attribute.
    std::optional<std::string> Instance(const Value& value, IfcUtil::IfcBaseClass* const& held) const
    {
        if (held == nullptr) return Expect(false, value, "no instance");
        const IfcParse::declaration& declaration = held->declaration();
        if (value.kind == Value::Kind::Reference) {
            return Expect(declaration.as_entity() != nullptr && held->id() == value.reference, value,
                          "#" + std::to_string(held->id()) + " (" + declaration.name() + ")");
        }
        // This also catches a typed value where an entity was expected, and an entity where a
        // typed value was expected.
        if (value.kind != Value::Kind::Typed || declaration.as_entity() != nullptr || !SameName(value.token, declaration.name()))
            return Expect(false, value, "an instance of " + declaration.name());
        if (held->data().size() != 1)
            return Expect(false, value, "a typed value " + declaration.name() + " of " + std::to_string(held->data().size()) + " values");
        if (auto difference = Attribute(value.members[0], held->data().get_attribute_value(0)))
            return "inside " + std::string(value.token) + "(...): " + *difference;
        return std::nullopt;
    }

    // These adapters give nested lists the member signature List expects, so a list of lists is
    // compared member by member.
    std::optional<std::string> IntegerList(const Value& value, const std::vector<int>& held) const
    {
        return List(value, held, &Comparison::Integer);
    }
    std::optional<std::string> RealList(const Value& value, const std::vector<double>& held) const
    {
        return List(value, held, &Comparison::Real);
    }
    std::optional<std::string> InstanceList(const Value& value, const std::vector<IfcUtil::IfcBaseClass*>& held) const
    {
        return List(value, held, &Comparison::Instance);
    }

    // The kind and the member count must both agree before any member is compared. Differences
    // nest their 1-based positions, e.g. "member 2: member 1: the file writes ...".
    template <typename Member>
    std::optional<std::string> List(const Value& value, const std::vector<Member>& held,
                                    std::optional<std::string> (Comparison::*member)(const Value&, const Member&) const) const
    {
        if (value.kind != Value::Kind::List || value.members.size() != held.size())
            return Expect(false, value, "a list of " + std::to_string(held.size()) + " members");
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (auto difference = (this->*member)(value.members[i], held[i]))
                return "member " + std::to_string(i + 1) + ": " + *difference;
        }
        return std::nullopt;
    }
};

// The order matters: the project reader decides first, and refused inputs end quietly. Its own
// tokenizer must then walk the DATA section, and the library must open the same bytes. Only then
// is each statement compared with the library's instance.
void Compare(const std::string& text)
{
    // GRIDMARK_DIFFERENTIAL_TELL=1 says what became of each input, to see that seeds reach the comparison.
    static const bool tell = std::getenv("GRIDMARK_DIFFERENTIAL_TELL") != nullptr;
    const ExchangeStructure::Reading reading = ExchangeStructure::ReadText(text);
    if (reading.outcome != ExchangeStructure::Reading::Outcome::Read) {
        if (tell) std::fprintf(stderr, "differential: refused: %s\n", reading.problem.c_str());
        return;
    }

    std::vector<Statement> statements;
    // Accepted input that its own tokenizer cannot walk is itself a finding.
    if (!StatementReader(text).Read(statements))
        Finding("the reader let through a file whose DATA section its own tokenizer cannot walk", text, "");

    // Captures the library's log while it parses, so that every finding below can print it.
    const IfcParseLog::Capture log;
    // The in-memory stream takes the buffer and frees it with delete[].
    char* buffer = new char[text.size()];
    std::memcpy(buffer, text.data(), text.size());
    std::unique_ptr<IfcParse::IfcFile> file;
    try {
        file = std::make_unique<IfcParse::IfcFile>(buffer, static_cast<int>(text.size()));
    } catch (const std::exception& error) {
        Finding(std::string("the library refused a file the reader let through: ") + error.what(), text, log.Text());
    }
    if (file->good() != IfcParse::file_open_status::SUCCESS)
        Finding("the library could not open a file the reader let through", text, log.Text());

    const Comparison comparison;
    for (const Statement& statement : statements) {
        const std::string where = "#" + std::to_string(statement.number) + " (" + std::string(statement.entity) +
                                  ", line " + std::to_string(statement.line) + ")";
        IfcUtil::IfcBaseClass* instance = nullptr;
        try {
            // A lookup that throws is treated as no instance and becomes the finding below.
            instance = file->instance_by_id(static_cast<int>(statement.number));
        } catch (const std::exception&) {
        }
        if (instance == nullptr) Finding("the library holds no instance " + where, text, log.Text());
        // Entity names are compared without regard to case.
        if (!SameName(statement.entity, instance->declaration().name()))
            Finding("the library holds " + where + " as an instance of " + instance->declaration().name(), text, log.Text());
        const IfcEntityInstanceData& data = instance->data();
        // Equal counts keep parameters[i] in range in the loop below.
        if (data.size() != statement.parameters.size())
            Finding("the library holds " + std::to_string(data.size()) + " attributes of " + where + ", the file writes " +
                        std::to_string(statement.parameters.size()),
                    text, log.Text());
        // The declared attribute names are used only to name a finding; past their end the 1-based
        // position is used instead.
        const auto attributes = instance->declaration().as_entity()->all_attributes();
        for (std::size_t i = 0; i < data.size(); ++i) {
            std::optional<std::string> difference;
            try {
                // A held value that throws when read is reported as a difference rather than
                // escaping.
                difference = comparison.Attribute(statement.parameters[i], data.get_attribute_value(i));
            } catch (const std::exception& error) {
                difference = std::string("the library's value cannot be read: ") + error.what();
            }
            if (difference) {
                const std::string name = i < attributes.size() ? attributes[i]->name() : std::to_string(i + 1);
                Finding("the attribute " + name + " of " + where + ": " + *difference, text, log.Text());
            }
        }
    }
    if (tell) std::fprintf(stderr, "differential: %zu instances read alike\n", statements.size());
}

}  // namespace

// Runs once before any input: it sets up leak allowance for the library and loads the real models
// under the name "differential".
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::AllowForLibraryLeaks(argc, argv);
    FuzzSupport::LoadRealModels("differential");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The 'M' byte is consumed before the provider reads the rest. An empty input takes the other
    // branch.
    if (size > 0 && data[0] == 'M') {
        FuzzedDataProvider input(data + 1, size - 1);
        // Windows closed under their references, so that most of them pass the reader.
        Compare(FuzzSupport::MutatedRealModel(input, true));
    } else {
        Compare(FuzzSupport::FileAroundData(std::string_view(reinterpret_cast<const char*>(data), size)));
    }
    // Every input answers 0; differences abort through Finding instead.
    return 0;
}

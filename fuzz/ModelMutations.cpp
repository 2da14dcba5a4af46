/*
 * Turns real IFC models into varied test files. On first use, every .ifc file in two folders is
 * cut into the token statements of its DATA section and cached. MutatedRealModel picks a cached
 * model and a window of up to 48 statements, optionally extended with the instances they
 * reference. It applies zero to six random edits to the tokens, the schema or the header, then
 * joins everything back into a full exchange file. LoadRealModels has to run before
 * MutatedRealModel, which indexes into the cache. FileAroundData wraps raw bytes in a file the
 * same way without using the cache.
 */
#include "ModelMutations.hpp"

#include "ExchangeStructure/StepTokenizer.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using ExchangeStructure::Token;

// A model cut into its statements, each a list of token texts.
struct Model {
    // Each statement keeps its tokens in order, ';' included; for an instance, token 0 is its
    // name, such as "#12", and token 1 is "=".
    std::vector<std::vector<std::string>> statements;
    // Built once, after cutting. Every entry points at the first statement that carries a name,
    // since emplace keeps the existing entry for a repeated name.
    std::unordered_map<std::string, std::size_t> byName;  // "#12" -> its statement
};

std::vector<Model>& Models()
{
    // A function-local static, so the cache is built on first call and shared by every later call.
    static std::vector<Model> models;
    return models;
}

Model Cut(const std::string& text)
{
    Model model;
    ExchangeStructure::StepTokenizer tokens(text);
    std::vector<std::string> statement;
    bool inData = false;
    // Reading stops at the first End or Error token, so a model with a malformed token keeps only
    // the statements before it.
    for (Token token = tokens.Next(); token.kind != Token::Kind::End && token.kind != Token::Kind::Error;
         token = tokens.Next()) {
        if (!inData) {
            // Everything up to and including the DATA keyword is skipped; a string that reads DATA
            // does not count.
            inData = token.kind == Token::Kind::Keyword && token.text == "DATA";
            continue;
        }
        statement.emplace_back(token.text);
        if (token.kind == Token::Kind::Semicolon) {
            // Statements of one or two tokens are dropped. The ';' right after DATA is one, and
            // "ENDSEC;" is two.
            if (statement.size() > 2) model.statements.push_back(statement);
            statement.clear();
        }
    }
    for (std::size_t i = 0; i < model.statements.size(); ++i) model.byName.emplace(model.statements[i][0], i);
    return model;
}

// The window and, up to a bound, the instances it refers to, directly or not, in the model's order.
std::vector<std::vector<std::string>> WithReferencedInstances(const Model& model, std::size_t first, std::size_t end)
{
    // The window's own statements count toward the bound. Since a window holds at most 48,
    // references can still add statements.
    constexpr std::size_t Bound = 400;
    std::vector<bool> taken(model.statements.size(), false);
    std::vector<std::size_t> pending;
    for (std::size_t i = first; i < end; ++i) {
        taken[i] = true;
        pending.push_back(i);
    }
    std::size_t count = pending.size();
    // Works as a stack, depth first, until nothing is pending or the bound is reached; the taken
    // flags stop any statement from being added twice, even in a cycle.
    while (!pending.empty() && count < Bound) {
        const std::size_t at = pending.back();
        pending.pop_back();
        // Token 0, the statement's own name, is skipped.
        for (std::size_t t = 1; t < model.statements[at].size() && count < Bound; ++t) {
            const std::string& token = model.statements[at][t];
            if (token.empty() || token[0] != '#') continue;
            const auto found = model.byName.find(token);
            // References to names with no statement are skipped.
            if (found == model.byName.end() || taken[found->second]) continue;
            taken[found->second] = true;
            pending.push_back(found->second);
            ++count;
        }
    }
    std::vector<std::vector<std::string>> statements;
    // Output follows the model's order, not the order of discovery.
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (taken[i]) statements.push_back(model.statements[i]);
    }
    return statements;
}

void LoadModels(const char* program)
{
    for (const char* folder : {GRIDMARK_SHARED_DIR "/data/ifc", GRIDMARK_SAMPLES_DIR}) {
        std::error_code error;
        // The error_code overload makes a missing or unreadable folder yield no entries instead of
        // throwing.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".ifc") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            Model model = Cut(text.str());
            // Files that yield no statements after DATA are left out of the cache.
            if (!model.statements.empty()) Models().push_back(std::move(model));
        }
    }
    // An empty cache would leave nothing to pick from, so the run stops with a message naming both
    // folders.
    if (Models().empty()) {
        std::fprintf(stderr, "%s: no models found in %s or %s\n", program, GRIDMARK_SHARED_DIR "/data/ifc",
                     GRIDMARK_SAMPLES_DIR);
        std::abort();
    }
}

// Each entry in these pools replaces or joins a statement as one whole token, whatever it
// contains.
const std::vector<std::string> Values = {"$", "*", "0", "-7", "2147483647", "1.", "-0.5E-3", "'x'", "''", ".T.", ".U.",
                                         ".NOTDEFINED.", ".USERDEFINED.", "\"0FF\"", "\"3\"", "()", "(1,2.)",
                                         "('a',#1)", "((1.,2.),(3.,4.))", "#1", "#0", "#2147483647"};
const std::vector<std::string> TypeNames = {"IFCLABEL", "IFCREAL", "IFCBOOLEAN", "IFCINTEGER", "IFCWALL", "IFCVALUE",
                                            "IFCNOSUCHTYPE", "IFCWALLTYPEENUM", "IFCPROPERTYSETDEFINITIONSET",
                                            "IFCCOMPLEXNUMBER", "IFCMEASUREVALUE", "IFCPOSITIVELENGTHMEASURE"};
const std::vector<std::string> OddTexts = {"'\\X2\\D800\\X0\\'", "'\\S\\''", "'\\PZ\\'", "'\\X\\G1'", "'\\X4\\FFFFFFFF\\X0\\'",
                                           "'\\'", "'\\N\\'", "'\xC3\xA9\\X\\E9'", "'\\S\\\\'", "'\\PF\\\\S\\!'",
                                           "'\\X2\\00E4\\X0\\\\X4\\0001F600\\X0\\'", "'a\r\nb'", "'\t'", "'\\X2\\\\X0\\'"};
const std::vector<std::string> OddNumbers = {"1.E", "-", "+.5", "1e5", "2147483648", "99999999999", "1..2", ".5", "1.5E+",
                                             "INF", "NAN", "0x1p3", "-2147483648", "00012", "1.E-400", "1.E400"};
const std::vector<std::string> Schemas = {"('IFC4')", "('IFC2X3')", "('IFC4X3_ADD2')", "('ifc4')", "('IFC4','IFC2X3')", "()",
                                          "('IFC9')", "('')", "($)", "(('IFC4'))", "'IFC4'"};
// The chosen separator follows every token in the file, so an empty one runs all tokens together
// and a comment form adds a comment after each.
const std::vector<std::string> Separators = {"", " ", "\n", "\r\n", "\r", "\t", "/* */", " /*(*/ "};

// The attribute tokens of a statement: indexes of the tokens at the outer list's level (after "(").
std::vector<std::size_t> TopLevelValues(const std::vector<std::string>& statement)
{
    std::vector<std::size_t> at;
    int depth = 0;
    // Example: #5 = IFCWALL ( 'a' , $ , ( #1 ) ) ; gives {4, 6, 8}. The name, '=' and type name
    // lie at depth 0, #1 lies at depth 2, and a nested list is recorded by its '(' index.
    for (std::size_t i = 0; i < statement.size(); ++i) {
        const std::string& t = statement[i];
        if (t == "(") {
            if (depth == 1) at.push_back(i);
            ++depth;
        } else if (t == ")") {
            --depth;
        } else if (depth == 1 && t != ",") {
            at.push_back(i);
        }
    }
    return at;
}

void Mutate(std::vector<std::vector<std::string>>& statements, std::string& schema, std::string& header,
            FuzzedDataProvider& input)
{
    if (statements.empty()) return;
    // One statement is edited per call; values is computed before the edit and still refers to the
    // tokens as they were.
    auto& statement = statements[input.ConsumeIntegralInRange<std::size_t>(0, statements.size() - 1)];
    if (statement.empty()) return;
    const auto pick = [&](const std::vector<std::string>& from) {
        return from[input.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
    };
    const auto anyToken = [&]() -> std::string& {
        return statement[input.ConsumeIntegralInRange<std::size_t>(0, statement.size() - 1)];
    };
    const std::vector<std::size_t> values = TopLevelValues(statement);
    switch (input.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
            // A statement is never emptied; any token, its name included, can go.
            if (statement.size() > 1) statement.erase(statement.begin() + input.ConsumeIntegralInRange<std::size_t>(0, statement.size() - 1));
            break;
        case 1: {  // a token twice
            const std::size_t i = input.ConsumeIntegralInRange<std::size_t>(0, statement.size() - 1);
            statement.insert(statement.begin() + i, statement[i]);
            break;
        }
        case 2: std::swap(anyToken(), anyToken()); break;
        case 3: anyToken() = pick(Values); break;  // a value of another kind
        case 4:  // an attribute added
            // For a record ending in ")" ";", the value goes just inside the closing parenthesis:
            // (a,b); becomes (a,b,X);.
            if (statement.size() > 3) statement.insert(statement.end() - 2, {",", pick(Values)});
            break;
        case 5:  // an attribute removed
            if (!values.empty()) {
                const std::size_t i = values[input.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
                const std::size_t end = std::min(i + 2, statement.size());
                // Removes the value together with the token after it, usually its comma; with {4,
                // 6, 8} above, picking 4 removes 'a' and the comma after it. Nested lists are left
                // alone.
                if (statement[i] != "(" && i < end) statement.erase(statement.begin() + i, statement.begin() + end);
            }
            break;
        case 6: {  // a reference to a missing, another or the same instance
            // The target is either a random id from 0 to 65535 or this statement's own name, which
            // makes a self reference.
            const std::string target = input.ConsumeBool() ? "#" + std::to_string(input.ConsumeIntegral<std::uint16_t>())
                                                           : statement[0];
            for (std::string& t : statement) {
                // Token 0 is spared; every other reference is replaced on a coin flip.
                if (&t != &statement[0] && !t.empty() && t[0] == '#' && input.ConsumeBool()) t = target;
            }
            break;
        }
        // Takes another statement's name, or its own, so two statements can end up sharing a name.
        case 7: statement[0] = statements[input.ConsumeIntegralInRange<std::size_t>(0, statements.size() - 1)][0]; break;
        case 8: {  // a typed value
            if (values.empty()) break;
            const std::size_t i = values[input.ConsumeIntegralInRange<std::size_t>(0, values.size() - 1)];
            if (statement[i] == "(") break;
            // The closing ')' goes in first, so index i still points at the value when the type
            // name and '(' are put before it: $ becomes IFCLABEL ( $ ).
            statement.insert(statement.begin() + i + 1, ")");
            statement.insert(statement.begin() + i, {pick(TypeNames), "("});
            break;
        }
        case 9:
            for (std::string& t : statement) {
                if (!t.empty() && t[0] == '\'' && input.ConsumeBool()) t = pick(OddTexts);
            }
            break;
        case 10:
            for (std::string& t : statement) {
                // Only tokens that begin with a digit or '-' are touched; instance names begin
                // with '#' and stay.
                if (!t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-') && input.ConsumeBool())
                    t = pick(OddNumbers);
            }
            break;
        case 11:  // the record as a complex instance, alone or with another statement's record
            if (statement.size() > 4 && statement[1] == "=") {
                // The record gets wrapped: #5 = IFCWALL(...) ; becomes #5 = ( IFCWALL(...) ) ;.
                // end() - 2 then points at the new ')', so another record goes in after this one,
                // inside the wrapper.
                statement.insert(statement.begin() + 2, "(");
                statement.insert(statement.end() - 1, ")");
                if (input.ConsumeBool()) {
                    // A copy: the other statement may be this one.
                    const std::vector<std::string> other =
                        statements[input.ConsumeIntegralInRange<std::size_t>(0, statements.size() - 1)];
                    if (other.size() > 4 && other[1] == "=") statement.insert(statement.end() - 2, other.begin() + 2, other.end() - 1);
                }
            }
            break;
        case 12: schema = pick(Schemas); break;
        case 13: {  // the header's statements
            const std::vector<std::string> headers = {
                "FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');",
                "FILE_NAME('','',(''),(''),'','','');",
                "FILE_DESCRIPTION,((''),'2;1');FILE_NAME('','',(''),(''),'','','');",
                "FILE_DESCRIPTION($,'2;1');FILE_NAME('','',(''),(''),'','','');",
                "FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(),(),'','','',#1);",
                "FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');FILE_POPULATION('IFC4','',());",
                "FILE_DESCRIPTION((IFCLABEL('')),'2;1');FILE_NAME('','',(''),(''),'','','');",
            };
            header = pick(headers);
            break;
        }
        // Up to six raw input bytes become a single token, which may be empty.
        case 14: anyToken() = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 6)); break;
        default: {  // a statement moved, removed or given twice
            const std::size_t i = input.ConsumeIntegralInRange<std::size_t>(0, statements.size() - 1);
            // A duplicate goes to the end; a removal is skipped when only one statement is left.
            if (input.ConsumeBool()) statements.push_back(statements[i]);
            else if (statements.size() > 1) statements.erase(statements.begin() + i);
            return;
        }
    }
}

}  // namespace

namespace FuzzSupport {

void LoadRealModels(const char* program)
{
    // Loads only once; later calls find the cache filled and do nothing.
    if (Models().empty()) LoadModels(program);
}

std::string MutatedRealModel(FuzzedDataProvider& input, bool withReferencedInstances)
{
    const Model& model = Models()[input.ConsumeIntegralInRange<std::size_t>(0, Models().size() - 1)];
    const std::size_t first = input.ConsumeIntegralInRange<std::size_t>(0, model.statements.size() - 1);
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, 48);
    // The window is clipped at the model's end. With 30 statements, first 25 and count 10, end is
    // 30 and five statements are used.
    const std::size_t end = std::min(model.statements.size(), first + count);
    std::vector<std::vector<std::string>> statements =
        withReferencedInstances ? WithReferencedInstances(model, first, end)
                                : std::vector<std::vector<std::string>>(model.statements.begin() + first,
                                                                        model.statements.begin() + end);
    std::string schema = "('IFC4')";
    std::string header = "FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');";
    // Once the input runs out, FuzzedDataProvider returns range minimums, so the picks that follow
    // repeat the first choice.
    for (int mutations = input.ConsumeIntegralInRange<int>(0, 6); mutations > 0; --mutations)
        Mutate(statements, schema, header, input);
    const std::string separator = Separators[input.ConsumeIntegralInRange<std::size_t>(0, Separators.size() - 1)];

    std::string text = "ISO-10303-21;\nHEADER;\n" + header + "\nFILE_SCHEMA(" + schema + ");\nENDSEC;\nDATA;\n";
    for (const auto& statement : statements) {
        // Each token is followed by the separator, the ';' included, and each statement ends with
        // a newline.
        for (const std::string& token : statement) text += token + separator;
        text += '\n';
    }
    text += "ENDSEC;\nEND-ISO-10303-21;\n";
    return text;
}

std::string FileAroundData(std::string_view bytes)
{
    std::string text = "ISO-10303-21;\n";
    // Input that opens with 'H' provides its own header and DATA line, with the 'H' removed; any
    // other input gets a fixed IFC4 header.
    if (!bytes.empty() && bytes[0] == 'H') {
        text.append(bytes.substr(1));
    } else {
        text += "HEADER;\nFILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');\n"
                "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
        text += bytes;
    }
    // The leading newline keeps the input's last token from running into ENDSEC.
    text += "\nENDSEC;\nEND-ISO-10303-21;\n";
    return text;
}

}  // namespace FuzzSupport

#include "ExchangeStructure/StepTokenizer.hpp"

#include "ExchangeStructure/TokenValue.hpp"

#include <ifcparse/IfcCharacterDecoder.h>

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>

namespace ExchangeStructure {

namespace {

constexpr bool IsUpper(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }

// Byte classes looked up once per byte where tokens are long: letters and digits of keywords, and the bytes a
// text holds as they stand.
enum ByteClass : std::uint8_t { WordByte = 1, PlainTextByte = 2 };
constexpr std::array<std::uint8_t, 256> ByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (IsUpper(c) || IsDigit(c)) classes[b] |= WordByte;
        // Printable ASCII but the quote and the backslash; tabs, line ends and bytes beyond ASCII need a look.
        if (b >= 0x20 && b < 0x7F && c != '\'' && c != '\\') classes[b] |= PlainTextByte;
    }
    return classes;
}();
bool IsWordByte(char c) { return (ByteClasses[static_cast<unsigned char>(c)] & WordByte) != 0; }
bool IsPlainTextByte(char c) { return (ByteClasses[static_cast<unsigned char>(c)] & PlainTextByte) != 0; }

unsigned HexValue(char c) { return IsDigit(c) ? unsigned(c - '0') : unsigned(c - 'A' + 10); }

// Whether the ISO 8859 part the code page names (1 for \PA\ ... 9 for \PI\) has a character at the position.
bool IsInCodePage(int codePage, int position)
{
    try {
        (void)IfcUtil::convert_codepage(codePage, position);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads count capital hexadecimal digits at `at`, or fails.
bool ReadHex(const char* at, const char* end, int count, std::uint32_t& value)
{
    if (end - at < count) return false;
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (!IsHex(at[i])) return false;
        value = value << 4 | HexValue(at[i]);
    }
    return true;
}

bool StartsWith(const char* at, const char* end, std::string_view text)
{
    return std::size_t(end - at) >= text.size() && std::memcmp(at, text.data(), text.size()) == 0;
}

}  // namespace

StepTokenizer::StepTokenizer(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

Token StepTokenizer::Fail(std::string problem, std::size_t line)
{
    // A text cut short is named by the section it ends in; everything else by its line.
    bareProblem_ = problem;
    problemLine_ = line;
    problem_ = endedInside_ ? std::move(problem) : std::move(problem) + " (line " + std::to_string(line) + ")";
    at_ = end_;
    Token token = Failed();
    token.line = line;
    return token;
}

Token StepTokenizer::Take(Token::Kind kind, const char* start, const char* end, std::uint64_t number)
{
    Token token;
    token.kind = kind;
    token.text = std::string_view(start, std::size_t(end - start));
    token.number = number;
    token.line = line_;
    at_ = end;
    return token;
}

Token StepTokenizer::Failed() const
{
    Token token;
    token.kind = Token::Kind::Error;
    token.line = line_;
    return token;
}

void StepTokenizer::CountLineEnd(const char* at)
{
    // LF, CRLF and a lone CR each end a line.
    if (*at == '\n' || (*at == '\r' && (at + 1 == end_ || at[1] != '\n'))) ++line_;
}

const char* StepTokenizer::SlashAfterLineEnds(const char* at) const
{
    while (at != end_ && (*at == '\n' || *at == '\r')) ++at;
    return at != end_ && *at == '/' ? at : nullptr;
}

bool StepTokenizer::SkipBlanksAndComments()
{
    while (at_ != end_) {
        const char c = *at_;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            CountLineEnd(at_);
            ++at_;
            continue;
        }
        if (c != '/' || at_ + 1 == end_ || at_[1] != '*') return true;
        const std::size_t line = line_;
        // IfcOpenShell's parser looks for the end from the opening "*" on and passes over line ends as if they
        // were not there, so "/*/" and a "*" and "/" parted only by line ends end a comment for it where the
        // standard reads on to the next "*/".
        if (SlashAfterLineEnds(at_ + 2) != nullptr) {
            Fail("a comment in it begins \"/*/\", which readers take in two ways", line);
            return false;
        }
        const char* inside = at_ + 2;
        for (;;) {
            if (inside == end_) {
                endedInside_ = true;
                Fail("it ends inside a comment", line);
                return false;
            }
            const unsigned char b = static_cast<unsigned char>(*inside);
            const char* slash = b == '*' ? SlashAfterLineEnds(inside + 1) : nullptr;
            if (slash == inside + 1) break;
            if (slash != nullptr) {
                Fail("a comment in it holds a \"*\" and a \"/\" parted only by line ends, which readers take in two ways",
                     line_);
                return false;
            }
            if (b == 0) {
                Fail("it holds a NUL byte", line_);
                return false;
            }
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
                Fail("it holds a control character", line_);
                return false;
            }
            CountLineEnd(inside);
            ++inside;
        }
        at_ = inside + 2;
    }
    return true;
}

Token StepTokenizer::Next()
{
    // Most tokens follow the one before at once.
    if (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r' || *at_ == '/') &&
        !SkipBlanksAndComments())
        return Failed();
    if (at_ == end_) return Take(Token::Kind::End, at_, at_);
    const char* start = at_;
    const char c = *at_;
    const auto single = [&](Token::Kind kind) { return Take(kind, start, start + 1); };
    switch (c) {
        case '(': return single(Token::Kind::Open);
        case ')': return single(Token::Kind::Close);
        case ',': return single(Token::Kind::Comma);
        case ';': return single(Token::Kind::Semicolon);
        case '=': return single(Token::Kind::Equals);
        case '$': return single(Token::Kind::Dollar);
        case '*': return single(Token::Kind::Star);
        case '#': return Name(start);
        case '.': return Enumeration(start);
        case '"': return Binary(start);
        case '\'': return String(start);
        case '!': return Word(start);
        default: break;
    }
    if (IsUpper(c)) return Word(start);
    if (IsDigit(c) || c == '+' || c == '-') return Number(start);
    if (c == '\0') return Fail("it holds a NUL byte", line_);
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F)
        return Fail("it holds a control character or a non-ASCII byte outside its texts", line_);
    if (IsLower(c))
        return Fail("a word in it begins with a small letter; keywords are written in capitals", line_);
    return Fail(std::string("a \"") + c + "\" in it begins no token", line_);
}

Token StepTokenizer::Word(const char* start)
{
    const char* at = start;
    Token::Kind kind = Token::Kind::Keyword;
    if (*at == '!') {
        kind = Token::Kind::UserKeyword;
        ++at;
        if (at == end_ || !IsUpper(*at))
            return Fail("a \"!\" in it is not followed by a keyword", line_);
    }
    while (at != end_ && IsWordByte(*at)) ++at;
    // The two keywords that hold hyphens open and close the file.
    if (kind == Token::Kind::Keyword && at != end_ && *at == '-') {
        for (const std::string_view special : {std::string_view("ISO-10303-21"), std::string_view("END-ISO-10303-21")}) {
            if (StartsWith(start, end_, special)) {
                const char* after = start + special.size();
                if (after == end_ || !(IsUpper(*after) || IsDigit(*after) || *after == '-' || IsLower(*after)))
                    return Take(kind, start, after);
            }
        }
        return Fail("a word in it holds a \"-\"", line_);
    }
    if (at != end_ && IsLower(*at))
        return Fail("a word in it holds small letters; keywords are written in capitals", line_);
    return Take(kind, start, at);
}

Token StepTokenizer::Name(const char* start)
{
    const char* at = start + 1;
    if (at == end_ || !IsDigit(*at))
        return Fail("a \"#\" in it is not followed by an instance number", line_);
    std::uint64_t number = 0;
    while (at != end_ && IsDigit(*at)) {
        number = number * 10 + std::uint64_t(*at - '0');
        if (number > LargestInstanceNumber)
            return Fail("an instance number in it is larger than " + std::to_string(LargestInstanceNumber), line_);
        ++at;
    }
    return Take(Token::Kind::InstanceName, start, at, number);
}

Token StepTokenizer::Number(const char* start)
{
    Token::Kind kind = Token::Kind::Integer;
    const char* at = start;
    if (*at == '+' || *at == '-') ++at;
    if (at == end_ || !IsDigit(*at)) {
        if (at != end_ && *at == '.')
            return Fail("a real in it has no digit before its point", line_);
        return Fail("a sign in it is not followed by a digit", line_);
    }
    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    while (at != end_ && IsDigit(*at)) {
        if (!tooLarge) {
            magnitude = magnitude * 10 + std::uint64_t(*at - '0');
            tooLarge = magnitude > LargestInteger;
        }
        ++at;
    }
    if (at != end_ && *at == '.') {
        kind = Token::Kind::Real;
        ++at;
        while (at != end_ && IsDigit(*at)) ++at;
        if (at != end_ && *at == 'E') {
            ++at;
            if (at != end_ && (*at == '+' || *at == '-')) ++at;
            if (at == end_ || !IsDigit(*at))
                return Fail("a real in it has an exponent without digits", line_);
            while (at != end_ && IsDigit(*at)) ++at;
        }
    } else if (tooLarge) {
        return Fail("an integer in it is larger than " + std::to_string(LargestInteger) + " in magnitude", line_);
    }
    if (kind == Token::Kind::Real && ReadAsZeroOrInfinity(start, at))
        return Fail("a real in it is beyond what IfcOpenShell keeps: it would read it as 0 or infinity", line_);
    // "1E5", "1.5e3", "2.5.1", "12A": a number that runs on into letters, digits or points.
    if (at != end_ && (IsUpper(*at) || IsLower(*at) || IsDigit(*at) || *at == '.'))
        return Fail("a number in it is malformed", line_);
    return Take(kind, start, at);
}

bool StepTokenizer::ReadAsZeroOrInfinity(const char* start, const char* end) const
{
    // The power of ten of the first digit that is not 0, from the digits and the exponent.
    long long power = 0;
    bool nonZero = false;
    long long digitsBefore = 0;
    const char* at = start;
    if (*at == '+' || *at == '-') ++at;
    for (; at != end && IsDigit(*at); ++at) {
        if (nonZero) ++digitsBefore;
        else if (*at != '0') nonZero = true;
    }
    if (nonZero) power = digitsBefore;
    ++at;  // the point
    long long zerosAfter = 0;
    for (; at != end && IsDigit(*at); ++at) {
        if (nonZero) continue;
        if (*at != '0') {
            nonZero = true;
            power = -(zerosAfter + 1);
        } else {
            ++zerosAfter;
        }
    }
    if (!nonZero) return false;  // the file says 0
    long long exponent = 0;
    if (at != end && *at == 'E') {
        ++at;
        const bool negative = *at == '-';
        if (*at == '+' || *at == '-') ++at;
        for (; at != end; ++at) exponent = std::min<long long>(exponent * 10 + (*at - '0'), 100000);
        if (negative) exponent = -exponent;
    }
    power += exponent;
    // Doubles reach from about 4.9E-324 to 1.8E308; only near those ends does the library's strtod decide.
    if (power > -300 && power < 300) return false;
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string digits(start, end);
    const double value = ::strtod_l(digits.c_str(), nullptr, c);
    return value == 0.0 || std::isinf(value);
}

Token StepTokenizer::Enumeration(const char* start)
{
    const char* at = start + 1;
    if (at != end_ && IsDigit(*at))
        return Fail("a real in it has no digit before its point", line_);
    if (at != end_ && IsUpper(*at)) {
        while (at != end_ && IsWordByte(*at)) ++at;
        if (at != end_ && *at == '.') return Take(Token::Kind::Enumeration, start, at + 1);
    }
    return Fail("an enumeration value in it is empty, holds other bytes than capital letters, digits and \"_\" or "
                "does not end", line_);
}

Token StepTokenizer::Binary(const char* start)
{
    const char* at = start + 1;
    // The first digit says how many bits of the first hexadecimal digit are unused.
    if (at != end_ && *at >= '0' && *at <= '3') {
        ++at;
        while (at != end_ && IsHex(*at)) ++at;
        if (at != end_ && *at == '"') {
            if (!LibraryReadsBinaryAlike(std::string_view(start, std::size_t(at + 1 - start))))
                return Fail("a binary value in it has unused bits, which IfcOpenShell takes from its other end", line_);
            return Take(Token::Kind::Binary, start, at + 1);
        }
    }
    if (at == end_) endedInside_ = true;
    return Fail("a binary value in it is malformed: a digit 0 to 3, then capital hexadecimal digits and a closing "
                "quote", line_);
}

bool StepTokenizer::NulEscape(std::size_t line)
{
    // The library keeps the NUL in the text, and whatever reads the text as a C string stops there.
    Fail("a text in it holds an escape of the NUL character", line);
    return false;
}

bool StepTokenizer::Escape(const char*& at, std::size_t line, TextState& state)
{
    const auto malformed = [&] {
        Fail("a text in it holds a malformed escape \"" +
                 std::string(at, std::size_t(std::min<std::ptrdiff_t>(end_ - at, 8))) + "\"", line);
        return false;
    };
    const char* e = at;  // at the backslash
    if (StartsWith(e, end_, "\\\\")) {
        at = e + 2;
        return true;
    }
    if (StartsWith(e, end_, "\\S\\")) {
        // One character of the basic alphabet follows, the apostrophe too: "\S\'" is 0xA7 in ISO 8859-1.
        if (end_ - e < 4 || e[3] < 0x20 || e[3] > 0x7E) return malformed();
        if (!IsInCodePage(state.codePage, static_cast<unsigned char>(e[3]) + 0x80)) {
            Fail("a text in it holds a \\S\\ escape for a character its code page does not have", line);
            return false;
        }
        state.escapedBeyondAscii = true;
        at = e + 4;
        return true;
    }
    if (StartsWith(e, end_, "\\P")) {
        if (end_ - e < 4 || e[2] < 'A' || e[2] > 'I' || e[3] != '\\') return malformed();
        // IfcOpenShell takes "\PF\" for the directive "\F\" and keeps the code page it had.
        if (e[2] == 'F') {
            Fail("a text in it holds the code page escape \\PF\\, which IfcOpenShell passes over", line);
            return false;
        }
        state.codePage = e[2] - 'A' + 1;
        at = e + 4;
        return true;
    }
    if (StartsWith(e, end_, "\\X\\")) {
        std::uint32_t value = 0;
        if (!ReadHex(e + 3, end_, 2, value)) return malformed();
        if (value == 0) return NulEscape(line);
        if (value > 0x7E) state.escapedBeyondAscii = true;
        at = e + 5;
        return true;
    }
    const bool two = StartsWith(e, end_, "\\X2\\");
    if (two || StartsWith(e, end_, "\\X4\\")) {
        const int digits = two ? 4 : 8;
        const char* p = e + 4;
        bool any = false;
        for (;;) {
            if (StartsWith(p, end_, "\\X0\\")) break;
            std::uint32_t unit = 0;
            if (!ReadHex(p, end_, digits, unit)) return malformed();
            // \X2\ holds two-octet characters of ISO 10646, among which surrogates are none; \X4\ holds four-octet
            // ones up to U+10FFFF.
            if (two && unit >= 0xD800 && unit <= 0xDFFF) {
                Fail("a text in it holds an \\X2\\ escape with a UTF-16 surrogate, which is no character", line);
                return false;
            }
            if (!two && (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF))) {
                Fail("a text in it holds an \\X4\\ escape with a value that is no Unicode character", line);
                return false;
            }
            if (unit == 0) return NulEscape(line);
            if (unit > 0x7E) state.escapedBeyondAscii = true;
            any = true;
            p += digits;
        }
        if (!any) return malformed();
        at = p + 4;
        return true;
    }
    return malformed();
}

Token StepTokenizer::String(const char* start)
{
    const std::size_t line = line_;
    TextState state;
    bool rawBeyondAscii = false;
    const char* at = start + 1;
    for (;;) {
        while (at != end_ && IsPlainTextByte(*at)) ++at;
        if (at == end_) {
            endedInside_ = true;
            return Fail("it ends inside a text", line);
        }
        const unsigned char b = static_cast<unsigned char>(*at);
        if (b == '\'') {
            if (at + 1 != end_ && at[1] == '\'') {
                at += 2;
                continue;
            }
            break;
        }
        if (b == '\\') {
            if (!Escape(at, line_, state)) return Failed();
            continue;
        }
        if (b == 0) return Fail("it holds a NUL byte", line_);
        // Line ends carry no meaning in the exchange structure, inside texts too: both readers pass over them.
        if (b == '\n' || b == '\r') {
            CountLineEnd(at);
            ++at;
            continue;
        }
        // Tabs and bytes beyond ASCII are read as they stand; other control characters have no place in a text.
        if ((b < 0x20 && b != '\t') || b == 0x7F)
            return Fail("a text in it holds a control character", line_);
        if (b >= 0x80) rawBeyondAscii = true;
        ++at;
    }
    // IfcOpenShell turns such a text into UTF-8 as a whole, which its raw bytes make fail.
    if (rawBeyondAscii && state.escapedBeyondAscii)
        return Fail("a text in it holds both bytes beyond ASCII and escapes of characters beyond ASCII, which IfcOpenShell "
                    "cannot read together", line);
    // The token starts on the line of its opening quote.
    Token token = Take(Token::Kind::String, start, at + 1);
    token.line = line;
    return token;
}

}  // namespace ExchangeStructure

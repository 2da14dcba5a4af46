#include "ExchangeStructure/TokenValue.hpp"

#include <ifcparse/IfcCharacterDecoder.h>

#include <locale.h>
#include <stdlib.h>

#include <exception>

namespace ExchangeStructure {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }
// Only upper-case hex digits pass IsHex, and HexValue is called only after it; 'C' gives 12.
unsigned HexValue(char c) { return IsDigit(c) ? unsigned(c - '0') : unsigned(c - 'A' + 10); }

bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    // At the very end (at == size) the rest is empty and matches only an empty prefix; past the
    // end the size check answers false before substr could throw.
    return text.size() >= at && text.substr(at).substr(0, prefix.size()) == prefix;
}

bool ReadHex(std::string_view text, std::size_t at, std::size_t count, std::uint32_t& value)
{
    // Too few characters left fails before any is read, so a cut escape such as "\X\4" gives no
    // value.
    if (text.size() < at + count) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsHex(text[at + i])) return false;
        value = value << 4 | HexValue(text[at + i]);
    }
    return true;
}

bool AppendUtf8(std::uint32_t point, std::string& out)
{
    // Surrogates and values beyond U+10FFFF have no UTF-8 form and are refused. Example: U+00E4 is
    // below 0x800, so it takes two bytes, 0xC0|0x03 = 0xC3 and 0x80|0x24 = 0xA4.
    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | point >> 6);
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | point >> 12);
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | point >> 18);
        out += char(0x80 | (point >> 12 & 0x3F));
        out += char(0x80 | (point >> 6 & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
    return true;
}

// The character at the upper half's position of the ISO 8859 part (1 for \PA\ ... 9 for \PI\).
std::optional<std::uint32_t> CodePageCharacter(int codePage, unsigned char basic)
{
    // Example: \S\D has 'D' = 0x44, which names position 0xC4; in part 1 (Latin-1) a position is
    // its own code point, U+00C4, so no conversion is needed. Other parts go through the library,
    // and a position it cannot convert makes the whole text undecodable.
    const int position = basic + 0x80;
    if (codePage == 1) return std::uint32_t(position);
    try {
        return std::uint32_t(IfcUtil::convert_codepage(codePage, position));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> DecodeText(std::string_view token)
{
    if (token.size() < 2 || token.front() != '\'' || token.back() != '\'') return std::nullopt;
    const std::string_view inside = token.substr(1, token.size() - 2);
    std::string out;
    int codePage = 1;
    std::size_t at = 0;
    while (at < inside.size()) {
        const char c = inside[at];
        if (c == '\'') {
            // A lone quote inside would have ended the token, so only a doubled one is valid and
            // stands for one quote.
            if (at + 1 == inside.size() || inside[at + 1] != '\'') return std::nullopt;
            out += '\'';
            at += 2;
        } else if (c == '\n' || c == '\r') {
            ++at;
        } else if (c != '\\') {
            out += c;
            ++at;
        } else if (StartsWith(inside, at, "\\\\")) {
            out += '\\';
            at += 2;
        } else if (StartsWith(inside, at, "\\S\\") && at + 3 < inside.size()) {
            const auto character = CodePageCharacter(codePage, static_cast<unsigned char>(inside[at + 3]));
            if (!character || !AppendUtf8(*character, out)) return std::nullopt;
            at += 4;
        } else if (StartsWith(inside, at, "\\P") && at + 3 < inside.size() && inside[at + 2] >= 'A' &&
                   inside[at + 2] <= 'I' && inside[at + 3] == '\\') {
            // 'A' to 'I' give parts 1 to 9; the escape itself writes nothing.
            codePage = inside[at + 2] - 'A' + 1;
            at += 4;
        } else if (StartsWith(inside, at, "\\X\\")) {
            std::uint32_t value = 0;
            if (!ReadHex(inside, at + 3, 2, value)) return std::nullopt;
            AppendUtf8(value, out);
            at += 5;
        } else if (StartsWith(inside, at, "\\X2\\") || StartsWith(inside, at, "\\X4\\")) {
            const std::size_t digits = inside[at + 2] == '2' ? 4 : 8;
            at += 4;
            bool any = false;
            while (!StartsWith(inside, at, "\\X0\\")) {
                std::uint32_t value = 0;
                if (!ReadHex(inside, at, digits, value) || !AppendUtf8(value, out)) return std::nullopt;
                any = true;
                at += digits;
            }
            if (!any) return std::nullopt;
            at += 4;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::int32_t> DecodeInteger(std::string_view token)
{
    std::size_t at = 0;
    const bool negative = !token.empty() && token[0] == '-';
    // A lone sign leaves nothing to read and fails at the next check.
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) ++at;
    if (at == token.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; at < token.size(); ++at) {
        if (!IsDigit(token[at])) return std::nullopt;
        value = value * 10 + (token[at] - '0');
        // Checking after each digit in 64 bits keeps the sum from overflowing however long the
        // token is; "2147483648" fails at its last digit.
        if (value > 2147483647) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<double> DecodeReal(std::string_view token)
{
    // One C locale, made once, keeps '.' the decimal mark whatever locale the process runs in.
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text(token);
    // strtod_l on an empty string would stop at its start, which is also its end, and pass as 0.0.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = ::strtod_l(text.c_str(), &end, c);
    // Trailing characters, as in "1.5x", leave end short of the text's end.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string_view> DecodeEnumeration(std::string_view token)
{
    if (token.size() < 3 || token.front() != '.' || token.back() != '.') return std::nullopt;
    // The view points into token, which must outlive it.
    return token.substr(1, token.size() - 2);
}

std::optional<std::string> DecodeBinary(std::string_view token)
{
    if (token.size() < 3 || token.front() != '"' || token.back() != '"') return std::nullopt;
    const std::string_view digits = token.substr(1, token.size() - 2);
    const int unused = digits[0] - '0';
    // The first digit counts unused bits, 0 to 3. A lone "0" is an empty binary and decodes to "",
    // while a lone nonzero digit has no bits to drop.
    if (unused < 0 || unused > 3 || (digits.size() == 1 && unused != 0)) return std::nullopt;
    std::string bits;
    for (std::size_t i = 1; i < digits.size(); ++i) {
        if (!IsHex(digits[i])) return std::nullopt;
        const unsigned value = HexValue(digits[i]);
        for (int bit = 3; bit >= 0; --bit) bits += (value >> bit & 1) != 0 ? '1' : '0';
    }
    // Example: "2C" has 2 unused bits, and C gives 1100, so dropping two leading bits leaves "00".
    // The unused count never exceeds the bits written, so substr starts inside the string.
    return bits.substr(std::size_t(unused));
}

bool LibraryReadsBinaryAlike(std::string_view token)
{
    if (token.size() < 3) return false;
    // token[1] is the first digit, just behind the opening quote.
    const std::size_t unused = std::size_t(token[1] - '0');
    if (unused == 0) return true;
    if (token.size() == 3) return false;
    // All bits as written: the standard keeps them from `unused` on, the library the same count from 0.
    std::string written;
    for (std::size_t i = 2; i + 1 < token.size(); ++i) {
        const unsigned value = IsHex(token[i]) ? HexValue(token[i]) : 0;
        for (int bit = 3; bit >= 0; --bit) written += (value >> bit & 1) != 0 ? '1' : '0';
    }
    // The two readings agree only if written[i] == written[i + unused] for every i. "2C" (1100)
    // fails at once because bit 0 is 1 and bit 2 is 0, while in "1F" every bit equals the one
    // after it.
    for (std::size_t i = 0; i + unused < written.size(); ++i) {
        if (written[i] != written[i + unused]) return false;
    }
    return true;
}

}  // namespace ExchangeStructure

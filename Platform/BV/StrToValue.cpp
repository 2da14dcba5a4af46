/*
 * Parses an optionally signed decimal 32-bit integer from UTF-16 text, writing value only on
 * success.
 */
#include "BV/StrToValue.hpp"

#include <limits>

namespace BV {

namespace {
bool IsSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }
}  // namespace

bool strtovalue(const char16_t* text, std::int32_t& value, ToValueMode mode, TrimWSMode whiteSpace)
{
    if (text == nullptr) return false;
    const char16_t* p = text;
    if (whiteSpace == TrimWSMode::TrimWhiteSpace) {
        while (IsSpace(*p)) ++p;
    }
    bool negative = false;
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    std::int64_t magnitude = 0;
    // The magnitude runs in 64 bits and is checked after each digit against a sign-dependent
    // limit, so -2147483648 is accepted while 2147483648 fails.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    const char16_t* digits = p;
    while (*p >= u'0' && *p <= u'9') {
        magnitude = magnitude * 10 + (*p - u'0');
        if (magnitude > limit) return false;
        ++p;
    }
    // A sign with no digits, or leading space without trimming, fails here.
    if (p == digits) return false;
    // Only WholeText requires the terminator after the digits and optional trailing space; other
    // modes accept text that continues.
    if (mode == ToValueMode::WholeText) {
        if (whiteSpace == TrimWSMode::TrimWhiteSpace) {
            while (IsSpace(*p)) ++p;
        }
        if (*p != 0) return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace BV

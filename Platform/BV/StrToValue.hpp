#pragma once
// Text-to-number conversion of the platform.

#include <cstdint>

namespace BV {

enum class ToValueMode : int {
    WholeText = 0,    // the number must take the whole text
    LeadingNumber = 1 // the number is read from the start; what follows it is ignored
};

enum class TrimWSMode : int {
    TrimWhiteSpace = 0, // white space around the number is allowed
    KeepWhiteSpace = 1  // any white space makes the conversion fail
};

// Decimal integer with an optional sign. False when no digit is read, the value overflows, or the
// mode's rules are broken; the value is then left unchanged.
bool strtovalue(const char16_t* text, std::int32_t& value, ToValueMode mode, TrimWSMode whiteSpace);

}  // namespace BV

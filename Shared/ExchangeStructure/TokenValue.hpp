#pragma once
// The value one token of the exchange structure holds, as the standard defines it and IfcOpenShell keeps it:
// a text after its escapes (in UTF-8), an integer, a real, an enumeration's literal, a binary's bits. Each
// takes a token's text as StepTokenizer gives it and answers nothing for a text that is not such a token.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ExchangeStructure {

// 'it''s \X2\00E4\X0\' -> "it's ä". Line ends inside the text carry no meaning and are passed over.
std::optional<std::string> DecodeText(std::string_view token);

// -12 -> -12; nothing beyond 32 bits, the library keeps an int.
std::optional<std::int32_t> DecodeInteger(std::string_view token);

// 1.5E-3 -> the double strtod gives in the C locale, which is what the library keeps.
std::optional<double> DecodeReal(std::string_view token);

// .NOTDEFINED. -> "NOTDEFINED"; .T. -> "T".
std::optional<std::string_view> DecodeEnumeration(std::string_view token);

// "1F" -> "111": the bits, first written first, less the leading unused bits the first digit counts.
std::optional<std::string> DecodeBinary(std::string_view token);

// Whether IfcOpenShell keeps the binary's bits as DecodeBinary gives them. It drops the unused bits from the
// end of the bits, not from their start, and throws for a first digit other than 0 with no digits after it;
// so a binary is read alike only without unused bits or where both ends give the same bits ("1F").
bool LibraryReadsBinaryAlike(std::string_view token);

}  // namespace ExchangeStructure

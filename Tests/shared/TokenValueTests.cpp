// The decoding of one token's value that the differential fuzz program holds IfcOpenShell's reading
// against: texts after every escape in UTF-8, integers, reals as the C locale's strtod reads them,
// enumeration literals and binaries' bits.
#include "ExchangeStructure/TokenValue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// token is the whole quoted token as written in the file. text is the UTF-8 expected from
// DecodeText, or nullopt where the token must be refused.
struct TextCase {
    const char* token;
    std::optional<std::string> text;
};

class DecodedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecodedText, IsTheUtf8OfTheEscapes)
{
    // The token is streamed on failure because these cases carry no labels of their own.
    EXPECT_EQ(ExchangeStructure::DecodeText(GetParam().token), GetParam().text) << GetParam().token;
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, DecodedText,
    ::testing::Values(TextCase{"''", ""}, TextCase{"'it''s'", "it's"}, TextCase{"'a\\\\b'", "a\\b"},
                      TextCase{"'\\S\\D'", "\xC3\x84"}, TextCase{"'\\S\\''", "\xC2\xA7"},
                      TextCase{"'\\S\\\\'", "\xC3\x9C"},
                      // ISO 8859-2 and -5 hold other characters at the same place.
                      TextCase{"'\\PB\\\\S\\1'", "\xC4\x85"}, TextCase{"'\\PE\\\\S\\D\\PA\\\\S\\D'", "\xD0\xA4\xC3\x84"},
                      TextCase{"'\\X\\E9\\X\\41'", "\xC3\xA9" "A"}, TextCase{"'\\X2\\00E4042F\\X0\\'", "\xC3\xA4\xD0\xAF"},
                      TextCase{"'\\X4\\0001F600\\X0\\'", "\xF0\x9F\x98\x80"}, TextCase{"'ca\r\nfe'", "cafe"},
                      TextCase{"'\xC3\xBC\t'", "\xC3\xBC\t"}, TextCase{"'a'b'", std::nullopt},
                      TextCase{"'\\Q\\'", std::nullopt}, TextCase{"'\\X2\\\\X0\\'", std::nullopt},
                      TextCase{"'\\X2\\D800\\X0\\'", std::nullopt}, TextCase{"no quotes", std::nullopt}));

// 2147483648 is one past the largest 32-bit int and is refused, while a sign and leading zeros are
// accepted. "1." is a real, so it is no integer. A real must use the whole token, so "1.5x" gives
// nothing.
TEST(DecodedNumbers, AreWhatTheLibraryKeeps)
{
    EXPECT_EQ(ExchangeStructure::DecodeInteger("-2147483647"), -2147483647);
    EXPECT_EQ(ExchangeStructure::DecodeInteger("+00012"), 12);
    EXPECT_EQ(ExchangeStructure::DecodeInteger("2147483648"), std::nullopt);
    EXPECT_EQ(ExchangeStructure::DecodeInteger("1."), std::nullopt);
    EXPECT_EQ(ExchangeStructure::DecodeReal("1.5E-3"), 0.0015);
    EXPECT_EQ(ExchangeStructure::DecodeReal("1."), 1.0);
    EXPECT_EQ(ExchangeStructure::DecodeReal("1.5x"), std::nullopt);
    // The sign of zero is kept.
    const std::optional<double> negativeZero = ExchangeStructure::DecodeReal("-0.");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(DecodedEnumerations, AreTheirLiterals)
{
    EXPECT_EQ(ExchangeStructure::DecodeEnumeration(".NOTDEFINED."), "NOTDEFINED");
    EXPECT_EQ(ExchangeStructure::DecodeEnumeration(".U."), "U");
    EXPECT_EQ(ExchangeStructure::DecodeEnumeration(".."), std::nullopt);
}

// bits is the expected string of 0 and 1 characters, or nullopt when the token is refused.
// readAlike is the expected answer of LibraryReadsBinaryAlike for the same token.
struct BinaryCase {
    const char* token;
    std::optional<std::string> bits;
    bool readAlike;
};

class DecodedBinary : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(DecodedBinary, DropsTheLeadingUnusedBits)
{
    EXPECT_EQ(ExchangeStructure::DecodeBinary(GetParam().token), GetParam().bits) << GetParam().token;
    EXPECT_EQ(ExchangeStructure::LibraryReadsBinaryAlike(GetParam().token), GetParam().readAlike) << GetParam().token;
}

// The first hex digit counts the unused bits at the front of the rest. "1F" drops one bit of 1111
// to give 111, "2C5" drops two bits of 11000101 to give 000101, and "3" is refused because it has
// no bits to drop three from.
INSTANTIATE_TEST_SUITE_P(
    Bits, DecodedBinary,
    ::testing::Values(BinaryCase{"\"0\"", "", true}, BinaryCase{"\"092A\"", "100100101010", true},
                      BinaryCase{"\"1F\"", "111", true}, BinaryCase{"\"20\"", "00", true},
                      BinaryCase{"\"2C5\"", "000101", false}, BinaryCase{"\"3A\"", "0", false},
                      BinaryCase{"\"3\"", std::nullopt, false}));

// A first digit above 3, a non-hex digit and a token without its double quotes are each refused.
TEST(DecodedBinaries, AreNothingWhenMalformed)
{
    EXPECT_EQ(ExchangeStructure::DecodeBinary("\"4F\""), std::nullopt);
    EXPECT_EQ(ExchangeStructure::DecodeBinary("\"0G\""), std::nullopt);
    EXPECT_EQ(ExchangeStructure::DecodeBinary("0F"), std::nullopt);
}

}  // namespace

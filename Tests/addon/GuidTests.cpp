// BV::Guid's text form and parsing, and its agreement with the host's API_Guid.
#include "BV/Guid.hpp"
#include "SDK/API_Guid.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GuidText, IsEightFourFourFourTwelveUpperCaseHexInByteOrder)
{
    // data1 to data3 print as 8, 4 and 4 hex digits; then data4's eight bytes print in array order
    // as 4 and 12 digits.
    BV::Guid guid;
    guid.data1 = 0x6F9619FF;
    guid.data2 = 0x8B86;
    guid.data3 = 0xD011;
    const std::uint8_t tail[8] = {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF};
    std::copy(std::begin(tail), std::end(tail), guid.data4);
    EXPECT_EQ(guid.ToString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(guid.ToUniString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    char buffer[BV::Guid::TextLength + 1];
    guid.ConvertToString(buffer);
    EXPECT_STREQ(buffer, "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // The all-zero GUID prints as zeros in the same grouping.
    EXPECT_EQ(BV::NULLGuid.ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(GuidText, ParsesWhatItWritesInEitherCaseAndWithBraces)
{
    // Lower case and a surrounding pair of braces parse to the same value, which prints back in
    // upper case without braces.
    const char* texts[] = {"6F9619FF-8B86-D011-B42D-00C04FC964FF", "6f9619ff-8b86-d011-b42d-00c04fc964ff",
                           "{6F9619FF-8B86-D011-B42D-00C04FC964FF}"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        BV::Guid guid;
        ASSERT_TRUE(guid.ConvertFromString(text));
        EXPECT_EQ(guid.ToString(), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
        EXPECT_FALSE(guid.IsNull());
    }
}

TEST(GuidText, RejectsMalformedTextAndLeavesTheGuidUnchanged)
{
    // Each text breaks one rule: it is empty, has no dashes, is one digit short or long at the
    // end, has a non-hex digit, has a wrong separator, has an unmatched brace, or has another
    // shape altogether.
    const char* texts[] = {"",
                           "6F9619FF8B86D011B42D00C04FC964FF",
                           "6F9619FF-8B86-D011-B42D-00C04FC964F",
                           "6F9619FF-8B86-D011-B42D-00C04FC964FFF",
                           "6F9619FG-8B86-D011-B42D-00C04FC964FF",
                           "6F9619FF+8B86-D011-B42D-00C04FC964FF",
                           "{6F9619FF-8B86-D011-B42D-00C04FC964FF",
                           "2O2Fr$t4X7Zf8NOew3FL9r"};
    const BV::Guid original("11111111-2222-3333-4444-555555555555");
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A failed parse must leave the copy equal to the original, and building a GUID from the
        // same text must give the null GUID.
        BV::Guid guid = original;
        EXPECT_FALSE(guid.ConvertFromString(text));
        EXPECT_EQ(guid, original);
        EXPECT_TRUE(BV::Guid(std::string_view(text)).IsNull());
    }
}

TEST(GuidBytes, FollowTheTextOrderAndSurviveTheHostsRecord)
{
    // Sixteen distinct bytes make any byte-order swap in the first fields show up in the text.
    const std::array<std::uint8_t, 16> bytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                                0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
    const BV::Guid guid = BV::Guid::FromBytes(bytes);
    EXPECT_EQ(guid.ToString(), "01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(guid.ToBytes(), bytes);
    // Through the host's record, time_low holds the first four bytes read most significant first,
    // and converting back gives an equal GUID.
    const API_Guid apiGuid = GuidToAPIGuid(guid);
    EXPECT_EQ(apiGuid.time_low, 0x01234567u);
    EXPECT_EQ(APIGuidToGuid(apiGuid), guid);
}

}  // namespace

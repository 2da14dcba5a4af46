/*
 * Tests for BV::UniString, a UTF-16 string kept in one block, and for BV::strtovalue. They cover
 * conversion to and from UTF-8 narrow text, including malformed input, as well as trimming and the
 * prefix, suffix, containment and replace helpers. They also check growth by appending, even when
 * a string is appended to itself, and copy and move with block reuse. The hash must agree with
 * std::u16string. Integer parsing is checked under each ToValueMode and TrimWSMode, up to the
 * edges of the int32 range.
 */
#include "BV/StrToValue.hpp"
#include "BV/UniString.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

using BV::UniString;

TEST(UniString, NarrowTextRoundTripsThroughUtf16)
{
    const std::string text = "Fl\xC3\xA4" "che m\xC2\xB2 \xF0\x9F\x8F\xA0";  // "Fläche m² 🏠"
    const UniString s(text);
    EXPECT_EQ(s.GetLength(), 12u);  // the house is a surrogate pair
    EXPECT_EQ(s.ToCStr(), text);
}

TEST(UniString, MalformedNarrowTextBecomesReplacementCharacters)
{
    const UniString s(std::string("a\xFF" "b\xC3"));
    // Each malformed sequence, including the one cut short at the end of the input, yields exactly
    // one replacement character on output; the valid letters around them are kept.
    EXPECT_EQ(s.ToCStr(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(UniString, TrimRemovesSurroundingWhiteSpaceOnly)
{
    UniString s(" \t Pset_WallCommon \r\n");
    s.Trim();
    EXPECT_EQ(s, UniString("Pset_WallCommon"));
    UniString blank("   ");
    blank.Trim();
    // A string of only blanks trims to empty rather than to a single space.
    EXPECT_TRUE(blank.IsEmpty());
    UniString inner("a  b");
    inner.Trim();
    EXPECT_EQ(inner, UniString("a  b"));
}

TEST(UniString, PrefixSuffixAndContainment)
{
    const UniString s("SGPset_Wall");
    EXPECT_TRUE(s.BeginsWith("SGPset_"));
    EXPECT_FALSE(s.BeginsWith("Pset_"));
    EXPECT_TRUE(s.EndsWith("Wall"));
    EXPECT_TRUE(s.Contains("Pset"));
    // Containment compares units exactly, so a case difference is no match.
    EXPECT_FALSE(s.Contains("pset"));
    // An empty prefix matches any string; a prefix longer than the string never does.
    EXPECT_TRUE(s.BeginsWith(""));
    EXPECT_FALSE(UniString("ab").BeginsWith("abc"));
}

TEST(UniString, ReplaceFirstAndLastTouchOneOccurrence)
{
    UniString s(">A:p1;>B:p2;");
    // Only the final ';' goes and only the leading '>', so the inner ";>" separator survives.
    EXPECT_TRUE(s.ReplaceLast(";", ""));
    EXPECT_TRUE(s.ReplaceFirst(">", ""));
    EXPECT_EQ(s, UniString("A:p1;>B:p2"));
    // A replace that finds nothing returns false and leaves the text as it was.
    EXPECT_FALSE(s.ReplaceFirst("#", ""));
    EXPECT_EQ(s, UniString("A:p1;>B:p2"));
    UniString stars("*STANDARD *");
    // ReplaceAll returns how many it replaced; removing the last '*' leaves a trailing blank that
    // Trim then drops, and Trim's result compares to the trimmed text.
    EXPECT_EQ(stars.ReplaceAll("*", ""), 2u);
    EXPECT_EQ(stars.Trim(), UniString("STANDARD"));
}

TEST(UniString, GrowsCopiesAndMovesItsOneBlock)
{
    UniString built;
    // Appending one unit at a time makes the block grow several times; the letters cycle a..z, so
    // unit 24 is 'y' and units 24 to 27 read "yzab".
    for (int i = 0; i < 100; ++i) built += static_cast<char16_t>(u'a' + i % 26);
    EXPECT_EQ(built.GetLength(), 100u);
    EXPECT_EQ(built.ToUStr()[100], u'\0');  // still a C string after growing in place
    EXPECT_EQ(built.GetSubstring(24, 4), UniString("yzab"));

    // Each Append doubles the text, from 2 to 4 to 8 units.
    UniString twice("ab");
    twice.Append(twice).Append(twice);  // its own units, read before the block grows
    EXPECT_EQ(twice, UniString("abababab"));

    UniString copy(twice);
    UniString moved(std::move(copy));
    EXPECT_TRUE(copy.IsEmpty());  // a moved-from string is empty
    EXPECT_EQ(copy.ToUStr()[0], u'\0');
    copy = moved;
    moved = UniString("x");  // shorter: the block is reused
    EXPECT_EQ(copy, UniString("abababab"));
    EXPECT_EQ(moved, UniString("x"));
    // The hash depends only on the code units, so it equals std::u16string's hash of the same
    // text.
    EXPECT_EQ(std::hash<UniString>()(copy), std::hash<std::u16string>()(u"abababab"));

    UniString longer("x");
    longer = copy;  // longer: a new block
    EXPECT_EQ(longer.ToCStr(), "abababab");
    EXPECT_TRUE(UniString("").IsEmpty());
    EXPECT_EQ(UniString(std::string_view("\xC3\xA4\xF0\x9F\x8F\xA0")).GetLength(), 3u);  // fewer units than bytes
}

TEST(StrToValue, ConvertsIntegersByMode)
{
    struct Case {
        const char16_t* text;
        BV::ToValueMode mode;
        BV::TrimWSMode ws;
        bool ok;
        std::int32_t value;
    };
    using M = BV::ToValueMode;
    using W = BV::TrimWSMode;
    // Every failing case expects value to keep its preset -1, so a failed parse must not write the
    // output. "2147483648" is one past the int32 maximum and fails; the minimum is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {u"0", M::LeadingNumber, W::TrimWhiteSpace, true, 0},
        {u"-42", M::LeadingNumber, W::TrimWhiteSpace, true, -42},
        {u" 17 ", M::WholeText, W::TrimWhiteSpace, true, 17},
        {u" 17", M::WholeText, W::KeepWhiteSpace, false, -1},
        {u"12abc", M::LeadingNumber, W::TrimWhiteSpace, true, 12},
        {u"12abc", M::WholeText, W::TrimWhiteSpace, false, -1},
        {u"", M::LeadingNumber, W::TrimWhiteSpace, false, -1},
        {u"-", M::LeadingNumber, W::TrimWhiteSpace, false, -1},
        {u"2147483647", M::WholeText, W::TrimWhiteSpace, true, 2147483647},
        {u"-2147483648", M::WholeText, W::TrimWhiteSpace, true, -2147483647 - 1},
        {u"2147483648", M::WholeText, W::TrimWhiteSpace, false, -1},
    };
    for (const Case& c : cases) {
        std::int32_t value = -1;
        // The case's text is printed with any failure so it can be told apart from the others.
        EXPECT_EQ(BV::strtovalue(c.text, value, c.mode, c.ws), c.ok) << UniString(c.text).ToCStr();
        EXPECT_EQ(value, c.value) << UniString(c.text).ToCStr();
    }
}

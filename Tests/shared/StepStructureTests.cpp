// The pass over a STEP file's text before the parser: what counts as nesting and as a section's end, and
// what is only inside a text or a comment.
#include "StepStructure/StepStructure.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using StepStructure::Scan;

// Wraps the given data statements in a minimal exchange file: a header declaring IFC4, a DATA
// section, then ENDSEC and the END keyword. The data starts on the sixth line of the result, which
// the depth test below relies on when it expects the eighth line.
std::string Whole(const std::string& data)
{
    return "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n" + data + "\nENDSEC;\nEND-ISO-10303-21;\n";
}

// Gives exactly the given number of levels, all closed again, so Deep(3) is "((()))" and reaches
// depth 3. After "#1=X" the outermost pair is the instance's own attribute list, so "#1=X" +
// Deep(64) is nested 64 deep in all.
std::string Deep(std::size_t levels) { return std::string(levels, '(') + std::string(levels, ')'); }

// One row of the table. label becomes the test's name through the generator at the end of the
// instantiation, text is the whole input to ScanText, and verdict is the only part of the result
// that is compared.
struct ScanCase {
    const char* label;
    std::string text;
    Scan::Verdict verdict;
};

class StepText : public ::testing::TestWithParam<ScanCase> {};

TEST_P(StepText, GetsItsVerdict)
{
    // Only the verdict is checked here. The line and the description of a failing scan are checked
    // separately, for the depth limit.
    EXPECT_EQ(StepStructure::ScanText(GetParam().text).verdict, GetParam().verdict);
}

// The lambda turns each label into a test name, so labels must be distinct identifiers. The depth
// cases sit on both sides of the limit: 64 levels give Whole and 65 give TooDeep. In
// ListsThatCloseDoNotAddUp the first instance opens 121 parentheses but peaks at 61 levels, and
// the second peaks at 62. The NUL case builds its string with an explicit length of 24 so that the
// embedded zero byte is kept, and it expects NulByte rather than the UnnamedInstance that its
// later "#=" would give. The inputs built without Whole test the section ends: the END keyword
// missing, ENDSEC missing, or ENDSEC hidden inside an unclosed text or comment.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepText,
    ::testing::Values(
        ScanCase{"Whole", Whole("#1=IFCWALL('a',$);"), Scan::Verdict::Whole},
        ScanCase{"SixtyFourLevels", Whole("#1=X" + Deep(64) + ";"), Scan::Verdict::Whole},
        ScanCase{"SixtyFiveLevels", Whole("#1=X" + Deep(65) + ";"), Scan::Verdict::TooDeep},
        // Levels that close again do not add up.
        ScanCase{"ListsThatCloseDoNotAddUp", Whole("#1=X(" + Deep(60) + Deep(60) + ");#2=Y((" + Deep(60) + "));"),
                 Scan::Verdict::Whole},
        ScanCase{"StatementEndInsideAList", Whole("#1=X" + std::string(40, '(') + ";" + Deep(30) + ";"),
                 Scan::Verdict::BadValue},
        ScanCase{"ParenthesesInAText", Whole("#1=X('" + std::string(1000, '(') + "');"), Scan::Verdict::Whole},
        // A doubled quote stays inside the text; the parentheses after the text count.
        ScanCase{"DoubledQuoteThenDeep", Whole("#1=X('it''s (((');#2=Y" + Deep(65) + ";"), Scan::Verdict::TooDeep},
        ScanCase{"DoubledQuoteHidesNothing", Whole("#1=X('it''s " + std::string(100, '(') + "');"), Scan::Verdict::Whole},
        // A quote in a comment opens no text, so what follows still counts.
        ScanCase{"QuoteInACommentThenDeep", Whole("/* it's */#1=X" + Deep(65) + ";"), Scan::Verdict::TooDeep},
        ScanCase{"ParenthesesInAComment", Whole("/* " + std::string(1000, '(') + " */#1=X(1);"), Scan::Verdict::Whole},
        ScanCase{"CommentMarkInAText", Whole("#1=X('/*');#2=Y" + Deep(65) + ";"), Scan::Verdict::TooDeep},
        ScanCase{"SlashStarSlashEndsAComment", Whole("/*/#=IFCZONE(.,*/"), Scan::Verdict::UnnamedInstance},
        ScanCase{"StarsBeforeTheCommentEnds", Whole("/* ** ((( **/#1=X(1);"), Scan::Verdict::Whole},
        // IfcOpenShell's parser crashes on a "#" without a number; one inside a text or comment is plain text.
        ScanCase{"InstanceWithoutNumber", Whole("#=IFCWALL();"), Scan::Verdict::UnnamedInstance},
        ScanCase{"ReferenceWithoutNumber", Whole("#1=X((#2,#));"), Scan::Verdict::UnnamedInstance},
        ScanCase{"HashInATextOrComment", Whole("#1=X('#', '# 2');/* # */"), Scan::Verdict::Whole},
        ScanCase{"InstanceWithoutList", Whole("#1=IFCPOINT;"), Scan::Verdict::BareInstance},
        ScanCase{"InstanceWithAnEmptyList", Whole("#1=IFCWALL( /* none */ );"), Scan::Verdict::BareInstance},
        ScanCase{"NonAsciiByteOutsideTexts", Whole("#1=IFCPROJECT(\xA7);"), Scan::Verdict::StrayByte},
        ScanCase{"ByteOrderMarkFirst", "\xEF\xBB\xBF" + Whole("#1=IFCWALL('a');"), Scan::Verdict::Whole},
        ScanCase{"PartOfAByteOrderMark", "\xEF\xBB" + Whole("#1=IFCWALL('a');"), Scan::Verdict::StrayByte},
        ScanCase{"ByteOrderMarkLater", Whole("#1=IFCWALL('a');\xEF\xBB\xBF"), Scan::Verdict::StrayByte},
        ScanCase{"ControlCharacterInANumber", Whole("#1=IFCROOF(1\x05);"), Scan::Verdict::StrayByte},
        ScanCase{"ListOfAPunctuationMark", Whole("#1=IFCROOF(!);"), Scan::Verdict::BadValue},
        ScanCase{"NonAsciiAndControlBytesInTextsAndComments", Whole("#1=IFCLABEL('\xC3\xA9\x05');/* \xA7\x01 */"),
                 Scan::Verdict::Whole},
        ScanCase{"BinaryValue", Whole("#1=IFCPIXELTEXTURE(\"30FF\",'(');"), Scan::Verdict::Whole},
        ScanCase{"BinaryValueNotEnded", Whole("#3=IFCROOT(\");"), Scan::Verdict::BadBinary},
        ScanCase{"BinaryValueHoldingMore", Whole("#3=IFCROOT(\"0 (((\");"), Scan::Verdict::BadBinary},
        ScanCase{"RealsAndEnumerations", Whole("#1=X(1.,-0.5,1.E-5,12.5E3,.T.,.SOLID_WALL.,(.U.,.F.));"), Scan::Verdict::Whole},
        ScanCase{"NulByteInAText", Whole(std::string("#1=X('a\0');#=IFCWALL(6);", 24)), Scan::Verdict::NulByte},
        ScanCase{"LoneDot", Whole("#1=IFCROOT(.);"), Scan::Verdict::BadEnumeration},
        ScanCase{"EmptyEnumeration", Whole("#1=IFCROOT(..);"), Scan::Verdict::BadEnumeration},
        ScanCase{"EnumerationHoldingABlank", Whole("#1=IFCROOT(.T F.);"), Scan::Verdict::BadEnumeration},
        ScanCase{"WordAloneInAList", Whole("#1=IFCDOOR(C);"), Scan::Verdict::BareWord},
        ScanCase{"WordBeforeAText", Whole("#1=IFCDOOR('a',IFCLABEL 'b');"), Scan::Verdict::BareWord},
        ScanCase{"TwoWordsBeforeAList", Whole("#1=IFCDOOR(IFC LABEL('b'));"), Scan::Verdict::BareWord},
        ScanCase{"LetterAfterANumber", Whole("#1=IFCDOOR(1.5m);"), Scan::Verdict::BareWord},
        ScanCase{"TypedValues", Whole("#1=X(IFCLABEL('a'),IFCREAL (-1.5E-3),IFCBOOLEAN(/* x */.T.),(IFCINTEGER(2)));"),
                 Scan::Verdict::Whole},
        ScanCase{"TwoEqualsSigns", Whole("#1=IFCCARTESIANPOINTLIST=IFCLABEL('it''s');"), Scan::Verdict::BadStatement},
        ScanCase{"EqualsSignInAList", Whole("#1=IFCWALL('a',=);"), Scan::Verdict::BadStatement},
        ScanCase{"MoreAfterTheList", Whole("#1=IFCWALL('a')IFCDOOR('b');"), Scan::Verdict::BadStatement},
        ScanCase{"EqualsSignAndCommentsInTexts", Whole("#1=IFCWALL('a=b') /* = */ ;\n#2 = IFCDOOR ('c') ;"),
                 Scan::Verdict::Whole},
        ScanCase{"EmptyValuesAndAColon", Whole("/* */\n#1=IFCPROJECT(,,:1/);"), Scan::Verdict::BadValue},
        ScanCase{"EmptyValueBetweenCommas", Whole("#1=IFCWALL('a',,$);"), Scan::Verdict::BadValue},
        ScanCase{"EmptyValueAtTheEnd", Whole("#1=IFCWALL('a',(1.,2.,));"), Scan::Verdict::BadValue},
        ScanCase{"SlashInAList", Whole("#1=IFCWALL('a',1/2);"), Scan::Verdict::BadValue},
        ScanCase{"InstanceAfterAStrayParenthesis", Whole(")#3=IFCRELDEFINES();"), Scan::Verdict::BadStatement},
        ScanCase{"ParenthesesClosingNoListInAType", Whole("#23=IFCRELDEFINES))))BYPROPERTIES('a',$,$,$,(#10),#22);"),
                 Scan::Verdict::BadStatement},
        ScanCase{"StatementWithoutAList", Whole("#1=IFCWALL('a');\nIFCWALL;"), Scan::Verdict::BareInstance},
        ScanCase{"EmptyStatementsAndComments", Whole("#1=IFCWALL('a');;\n/* x */;"), Scan::Verdict::Whole},
        ScanCase{"EmptyListsInsideAttributes", Whole("#1=IFCWALL('a',(),$);#2=(IFCA()IFCB(()));"), Scan::Verdict::Whole},
        ScanCase{"NoEnd", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=X(1);\nENDSEC;\n", Scan::Verdict::NoEnd},
        ScanCase{"NoDataEnd", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=X(1);\n", Scan::Verdict::DataNotClosed},
        ScanCase{"EndInsideTheData", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=X(1);\nEND-ISO-10303-21;\n",
                 Scan::Verdict::DataNotClosed},
        ScanCase{"CutInsideAText", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=X('abc);\nENDSEC;\nEND-ISO-10303-21;\n",
                 Scan::Verdict::DataNotClosed},
        ScanCase{"CutInsideAComment", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n/* ENDSEC;\nEND-ISO-10303-21;\n",
                 Scan::Verdict::DataNotClosed},
        ScanCase{"KeywordsWithBlanksAndLineBreaks", "ISO-10303-21;\nHEADER;\nENDSEC ;\nDATA\n;\n#1=X(1);\n  ENDSEC\n;\nEND-ISO-10303-21 ;",
                 Scan::Verdict::Whole},
        // Not the end of the section, so a statement of it without a list.
        ScanCase{"LongerWordIsNoKeyword", "ISO-10303-21;\nDATA;\n#1=X(1);\nENDSECTION;\nEND-ISO-10303-21;\n",
                 Scan::Verdict::BareInstance}),
    [](const auto& info) { return std::string(info.param.label); });

// The first two statements sit on the sixth and seventh lines, then 70 parentheses follow on the
// eighth. Y's list is level 1 on the seventh line, so the 64th parenthesis of the eighth line
// reaches level 65. The reported line is where the limit is passed, not where the instance starts.
TEST(StepTextDepth, NamesTheLineWhereTheLimitIsPassed)
{
    const Scan scan = StepStructure::ScanText(Whole("#1=X(1);\n#2=Y(\n" + std::string(70, '(') + ");"));
    // ASSERT rather than EXPECT, because the line and the description only mean something once the
    // verdict is TooDeep.
    ASSERT_EQ(scan.verdict, Scan::Verdict::TooDeep);
    EXPECT_EQ(scan.line, 8u);
    EXPECT_EQ(StepStructure::Describe(scan), "it is nested deeper than 64 levels of parentheses (line 8)");
}

TEST(StepFile, AFileThatCannotBeOpenedIsSaidSo)
{
    // The folder is assumed absent. The failure must come back as the Unopened verdict; an
    // exception would fail the test.
    EXPECT_EQ(StepStructure::ScanFile("/nonexistent/model.ifc").verdict, Scan::Verdict::Unopened);
}

}  // namespace

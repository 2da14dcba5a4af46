// The reader of an IFC file's exchange structure: what exporters write is read, and anything else is
// refused with the first problem and its line, before IfcOpenShell's parser sees it.
#include "ExchangeStructure/ExchangeStructureReader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using ExchangeStructure::Reading;

const std::string Header = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n"
                           "FILE_NAME('a.ifc','2026-01-01T00:00:00',(''),(''),'x','y','');\nFILE_SCHEMA(('IFC4'));\nENDSEC;\n";

// The data lines start on line 8.
std::string Whole(const std::string& data) { return Header + "DATA;\n" + data + "\nENDSEC;\nEND-ISO-10303-21;\n"; }

// An IfcWall with the 9 attributes IFC4 gives it: two texts, six $ and .STANDARD.; AttributeTooFew
// drops one $ from it to get 8.
const std::string Wall = "#1=IFCWALL('2O2Fr$t4X7Zf8NOew3FLOH',$,'Wall',$,$,$,$,$,.STANDARD.);";

// Nests the real 1. in the given number of parenthesis pairs, so Deep(2) is "((1.))". Placed after
// IFCCARTESIANPOINT, the outermost pair is the attribute list, so Deep(65) exceeds the limit of 64
// levels and Deep(64) does not.
std::string Deep(std::size_t levels) { return std::string(levels, '(') + "1." + std::string(levels, ')'); }

std::string SingleValue(const std::string& name) { return Whole("#1=IFCPROPERTYSINGLEVALUE('" + name + "',$,$,$);"); }

// A text the reader must accept, and the label that becomes the test's name.
struct ReadCase {
    const char* label;
    std::string text;
};

class ExportersWrite : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ExportersWrite, IsRead)
{
    // ReadText is called without a list of attributes the caller reads, so $ in a mandatory
    // attribute is let through, as the last case shows.
    const Reading reading = ExchangeStructure::ReadText(GetParam().text);
    // Describe is streamed into the failure message, so a refusal names its problem in the test
    // output.
    EXPECT_EQ(reading.outcome, Reading::Outcome::Read) << ExchangeStructure::Describe(reading);
    // Every accepted case names IFC4 in FILE_SCHEMA, so that is the schema read back.
    EXPECT_EQ(reading.schema, "IFC4");
}

// Read: comments between any two tokens and over several lines, CR-only or CR LF line ends, a line
// break inside a text, typed values inside lists, reals such as 1.E-05, +0. and 12., binaries,
// escapes, raw non-ASCII bytes and tabs inside texts, empty lists, * and $, several statements on
// a line, blanks around tokens, an extra header entity after the three required ones, and instance
// numbers up to 2000000000 used before they are defined. IFCREAL(5) is read here, while
// IFCINTEGER(5.) is refused among the Kinds. 4.9E-324 and 1.7E308 are still held by a double.
INSTANTIATE_TEST_SUITE_P(
    Constructs, ExportersWrite,
    ::testing::Values(
        ReadCase{"OneWall", Whole(Wall)},
        ReadCase{"CommentsOverSeveralLinesWithStars", Whole("/* a\n * b **\n ***/" + Wall + "/***/")},
        ReadCase{"CommentsBetweenAnyTwoTokens",
                 "/*a*/ISO-10303-21/*b*/;/*c*/HEADER;FILE_DESCRIPTION(/*d*/(''/*e*/)/*f*/,/*g*/'2;1')/*h*/;"
                 "FILE_NAME('','',(''),(''),'','','');FILE_SCHEMA(('IFC4'));ENDSEC/*i*/;DATA;/*j*/#1/*k*/=/*l*/"
                 "IFCCARTESIANPOINT/*m*/(/*n*/(/*o*/0./*p*/,1.)/*q*/)/*r*/;/*s*/ENDSEC;END-ISO-10303-21;/*t*/\n"},
        ReadCase{"CrOnlyLineEnds", "ISO-10303-21;\rHEADER;\rFILE_DESCRIPTION((''),'2;1');\rFILE_NAME('','',(''),(''),'','','');"
                                   "\rFILE_SCHEMA(('IFC4'));\rENDSEC;\rDATA;\r#1=IFCCARTESIANPOINT((0.,1.));\rENDSEC;\rEND-ISO-10303-21;\r"},
        ReadCase{"CrLfLineEnds", "ISO-10303-21;\r\nHEADER;\r\nFILE_DESCRIPTION((''),'2;1');\r\nFILE_NAME('','',(''),(''),'','','');"
                                 "\r\nFILE_SCHEMA(('IFC4'));\r\nENDSEC;\r\nDATA;\r\n#1=IFCCARTESIANPOINT((0.,1.));\r\nENDSEC;\r\n"
                                 "END-ISO-10303-21;\r\n"},
        ReadCase{"TypedValuesInsideLists",
                 Whole("#1=IFCPROPERTYLISTVALUE('L',$,(IFCLABEL('a'),IFCREAL(-1.5E-3),IFCBOOLEAN(.T.)),$);")},
        ReadCase{"RealsWithExponents", Whole("#1=IFCCARTESIANPOINT((1.E-05,-2.5E+10,3.E3,+0.,12.));")},
        ReadCase{"Binaries", Whole("#1=IFCPIXELTEXTURE(.T.,.T.,'',$,$,2,2,1,(\"0FF\",\"3F\",\"20\",\"0\"));")},
        ReadCase{"Escapes", SingleValue("K\\X\\F6ln \\X2\\00E4\\X0\\ \\X4\\0001F600\\X0\\ \\S\\D \\PA\\ it''s a\\\\b \\S\\\\")},
        ReadCase{"LineBreakInsideAText", SingleValue("a\r\nb")},
        ReadCase{"EmptyListsStarsAndUnset",
                 Whole("#1=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);#2=IFCRELAGGREGATES('x',$,$,$,#3,());"
                       "#3=IFCBUILDING('y',$,$,$,$,$,$,$,$,$,$,$);")},
        ReadCase{"SeveralStatementsOnALine", Whole("#1=IFCCARTESIANPOINT((0.,0.));#2=IFCCARTESIANPOINT((1.,0.)); #3=IFCDIRECTION((1.,0.));")},
        ReadCase{"BlanksAndTabsAroundTokens", Whole("#1 = IFCCARTESIANPOINT ( ( 0. ,\t0. ) ) ;")},
        ReadCase{"NonAsciiAndTabsInsideTexts", SingleValue("K\xC3\xB6ln\tWand")},
        ReadCase{"EmptyHeaderLists", "ISO-10303-21;HEADER;FILE_DESCRIPTION((),'2;1');FILE_NAME('','',(),(),'','','');"
                                     "FILE_SCHEMA(('IFC4'));ENDSEC;DATA;ENDSEC;END-ISO-10303-21;"},
        ReadCase{"FurtherHeaderEntity", "ISO-10303-21;HEADER;FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');"
                                        "FILE_SCHEMA(('IFC4'));FILE_POPULATION('IFC4','',());ENDSEC;DATA;ENDSEC;END-ISO-10303-21;"},
        ReadCase{"LargeInstanceNumbers",
                 Whole("#2000000000=IFCBUILDING('y',$,$,$,$,$,$,$,$,$,$,$);"
                       "#1=IFCRELAGGREGATES('x',$,$,$,#2000000000,(#2000000000,#3));#3=IFCBUILDING('z',$,$,$,$,$,$,$,$,$,$,$);")},
        ReadCase{"ReferencesForwardAndToItself",
                 Whole("#1=IFCRELAGGREGATES('x',$,$,$,#2,(#2));#2=IFCBUILDING('y',$,$,$,$,$,$,$,$,$,$,$);"
                       "#3=IFCCOMPLEXPROPERTY('c',$,'u',(#3));")},
        // Exporters write $ for header values; nothing reads them.
        ReadCase{"UnsetHeaderValues", "ISO-10303-21;HEADER;FILE_DESCRIPTION($,'2;1');FILE_NAME($,'',$,(),$,'','');"
                                      "FILE_SCHEMA(('IFC4'));ENDSEC;DATA;ENDSEC;END-ISO-10303-21;"},
        // "\S\" takes any character of the basic alphabet, the apostrophe too (0xA7 in ISO 8859-1).
        ReadCase{"PageEscapeWithQuote", SingleValue("x\\S\\'y")},
        // Values of their attribute's type, through defined types, selects (nested ones too) and lists.
        ReadCase{"KindsAsTheirTypesDeclare",
                 Whole("#1=IFCPROPERTYSINGLEVALUE('a',$,IFCLOGICAL(.U.),$);"
                       "#2=IFCPROPERTYSINGLEVALUE('b',$,IFCREAL(5),$);"
                       "#3=IFCMEASUREWITHUNIT(IFCLENGTHMEASURE(2.5),#4);#4=IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.);"
                       "#5=IFCPROPERTYENUMERATEDVALUE('c',$,(IFCLABEL('x'),IFCLABEL('y')),$);"
                       "#6=IFCPROPERTYSET('p',$,'Pset_A',$,(#1,#2,#5));"
                       "#7=IFCRELDEFINESBYPROPERTIES('r',$,$,$,(#8),#6);"
                       "#8=IFCWALL('w',$,$,$,$,$,$,$,$);")},
        // Tiny and huge reals that a double still holds, and a zero written with an exponent.
        ReadCase{"RealsNearTheLimits", Whole("#1=IFCCARTESIANPOINT((1.E-307,1.7E308,0.E-9999));#2=IFCCARTESIANPOINT((4.9E-324));")},
        // A mandatory attribute nobody reads, left unset by an exporter.
        ReadCase{"UnsetMandatoryAttributeNobodyReads", Whole("#1=IFCRELAGGREGATES('x',$,$,$,$,());")}),
    [](const auto& info) { return std::string(info.param.label); });

// A text the reader must refuse, and the exact sentence Describe must give for the first problem
// in it.
struct RefusedCase {
    const char* label;
    std::string text;
    std::string problem;
};

// One test with four instantiations, Tokens, Grammar, Schema and Kinds, whose names prefix the
// test names; each case gives the whole expected sentence, so its wording, its location and its
// line all count.
class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Describe gives one sentence: the problem, then ", in the attribute A of the instance #N
// (Entity)" when the problem lies inside an attribute, and the line in brackets when the problem
// has one.
TEST_P(Refused, NamesTheFirstProblem)
{
    const Reading reading = ExchangeStructure::ReadText(GetParam().text);
    // Refused is the outcome for text that was read but not accepted; the Unopened outcome of
    // ReadFile is checked at the end.
    EXPECT_EQ(reading.outcome, Reading::Outcome::Refused);
    EXPECT_EQ(ExchangeStructure::Describe(reading), GetParam().problem);
}

// Token errors inside an instance name the attribute and the instance with its entity, such as
// DirectionRatios of #1 (IfcDirection). A too-large instance number is found before there is an
// instance, so only its line is given; 2147483648 is one above the largest 32-bit int, 2147483647.
// 1E5 lacks the point and 1.5e3 has a small letter, so both are malformed, while 3.E3 is read.
// Each malformed-escape excerpt starts at the backslash and is eight characters long, running past
// the closing quote when the escape is shorter.
INSTANTIATE_TEST_SUITE_P(
    Tokens, Refused,
    ::testing::Values(
        RefusedCase{"NoNumberAfterHash", Whole("#1=IFCDIRECTION((#,1.));"), "a \"#\" in it is not followed by an instance number, in the attribute DirectionRatios of the instance #1 (IfcDirection) (line 8)"},
        RefusedCase{"InstanceNumberTooLarge", Whole("#2147483648=IFCDIRECTION((1.));"),
                    "an instance number in it is larger than 2147483647 (line 8)"},
        RefusedCase{"LoneSign", Whole("#1=IFCDIRECTION(-);"), "a sign in it is not followed by a digit, in the attribute DirectionRatios of the instance #1 (IfcDirection) (line 8)"},
        RefusedCase{"NoDigitBeforePoint", Whole("#1=IFCDIRECTION((.5));"), "a real in it has no digit before its point, in the attribute DirectionRatios of the instance #1 (IfcDirection) (line 8)"},
        RefusedCase{"ExponentWithoutDigits", Whole("#1=IFCDIRECTION((1.E+));"), "a real in it has an exponent without digits, in the attribute DirectionRatios of the instance #1 (IfcDirection) (line 8)"},
        RefusedCase{"ExponentWithoutPoint", Whole("#1=IFCDIRECTION((1E5));"), "a number in it is malformed, in the attribute DirectionRatios of the instance #1 (IfcDirection) (line 8)"},
        RefusedCase{"SmallExponentLetter", Whole("#1=IFCDIRECTION((1.5e3));"), "a number in it is malformed, in the attribute DirectionRatios of the instance #1 (IfcDirection) (line 8)"},
        RefusedCase{"IntegerTooLarge", Whole("#1=IFCPIXELTEXTURE(.T.,.T.,'',$,$,99999999999,2,1,());"),
                    "an integer in it is larger than 2147483647 in magnitude, in the attribute Width of the instance #1 (IfcPixelTexture) (line 8)"},
        RefusedCase{"BinaryWithSmallDigits", Whole("#1=IFCPIXELTEXTURE(.T.,.T.,'',$,$,2,2,1,(\"0ff\"));"),
                    "a binary value in it is malformed: a digit 0 to 3, then capital hexadecimal digits and a closing quote, in the attribute Pixel of the instance #1 (IfcPixelTexture) (line 8)"},
        RefusedCase{"BinaryWhoseUnusedBitsTheLibraryTakesFromItsEnd", Whole("#1=IFCPIXELTEXTURE(.T.,.T.,'',$,$,2,2,1,(\"0FF\",\"3A\"));"),
                    "a binary value in it has unused bits, which IfcOpenShell takes from its other end, in the attribute Pixel of the instance #1 (IfcPixelTexture) (line 8)"},
        RefusedCase{"BinaryOfUnusedBitsOnly", Whole("#1=IFCBLOBTEXTURE(.T.,.T.,'',$,$,'PNG',\"1\");"),
                    "a binary value in it has unused bits, which IfcOpenShell takes from its other end, in the attribute RasterCode of the instance #1 (IfcBlobTexture) (line 8)"},
        RefusedCase{"EmptyEnumeration", Whole("#1=IFCSIUNIT(*,..,$,.METRE.);"),
                    "an enumeration value in it is empty, holds other bytes than capital letters, digits and \"_\" or does not end, in the attribute UnitType of the instance #1 (IfcSIUnit) (line 8)"},
        RefusedCase{"LoneBackslash", SingleValue("a\\b"), "a text in it holds a malformed escape \"\\b',$,$,\", in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"OddHexInX2", SingleValue("\\X2\\00E\\X0\\"), "a text in it holds a malformed escape \"\\X2\\00E\\\", in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"X2WithoutItsEnd", SingleValue("\\X2\\00E4"), "a text in it holds a malformed escape \"\\X2\\00E4\", in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"SmallHexInX", SingleValue("\\X\\f6"), "a text in it holds a malformed escape \"\\X\\f6',$\", in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"Surrogate", SingleValue("\\X2\\D83DDE00\\X0\\"),
                    "a text in it holds an \\X2\\ escape with a UTF-16 surrogate, which is no character, in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"X4BeyondUnicode", SingleValue("\\X4\\00110000\\X0\\"),
                    "a text in it holds an \\X4\\ escape with a value that is no Unicode character, in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"PageEscapeOutsideItsCodePage", SingleValue("\\PC\\\\S\\%"),
                    "a text in it holds a \\S\\ escape for a character its code page does not have, in the attribute Name "
                    "of the instance #1 (IfcPropertySingleValue) (line 8)"},
        // IfcOpenShell takes \PF\ for another directive and keeps the code page it had.
        RefusedCase{"CodePageF", SingleValue("a\\PF\\b"),
                    "a text in it holds the code page escape \\PF\\, which IfcOpenShell passes over, in the attribute "
                    "Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"NulInAnEightBitEscape", SingleValue("a\\X\\00b"),
                    "a text in it holds an escape of the NUL character, in the attribute Name of the instance #1 "
                    "(IfcPropertySingleValue) (line 8)"},
        RefusedCase{"NulInASixteenBitEscape", SingleValue("a\\X2\\00410000\\X0\\"),
                    "a text in it holds an escape of the NUL character, in the attribute Name of the instance #1 "
                    "(IfcPropertySingleValue) (line 8)"},
        RefusedCase{"NulInAThirtyTwoBitEscape", SingleValue("\\X4\\00000000\\X0\\"),
                    "a text in it holds an escape of the NUL character, in the attribute Name of the instance #1 "
                    "(IfcPropertySingleValue) (line 8)"},
        RefusedCase{"RealReadAsZero", Whole("#1=IFCCARTESIANPOINT((1.E-400));"),
                    "a real in it is beyond what IfcOpenShell keeps: it would read it as 0 or infinity, in the attribute "
                    "Coordinates of the instance #1 (IfcCartesianPoint) (line 8)"},
        RefusedCase{"RealReadAsInfinity", Whole("#1=IFCCARTESIANPOINT((-1" + std::string(400, '0') + ".));"),
                    "a real in it is beyond what IfcOpenShell keeps: it would read it as 0 or infinity, in the attribute "
                    "Coordinates of the instance #1 (IfcCartesianPoint) (line 8)"},
        RefusedCase{"RealJustBeyondTheLargest", Whole("#1=IFCCARTESIANPOINT((1.8E308));"),
                    "a real in it is beyond what IfcOpenShell keeps: it would read it as 0 or infinity, in the attribute "
                    "Coordinates of the instance #1 (IfcCartesianPoint) (line 8)"},
        RefusedCase{"RealBelowTheSmallest", Whole("#1=IFCCARTESIANPOINT((0.00000000000000000000000001E-300));"),
                    "a real in it is beyond what IfcOpenShell keeps: it would read it as 0 or infinity, in the attribute "
                    "Coordinates of the instance #1 (IfcCartesianPoint) (line 8)"},
        RefusedCase{"RawAndEscapedBeyondAscii", SingleValue("K\xC3\xB6ln \\X\\F6"),
                    "a text in it holds both bytes beyond ASCII and escapes of characters beyond ASCII, which IfcOpenShell "
                    "cannot read together, in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"ControlCharacterInAText", SingleValue("a\x01"), "a text in it holds a control character, in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"NulByte", Whole(std::string("#1=IFCPROPERTYSINGLEVALUE('a\0',$,$,$);", 37)), "it holds a NUL byte, in the attribute Name of the instance #1 (IfcPropertySingleValue) (line 8)"},
        RefusedCase{"ControlByteOutsideTexts", Whole("#1=IFCDIRECTION((1.\x05));"),
                    "it holds a control character or a non-ASCII byte outside its texts, in the attribute DirectionRatios of the instance #1 (IfcDirection) (line 8)"},
        RefusedCase{"SmallLetters", Whole("#1=IfcDirection((1.));"),
                    "a word in it holds small letters; keywords are written in capitals (line 8)"},
        RefusedCase{"SlashStarSlash", Whole("/*/ #1=IFCDIRECTION((1.)); */"),
                    "a comment in it begins \"/*/\", which readers take in two ways (line 8)"},
        RefusedCase{"SlashStarLineEndSlash", Whole("/*\r/ #1=IFCDIRECTION((1.)); */"),
                    "a comment in it begins \"/*/\", which readers take in two ways (line 8)"},
        RefusedCase{"StarAndSlashPartedByALineEnd", Whole("/* a *\n/ #1=IFCDIRECTION((1.)); */"),
                    "a comment in it holds a \"*\" and a \"/\" parted only by line ends, which readers take in two ways (line 8)"},
        RefusedCase{"ByteOrderMark", "\xEF\xBB\xBF" + Whole(Wall),
                    "it begins with a byte order mark; an IFC file begins with ISO-10303-21;"}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Grammar, Refused,
    ::testing::Values(
        RefusedCase{"NotAnIfcFile", "Wall;Door\n1;2\n", "it is not an IFC file (it does not begin with ISO-10303-21;)"},
        RefusedCase{"Empty", "", "it is not an IFC file (it does not begin with ISO-10303-21;)"},
        RefusedCase{"FileSchemaWithoutList",
                    "ISO-10303-21;HEADER;FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');FILE_SCHEMA;ENDSEC;",
                    "the header entity FILE_SCHEMA in it has no list of parameters (line 1)"},
        RefusedCase{"CommaAfterHeaderKeyword", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION,((''),'2;1');",
                    "the header entity FILE_DESCRIPTION in it has no list of parameters (line 3)"},
        RefusedCase{"HeaderOutOfOrder", "ISO-10303-21;\nHEADER;\nFILE_NAME('','',(''),(''),'','','');",
                    "its HEADER section holds FILE_NAME where FILE_DESCRIPTION belongs (line 3)"},
        RefusedCase{"HeaderEntityMissing", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nENDSEC;",
                    "its HEADER section lacks FILE_NAME (line 4)"},
        RefusedCase{"FileNameShort", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),'','','');",
                    "its header entity FILE_NAME does not hold two texts, two lists of texts and three texts (line 4)"},
        RefusedCase{"TypedValueInTheHeader", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((IFCLABEL('')),'2;1');",
                    "a typed value stands in its HEADER section (line 3)"},
        RefusedCase{"TwoSchemas", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
                                  "FILE_SCHEMA(('IFC4','IFC2X3'));",
                    "its FILE_SCHEMA names 2 schemas; an IFC file is written in one (line 5)"},
        RefusedCase{"NoSchema", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
                                "FILE_SCHEMA(());",
                    "its FILE_SCHEMA names 0 schemas; an IFC file is written in one (line 5)"},
        RefusedCase{"UnknownSchema", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
                                     "FILE_SCHEMA(('IFC9'));",
                    "its FILE_SCHEMA names 'IFC9', a schema IfcOpenShell does not hold (line 5)"},
        RefusedCase{"StatementWithoutList", Whole("#900=IFCCARTESIANPOINTLIST3D,('b');"),
                    "an instance in it has no list of attributes (line 8)"},
        RefusedCase{"CommaMissing", Whole("#1=IFCRELAGGREGATES('x',$,$,$,#2,(#11 #12));"),
                    "two values in a list in it are not separated by a comma (line 8)"},
        RefusedCase{"EmptyValue", Whole("#1=IFCDIRECTION((1.,,2.));"), "a list in it holds an empty value (line 8)"},
        RefusedCase{"TrailingComma", Whole("#1=IFCDIRECTION((1.,2.,));"), "a list in it holds an empty value (line 8)"},
        RefusedCase{"SecondEquals", Whole("#1=IFCDIRECTION=IFCLABEL('a');"), "an instance in it has no list of attributes (line 8)"},
        RefusedCase{"MoreAfterTheList", Whole("#1=IFCDIRECTION((1.))IFCDIRECTION((1.));"),
                    "a statement in it is not of the form #N=TYPE(...); (line 8)"},
        RefusedCase{"StrayParenthesis", Whole(")#3=IFCDIRECTION((1.));"),
                    "a statement in it is not of the form #N=TYPE(...); (line 8)"},
        RefusedCase{"WordAloneInAList", Whole("#1=IFCDOOR(C);"), "a word in it stands where a value belongs (line 8)"},
        RefusedCase{"SixtyFiveLevels", Whole("#1=IFCCARTESIANPOINT" + Deep(65) + ";"),
                    "it is nested deeper than 64 levels of parentheses (line 8)"},
        RefusedCase{"TypedValueWithTwoValues", Whole("#1=IFCPROPERTYSINGLEVALUE('a',$,IFCLABEL('a','b'),$);"),
                    "a typed value in it holds more than one value (line 8)"},
        RefusedCase{"DataWithParameters", Header + "DATA(('x'));\nENDSEC;\nEND-ISO-10303-21;\n",
                    "its DATA section has parameters, which IFC files do not use (line 7)"},
        RefusedCase{"SecondDataSection", Header + "DATA;\n" + Wall + "\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n",
                    "it holds a second DATA section; an IFC file has one (line 10)"},
        RefusedCase{"MoreAfterTheEnd", Whole(Wall) + "#2=IFCDIRECTION((1.));\n", "it goes on after END-ISO-10303-21; (line 11)"},
        RefusedCase{"CutShort", Header + "DATA;\n" + Wall + "\n#2=IFCDIRECTION((1.",
                    "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        RefusedCase{"CutInsideAText", Header + "DATA;\n#1=IFCWALL('abc);\nENDSEC;\nEND-ISO-10303-21;\n",
                    "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        RefusedCase{"NoEnd", Header + "DATA;\n" + Wall + "\nENDSEC;\n", "it ends without END-ISO-10303-21;, so it was cut short"},
        RefusedCase{"CutInsideTheHeader", "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');",
                    "it ends inside its HEADER section, so it was cut short"}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Schema, Refused,
    ::testing::Values(
        RefusedCase{"UnknownEntity", Whole("#1=IFCWALLX('a');"),
                    "an instance in it is of IFCWALLX, which the schema IFC4 does not declare (line 8)"},
        RefusedCase{"NoEntity", Whole("#1=IFCLABEL('a');"), "an instance in it is of IFCLABEL, which is no entity of the schema IFC4 (line 8)"},
        RefusedCase{"AbstractEntity", Whole("#1=IFCCARTESIANPOINTLIST();"),
                    "an instance in it is of IFCCARTESIANPOINTLIST, an abstract entity of the schema IFC4, of which no "
                    "instance can be (line 8)"},
        RefusedCase{"AttributeTooFew", Whole("#1=IFCWALL('2O2Fr$t4X7Zf8NOew3FLOH',$,'Wall',$,$,$,$,.STANDARD.);"),
                    "the instance #1 in it has 8 attributes, but IFCWALL has 9 (line 8)"},
        RefusedCase{"NoAttributes", Whole("#1=IFCWALL();"), "the instance #1 in it has 0 attributes, but IFCWALL has 9 (line 8)"},
        RefusedCase{"TypedValueNamesASelect", Whole("#1=IFCPROPERTYSINGLEVALUE('a',$,IFCVALUE('a'),$);"),
                    "a typed value in it names the select type IFCVALUE, not a defined type (line 8)"},
        RefusedCase{"TypedValueNamesAnEntity", Whole("#1=IFCPROPERTYSINGLEVALUE('a',$,IFCWALL('a'),$);"),
                    "a typed value in it names the entity IFCWALL, not a defined type (line 8)"},
        RefusedCase{"TypedValueNamesNothing", Whole("#1=IFCPROPERTYSINGLEVALUE('a',$,IFCNOTHING('a'),$);"),
                    "a typed value in it names IFCNOTHING, which the schema IFC4 does not declare (line 8)"},
        RefusedCase{"ComplexInstance",
                    Whole("#1=(IFCCARTESIANPOINT((0.,0.))IFCGEOMETRICREPRESENTATIONITEM()IFCPOINT()IFCREPRESENTATIONITEM());"),
                    "the instance #1 in it is a complex instance (a list of records), which IfcOpenShell's parser passes "
                    "over (line 8)"},
        RefusedCase{"ComplexRecordWithInheritedAttributes",
                    Whole("#1=(IFCCARTESIANPOINT((0.,0.))IFCGEOMETRICREPRESENTATIONITEM()IFCPOINT(1.)IFCREPRESENTATIONITEM());"),
                    "the record IFCPOINT of the instance #1 in it has 1 attributes, but IFCPOINT declares 0 (line 8)"},
        // The limit of 64 levels guards the parser; a value's attribute type allows far fewer.
        RefusedCase{"NestedDeeperThanItsAttribute", Whole("#1=IFCCARTESIANPOINT" + Deep(64) + ";"),
                    "the attribute Coordinates of the instance #1 (IfcCartesianPoint) in it holds a list where a number "
                    "belongs (line 8)"},
        RefusedCase{"ListWhereATextBelongs", Whole("#1=IFCWALL(('2O2Fr$t4X7Zf8NOew3FLOH'),$,'Wall',$,$,$,$,$,.STANDARD.);"),
                    "the attribute GlobalId of the instance #1 (IfcWall) in it holds a list where a text belongs (line 8)"},
        // A wrong count is named before a value that the missing attribute would have put in its place.
        RefusedCase{"AttributeTooFewBeforeTheKinds", Whole("#1=IFCWALL('2O2Fr$t4X7Zf8NOew3FLOH',$,'Wall',$,$,$,$,.STANDARD.);"),
                    "the instance #1 in it has 8 attributes, but IFCWALL has 9 (line 8)"},
        RefusedCase{"NumberGivenTwice", Whole("#1=IFCDIRECTION((1.));\n#1=IFCDIRECTION((0.));"),
                    "the instance number #1 is given to two instances in it (line 9)"}),
    [](const auto& info) { return std::string(info.param.label); });

// ReadFile on a path that cannot be opened gives the outcome Unopened, and Describe then names no
// line.
TEST(ExchangeStructureFile, AFileThatCannotBeOpenedIsSaidSo)
{
    // The path is expected not to exist on the machine that runs the test.
    const Reading reading = ExchangeStructure::ReadFile("/nonexistent/model.ifc");
    EXPECT_EQ(reading.outcome, Reading::Outcome::Unopened);
    EXPECT_EQ(ExchangeStructure::Describe(reading), "the file cannot be opened for reading");
}

}  // namespace

namespace {

// A property whose NominalValue is the given value, in the set of the wall #3 (line 8 onwards).
std::string Nominal(const std::string& value)
{
    return Whole("#1=IFCPROPERTYSINGLEVALUE('p',$," + value + ",$);\n#2=IFCPROPERTYSET('s',$,'Pset_A',$,(#1));");
}

const std::string NominalValueAt = "the attribute NominalValue of the instance #1 (IfcPropertySingleValue) in it ";

// A value must have the kind its attribute's type calls for. Through a defined type, IFCLABEL
// takes a text and IFCBOOLEAN only .T. or .F., so .U. is refused there. Through the select
// IfcValue, NominalValue takes a reference or one of its typed values, so a bare text or list is
// refused, and so is IFCGLOBALLYUNIQUEID, which the select lacks. An enumeration takes a literal
// it declares, not a text. A reference must point to an instance of the right entity that the file
// holds, and #0 is refused both as a number and as a reference.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Refused,
    ::testing::Values(
        RefusedCase{"LabelHoldingAStar", Nominal("IFCLABEL(*)"), NominalValueAt + "holds a derived value (*) where a text belongs (line 8)"},
        RefusedCase{"LabelHoldingUnset", Nominal("IFCLABEL($)"), NominalValueAt + "holds an unset value ($) where a text belongs (line 8)"},
        RefusedCase{"LabelHoldingALabel", Nominal("IFCLABEL(IFCLABEL(''))"),
                    NominalValueAt + "holds the typed value IFCLABEL where a text belongs (line 8)"},
        RefusedCase{"LabelHoldingAList", Nominal("IFCLABEL(('',''))"), NominalValueAt + "holds a list where a text belongs (line 8)"},
        RefusedCase{"LabelHoldingAnEnumeration", Nominal("IFCLABEL(.T.)"),
                    NominalValueAt + "holds the enumeration value .T. where a text belongs (line 8)"},
        RefusedCase{"LabelHoldingAReference", Nominal("IFCLABEL(#2)"), NominalValueAt + "holds a reference where a text belongs (line 8)"},
        RefusedCase{"IdentifierHoldingAnInteger", Nominal("IFCIDENTIFIER(5)"), NominalValueAt + "holds an integer where a text belongs (line 8)"},
        RefusedCase{"IntegerHoldingAReal", Nominal("IFCINTEGER(5.)"), NominalValueAt + "holds a real where an integer belongs (line 8)"},
        RefusedCase{"BooleanHoldingAText", Nominal("IFCBOOLEAN('no')"),
                    NominalValueAt + "holds a text where a boolean (.T. or .F.) belongs (line 8)"},
        RefusedCase{"BooleanHoldingAnInteger", Nominal("IFCBOOLEAN(1)"),
                    NominalValueAt + "holds an integer where a boolean (.T. or .F.) belongs (line 8)"},
        RefusedCase{"BooleanHoldingABinary", Nominal("IFCBOOLEAN(\"0\")"),
                    NominalValueAt + "holds a binary where a boolean (.T. or .F.) belongs (line 8)"},
        RefusedCase{"BooleanHoldingUnknown", Nominal("IFCBOOLEAN(.U.)"),
                    NominalValueAt + "holds the enumeration value .U. where a boolean (.T. or .F.) belongs (line 8)"},
        RefusedCase{"ComplexNumberWithAnEmptyList", Nominal("IFCCOMPLEXNUMBER(())"),
                    NominalValueAt + "holds a typed value whose list is empty (line 8)"},
        RefusedCase{"TextWhereASelectBelongs", Nominal("'2 HR'"),
                    NominalValueAt + "holds a text where a reference or a typed value of the select IfcValue belongs (line 8)"},
        RefusedCase{"ListWhereASelectBelongs", Nominal("()"),
                    NominalValueAt + "holds a list where a reference or a typed value of the select IfcValue belongs (line 8)"},
        RefusedCase{"UnsetInAListWhereASelectBelongs", Nominal("($)"),
                    NominalValueAt + "holds a list where a reference or a typed value of the select IfcValue belongs (line 8)"},
        RefusedCase{"TypedValueOfATypeTheSelectLacks", Nominal("IFCGLOBALLYUNIQUEID('x')"),
                    NominalValueAt + "holds the typed value IFCGLOBALLYUNIQUEID where a reference or a typed value of the "
                                     "select IfcValue belongs (line 8)"},
        RefusedCase{"TypedValueWhereADefinedTypeBelongs", Whole("#1=IFCPROPERTYSINGLEVALUE(IFCIDENTIFIER('p'),$,$,$);"),
                    "the attribute Name of the instance #1 (IfcPropertySingleValue) in it holds the typed value IFCIDENTIFIER "
                    "where a text belongs (line 8)"},
        RefusedCase{"TextWhereAnEnumerationBelongs",
                    Whole("#1=IFCBEAM('2O2Fr$t4X7Zf8NOew3FLOH',$,'Beam',$,$,$,$,$,'NOSUCHTYPE');"),
                    "the attribute PredefinedType of the instance #1 (IfcBeam) in it holds a text where a literal of "
                    "IfcBeamTypeEnum belongs (line 8)"},
        RefusedCase{"LiteralTheEnumerationLacks", Whole("#1=IFCBEAM('2O2Fr$t4X7Zf8NOew3FLOH',$,'Beam',$,$,$,$,$,.GIRDER_X.);"),
                    "the attribute PredefinedType of the instance #1 (IfcBeam) in it holds .GIRDER_X., which is no literal of "
                    "IfcBeamTypeEnum (line 8)"},
        RefusedCase{"UnsetMemberOfAList", Whole("#1=IFCRELAGGREGATES('x',$,$,$,#2,(#2,$));#2=IFCBUILDING('y',$,$,$,$,$,$,$,$,$,$,$);"),
                    "the attribute RelatedObjects of the instance #1 (IfcRelAggregates) in it holds an unset value ($) where "
                    "a reference to an instance of IfcObjectDefinition belongs (line 8)"},
        RefusedCase{"ReferenceWhereAListBelongs", Whole("#1=IFCRELAGGREGATES('x',$,$,$,#2,#2);#2=IFCBUILDING('y',$,$,$,$,$,$,$,$,$,$,$);"),
                    "the attribute RelatedObjects of the instance #1 (IfcRelAggregates) in it holds a reference where a list "
                    "belongs (line 8)"},
        RefusedCase{"StarInAnAttributeNotDerived", Whole("#1=IFCSIUNIT(*,*,$,.METRE.);"),
                    "the attribute UnitType of the instance #1 (IfcSIUnit) in it holds a derived value (*), but the "
                    "attribute is not derived (line 8)"},
        RefusedCase{"ReferenceToAnotherEntity",
                    Whole("#1=IFCRELAGGREGATES('x',$,$,$,#2,(#2));\n#2=IFCPROPERTYSINGLEVALUE('p',$,$,$);"),
                    "the attribute RelatingObject of the instance #1 (IfcRelAggregates) in it refers to #2, an instance of "
                    "IfcPropertySingleValue, where a reference to an instance of IfcObjectDefinition belongs (line 8)"},
        RefusedCase{"ReferenceToAnInstanceTheFileLacks", Whole("\n#1=IFCPROPERTYSET('s',$,'Pset_A',$,(#7));"),
                    "the attribute HasProperties of the instance #1 (IfcPropertySet) in it refers to #7, which is not in the "
                    "file (line 9)"},
        // IfcOpenShell 0.8.1 reads a set of definitions as unset, valid IFC4 though it is.
        RefusedCase{"ReferenceInsideATypedValue",
                    Whole("#1=IFCRELDEFINESBYPROPERTIES('r',$,$,$,(#2),IFCPROPERTYSETDEFINITIONSET((#3)));"
                          "#2=IFCWALL('w',$,$,$,$,$,$,$,$);#3=IFCPROPERTYSET('s',$,'Pset_A',$,());"),
                    "the attribute RelatingPropertyDefinition of the instance #1 (IfcRelDefinesByProperties) in it holds "
                    "a reference inside a typed value, which IfcOpenShell reads as unset (line 8)"},
        RefusedCase{"ReferenceToTheInstanceNumberedZero", Whole("#1=IFCPROPERTYSET('s',$,'Pset_A',$,(#0));"),
                    "the attribute HasProperties of the instance #1 (IfcPropertySet) in it refers to #0, which IfcOpenShell "
                    "passes over (line 8)"},
        RefusedCase{"InstanceNumberedZero", Whole("#0=IFCDIRECTION((1.));"),
                    "an instance in it is numbered #0, which IfcOpenShell passes over (line 8)"},
        RefusedCase{"GlobalIdGivenTwice",
                    Whole("#1=IFCWALL('2O2Fr$t4X7Zf8NOew3FLOH',$,$,$,$,$,$,$,$);\n#2=IFCDOOR('3O2Fr$t4X7Zf8NOew3FLOH',$,$,$,$,$,$,$,$,$,$,$,$);"
                          "\n#3=IFCBEAM('2O2Fr$t4X7Zf8NOew3FLOH',$,$,$,$,$,$,$,$);"),
                    "the GlobalId '2O2Fr$t4X7Zf8NOew3FLOH' is given to two instances in it, #1 (IfcWall) and #3 (IfcBeam) "
                    "(line 10)"},
        // Of several GlobalIds given twice, the one whose second instance comes first; of three alike, the first two.
        RefusedCase{"GlobalIdsGivenTwiceAndThrice",
                    Whole("#1=IFCWALL('a',$,$,$,$,$,$,$,$);\n#2=IFCWALL('b',$,$,$,$,$,$,$,$);\n#3=IFCWALL('a',$,$,$,$,$,$,$,$);"
                          "\n#4=IFCBEAM('b',$,$,$,$,$,$,$,$);\n#5=IFCBEAM('a',$,$,$,$,$,$,$,$);"),
                    "the GlobalId 'a' is given to two instances in it, #1 (IfcWall) and #3 (IfcWall) (line 10)"},
        // A reference to an instance written later that does not fit is named before one to an earlier instance.
        RefusedCase{"ReferencesNotFittingBeforeAndAfter",
                    Whole("#1=IFCPROPERTYSET('s',$,'Pset_A',$,(#3));\n#2=IFCPROPERTYSET('t',$,'Pset_B',$,(#1));"
                          "\n#3=IFCWALL('w',$,$,$,$,$,$,$,$);"),
                    "the attribute HasProperties of the instance #1 (IfcPropertySet) in it refers to #3, an instance of "
                    "IfcWall, where a reference to an instance of IfcProperty belongs (line 8)"},
        // Numbers far beyond the count of instances are kept apart from the others, and read alike.
        RefusedCase{"ReferenceToALargeInstanceNumber",
                    Whole("#2000000000=IFCWALL('w',$,$,$,$,$,$,$,$);\n#1=IFCPROPERTYSET('s',$,'Pset_A',$,(#2000000000));"),
                    "the attribute HasProperties of the instance #1 (IfcPropertySet) in it refers to #2000000000, an "
                    "instance of IfcWall, where a reference to an instance of IfcProperty belongs (line 9)"},
        RefusedCase{"LargeInstanceNumberGivenTwice",
                    Whole("#2000000000=IFCDIRECTION((1.));\n#1=IFCDIRECTION((1.));\n#2000000000=IFCDIRECTION((1.));"),
                    "the instance number #2000000000 is given to two instances in it (line 10)"}),
    [](const auto& info) { return std::string(info.param.label); });

// $ where a caller reads a mandatory attribute, named by a supertype: refused there, let through elsewhere.
TEST(UnsetAttributes, AreRefusedWhereTheCallerReadsThem)
{
    // Each entry names an attribute the caller reads by the entity that declares it, so IfcRoot's
    // GlobalId covers IfcWall, which inherits it. IfcNoSuchEntity is declared nowhere in IFC4, yet
    // the reading below still names the GlobalId problem, so such an entry does not stop the read.
    const ExchangeStructure::ReadAttribute read[] = {{"IfcRoot", "GlobalId"}, {"IfcPropertySet", "HasProperties"},
                                                     {"IfcNoSuchEntity", "Name"}};
    // Nine $, so the attribute count of 9 is right while the mandatory GlobalId is unset.
    const std::string wall = Whole("#1=IFCWALL($,$,$,$,$,$,$,$,$);");
    const Reading refused = ExchangeStructure::ReadText(wall, read);
    EXPECT_EQ(ExchangeStructure::Describe(refused),
              "the attribute GlobalId of the instance #1 (IfcWall) in it is unset ($), but the attribute is mandatory (line 8)");
    // Without the list the same wall is read: $ in a mandatory attribute counts only where the
    // caller reads it.
    EXPECT_EQ(ExchangeStructure::ReadText(wall).outcome, Reading::Outcome::Read);

    // HasProperties, the fifth attribute, is $ here, and it is listed under IfcPropertySet itself;
    // Name is also $, but no entry covers Name.
    const std::string set = Whole("#1=IFCPROPERTYSET('s',$,$,$,$);");
    EXPECT_EQ(ExchangeStructure::Describe(ExchangeStructure::ReadText(set, read)),
              "the attribute HasProperties of the instance #1 (IfcPropertySet) in it is unset ($), but the attribute is "
              "mandatory (line 8)");
    // Name is optional on a set, so $ there is read whatever the caller reads.
    const ExchangeStructure::ReadAttribute name[] = {{"IfcRoot", "Name"}};
    // Only IfcRoot's Name is read here, and the set's HasProperties is an empty list, not $.
    EXPECT_EQ(ExchangeStructure::ReadText(Whole("#1=IFCPROPERTYSET('s',$,$,$,());"), name).outcome, Reading::Outcome::Read);
}

}  // namespace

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

const std::string Wall = "#1=IFCWALL('2O2Fr$t4X7Zf8NOew3FLOH',$,'Wall',$,$,$,$,$,.STANDARD.);";

std::string Deep(std::size_t levels) { return std::string(levels, '(') + "1." + std::string(levels, ')'); }

std::string SingleValue(const std::string& name) { return Whole("#1=IFCPROPERTYSINGLEVALUE('" + name + "',$,$,$);"); }

struct ReadCase {
    const char* label;
    std::string text;
};

class ExportersWrite : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ExportersWrite, IsRead)
{
    const Reading reading = ExchangeStructure::ReadText(GetParam().text);
    EXPECT_EQ(reading.outcome, Reading::Outcome::Read) << ExchangeStructure::Describe(reading);
    EXPECT_EQ(reading.schema, "IFC4");
}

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
        ReadCase{"Binaries", Whole("#1=IFCPIXELTEXTURE(.T.,.T.,'',$,$,2,2,1,(\"0FF\",\"3A\",\"0\"));")},
        ReadCase{"Escapes", SingleValue("K\\X\\F6ln \\X2\\00E4\\X0\\ \\X4\\0001F600\\X0\\ \\S\\D \\PA\\ it''s a\\\\b \\S\\\\")},
        ReadCase{"LineBreakInsideAText", SingleValue("a\r\nb")},
        ReadCase{"EmptyListsStarsAndUnset", Whole("#1=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);#2=IFCRELAGGREGATES('x',$,$,$,#1,());")},
        ReadCase{"SeveralStatementsOnALine", Whole("#1=IFCCARTESIANPOINT((0.,0.));#2=IFCCARTESIANPOINT((1.,0.)); #3=IFCDIRECTION((1.,0.));")},
        ReadCase{"BlanksAndTabsAroundTokens", Whole("#1 = IFCCARTESIANPOINT ( ( 0. ,\t0. ) ) ;")},
        ReadCase{"NonAsciiAndTabsInsideTexts", SingleValue("K\xC3\xB6ln\tWand")},
        ReadCase{"EmptyHeaderLists", "ISO-10303-21;HEADER;FILE_DESCRIPTION((),'2;1');FILE_NAME('','',(),(),'','','');"
                                     "FILE_SCHEMA(('IFC4'));ENDSEC;DATA;ENDSEC;END-ISO-10303-21;"},
        ReadCase{"FurtherHeaderEntity", "ISO-10303-21;HEADER;FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');"
                                        "FILE_SCHEMA(('IFC4'));FILE_POPULATION('IFC4','',());ENDSEC;DATA;ENDSEC;END-ISO-10303-21;"},
        ReadCase{"ReferencesForwardAndToItself",
                 Whole("#1=IFCRELAGGREGATES('x',$,$,$,#2,(#1));#2=IFCBUILDING('y',$,$,$,$,$,$,$,$,$,$,$);")}),
    [](const auto& info) { return std::string(info.param.label); });

struct RefusedCase {
    const char* label;
    std::string text;
    std::string problem;
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, NamesTheFirstProblem)
{
    const Reading reading = ExchangeStructure::ReadText(GetParam().text);
    EXPECT_EQ(reading.outcome, Reading::Outcome::Refused);
    EXPECT_EQ(ExchangeStructure::Describe(reading), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, Refused,
    ::testing::Values(
        RefusedCase{"NoNumberAfterHash", Whole("#1=IFCDIRECTION((#,1.));"), "a \"#\" in it is not followed by an instance number (line 8)"},
        RefusedCase{"InstanceNumberTooLarge", Whole("#2147483648=IFCDIRECTION((1.));"),
                    "an instance number in it is larger than 2147483647 (line 8)"},
        RefusedCase{"LoneSign", Whole("#1=IFCDIRECTION(-);"), "a sign in it is not followed by a digit (line 8)"},
        RefusedCase{"NoDigitBeforePoint", Whole("#1=IFCDIRECTION((.5));"), "a real in it has no digit before its point (line 8)"},
        RefusedCase{"ExponentWithoutDigits", Whole("#1=IFCDIRECTION((1.E+));"), "a real in it has an exponent without digits (line 8)"},
        RefusedCase{"ExponentWithoutPoint", Whole("#1=IFCDIRECTION((1E5));"), "a number in it is malformed (line 8)"},
        RefusedCase{"SmallExponentLetter", Whole("#1=IFCDIRECTION((1.5e3));"), "a number in it is malformed (line 8)"},
        RefusedCase{"IntegerTooLarge", Whole("#1=IFCPIXELTEXTURE(.T.,.T.,'',$,$,99999999999,2,1,());"),
                    "an integer in it is larger than 2147483647 in magnitude (line 8)"},
        RefusedCase{"BinaryWithSmallDigits", Whole("#1=IFCPIXELTEXTURE(.T.,.T.,'',$,$,2,2,1,(\"0ff\"));"),
                    "a binary value in it is malformed: a digit 0 to 3, then capital hexadecimal digits and a closing quote (line 8)"},
        RefusedCase{"EmptyEnumeration", Whole("#1=IFCSIUNIT(*,..,$,.METRE.);"),
                    "an enumeration value in it is empty, holds other bytes than capital letters, digits and \"_\" or does not end (line 8)"},
        RefusedCase{"LoneBackslash", SingleValue("a\\b"), "a text in it holds a malformed escape \"\\b',$,$,\" (line 8)"},
        RefusedCase{"OddHexInX2", SingleValue("\\X2\\00E\\X0\\"), "a text in it holds a malformed escape \"\\X2\\00E\\\" (line 8)"},
        RefusedCase{"X2WithoutItsEnd", SingleValue("\\X2\\00E4"), "a text in it holds a malformed escape \"\\X2\\00E4\" (line 8)"},
        RefusedCase{"SmallHexInX", SingleValue("\\X\\f6"), "a text in it holds a malformed escape \"\\X\\f6',$\" (line 8)"},
        RefusedCase{"Surrogate", SingleValue("\\X2\\D83DDE00\\X0\\"),
                    "a text in it holds an \\X2\\ escape with a UTF-16 surrogate, which is no character (line 8)"},
        RefusedCase{"X4BeyondUnicode", SingleValue("\\X4\\00110000\\X0\\"),
                    "a text in it holds an \\X4\\ escape with a value that is no Unicode character (line 8)"},
        RefusedCase{"PageEscapeWithQuote", SingleValue("\\S\\''"), "a text in it holds a malformed escape \"\\S\\''',$\" (line 8)"},
        RefusedCase{"PageEscapeOutsideItsCodePage", SingleValue("\\PF\\\\S\\!"),
                    "a text in it holds a \\S\\ escape for a character its code page does not have (line 8)"},
        RefusedCase{"RawAndEscapedBeyondAscii", SingleValue("K\xC3\xB6ln \\X\\F6"),
                    "a text in it holds both bytes beyond ASCII and escapes of characters beyond ASCII, which IfcOpenShell "
                    "cannot read together (line 8)"},
        RefusedCase{"ControlCharacterInAText", SingleValue("a\x01"), "a text in it holds a control character (line 8)"},
        RefusedCase{"NulByte", Whole(std::string("#1=IFCPROPERTYSINGLEVALUE('a\0',$,$,$);", 37)), "it holds a NUL byte (line 8)"},
        RefusedCase{"ControlByteOutsideTexts", Whole("#1=IFCDIRECTION((1.\x05));"),
                    "it holds a control character or a non-ASCII byte outside its texts (line 8)"},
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
                    "the attribute 1 of the instance #1 in it is nested 63 levels deep, but its type allows 1 (line 8)"},
        RefusedCase{"ListWhereATextBelongs", Whole("#1=IFCWALL(('2O2Fr$t4X7Zf8NOew3FLOH'),$,'Wall',$,$,$,$,$,.STANDARD.);"),
                    "the attribute 1 of the instance #1 in it is nested 1 levels deep, but its type allows 0 (line 8)"},
        RefusedCase{"NumberGivenTwice", Whole("#1=IFCDIRECTION((1.));\n#1=IFCDIRECTION((0.));"),
                    "the instance number #1 is given to two instances in it (line 9)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ExchangeStructureFile, AFileThatCannotBeOpenedIsSaidSo)
{
    const Reading reading = ExchangeStructure::ReadFile("/nonexistent/model.ifc");
    EXPECT_EQ(reading.outcome, Reading::Outcome::Unopened);
    EXPECT_EQ(ExchangeStructure::Describe(reading), "the file cannot be opened for reading");
}

}  // namespace

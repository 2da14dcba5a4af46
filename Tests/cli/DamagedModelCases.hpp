/*
 * Builds damaged copies of an IFC text by exact text substitution and pairs each with the message
 * expected when the file is refused. Replaced changes the first match of a snippet and throws if
 * the snippet is absent, so a case that stops matching the source model fails loudly instead of
 * quietly testing an intact file. WithInstances and Nested build on Replaced and on plain string
 * building to insert instances and balanced parentheses. DamagedModelCases returns the whole
 * table: each entry's make turns the source text into the file's text, and reason is the tail of
 * the expected refusal, the part that follows "Can't read the Ifc file <path>: ".
 */
#pragma once
// Damaged and unusual models, made from the offices model, with the reason both the add-on's run and the
// host's loader give for refusing them: they read the file with the one reader of the exchange structure.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CliTests {

// Takes text by value and returns the changed string, leaving the caller's copy as it was. Only
// the first occurrence changes: Replaced("(#20,#21) (#20,#21)", "(#20,#21)", "$") gives "$
// (#20,#21)". With an empty from, find returns 0, so to is inserted at the very start.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // Throwing rather than returning the text unchanged keeps a stale snippet from turning a
    // damage case into a run over the undamaged model. The message quotes the snippet that was
    // searched for.
    if (at == std::string::npos) throw std::logic_error("the offices model holds no " + from);
    // Exactly from.size() characters are replaced, so to may be longer, shorter or empty. The
    // empty case is how WithoutItsEnd removes the closing line.
    return text.replace(at, from.size(), to);
}

// The offices model with instances inserted before the beam (on line 22).
inline std::string WithInstances(const std::string& ifc, const std::string& instances)
{
    return Replaced(ifc, "#14=IFCBEAM(", instances + "\n#14=IFCBEAM(");
}

// Wraps inner in levels balanced pairs of parentheses. With levels 0 it returns inner unchanged.
inline std::string Nested(std::size_t levels, const std::string& inner)
{
    // Example: Nested(2, "0.") gives "((0.))". Inside "IFCCARTESIANPOINTLIST3D(...)" the
    // statement's own list adds one more level. So Nested(64, ...) reaches 65 levels and breaks
    // the 64-level limit by one. Nested(63, ...) reaches exactly 64, gets past the depth check,
    // and is refused for its type instead: a list where a number belongs. Nested(100000, ...)
    // alone is about 200 KB of parentheses.
    return std::string(levels, '(') + inner + std::string(levels, ')');
}

// One row of the table: a name for the case, a function that builds the damaged file, and the
// expected reason. Rows are independent, so adding one needs no change elsewhere.
struct DamagedModelCase {
    // Points at a string literal, which lives for the whole program. The parameterised test in
    // this document uses it as the test name, so each label must be unique and must hold only
    // letters, digits or underscores.
    const char* label;
    // Cases that ignore their argument, such as NotIfc and Empty, return fixed text whatever model
    // is passed.
    std::function<std::string(const std::string&)> make;  // the file's text from the offices model's
    // Compared whole against the text after the path in the session report. Line numbers in it
    // count lines of the generated file, so they depend on the source model's layout and on where
    // each edit puts its text.
    std::string reason;
};

inline std::vector<DamagedModelCase> DamagedModelCases()
{
    using M = const std::string&;
    // Several rows share one reason on purpose. Empty and NotIfc both fail the ISO-10303-21;
    // opening check. NestedDeep and NestedOneLevelTooDeep both expect the 64-level message,
    // whether the depth is over by one or by tens of thousands. CutInHalf, CutInsideAText and
    // EndOnlyInTexts all expect the cut-short message about the DATA section.
    return {
        {"NotIfc", [](M) { return std::string("Wall;Door;Beam\n1;2;3\n"); },
         "it is not an IFC file (it does not begin with ISO-10303-21;)"},
        {"Empty", [](M) { return std::string(); }, "it is not an IFC file (it does not begin with ISO-10303-21;)"},
        // The header as the standard defines it.
        {"TwoSchemas", [](M ifc) { return Replaced(ifc, "('IFC4')", "('IFC4','IFC2X3')"); },
         "its FILE_SCHEMA names 2 schemas; an IFC file is written in one (line 5)"},
        {"NoSchema", [](M ifc) { return Replaced(ifc, "(('IFC4'))", "(())"); },
         "its FILE_SCHEMA names 0 schemas; an IFC file is written in one (line 5)"},
        {"FileSchemaWithoutList", [](M ifc) { return Replaced(ifc, "FILE_SCHEMA(('IFC4'));", "FILE_SCHEMA;"); },
         "the header entity FILE_SCHEMA in it has no list of parameters (line 5)"},
        {"CommaAfterFileDescription", [](M ifc) { return Replaced(ifc, "FILE_DESCRIPTION(", "FILE_DESCRIPTION,("); },
         "the header entity FILE_DESCRIPTION in it has no list of parameters (line 3)"},
        {"UnknownSchema", [](M ifc) { return Replaced(ifc, "('IFC4')", "('IFC9')"); },
         "its FILE_SCHEMA names 'IFC9', a schema IfcOpenShell does not hold (line 5)"},
        // Tokens as the standard defines them.
        {"LoneSign", [](M ifc) { return WithInstances(ifc, "#40=IFCDIRECTION(-);"); },
         "a sign in it is not followed by a digit, in the attribute DirectionRatios of the instance #40 "
         "(IfcDirection) (line 22)"},
        {"Surrogate", [](M ifc) { return Replaced(ifc, "'Door bare'", "'Door \\X2\\D800\\X0\\ bare'"); },
         "a text in it holds an \\X2\\ escape with a UTF-16 surrogate, which is no character, in the "
         "attribute Name of the instance #13 (IfcDoor) (line 21)"},
        {"InstanceWithoutNumber", [](M ifc) { return Replaced(ifc, "#14=IFCBEAM(", "#=IFCBEAM("); },
         "a \"#\" in it is not followed by an instance number (line 22)"},
        // The grammar.
        {"StatementWithoutListBeforeTheEnd",
         [](M ifc) { return Replaced(ifc, "ENDSEC;\nEND-ISO", "#900=IFCCARTESIANPOINTLIST,('b');\nENDSEC;\nEND-ISO"); },
         "an instance in it is of IFCCARTESIANPOINTLIST, an abstract entity of the schema IFC4, of which no instance "
         "can be (line 34)"},
        {"StatementWithoutListAfterData", [](M ifc) { return Replaced(ifc, "DATA;\n", "DATA;\n#900=IFCCARTESIANPOINTLIST,('b');\n"); },
         "an instance in it is of IFCCARTESIANPOINTLIST, an abstract entity of the schema IFC4, of which no instance "
         "can be (line 8)"},
        {"CommaMissing", [](M ifc) { return Replaced(ifc, "(#10,#11,#12,#13,#14)", "(#10,#11 #12,#13,#14)"); },
         "two values in a list in it are not separated by a comma (line 23)"},
        {"WordAloneInAList", [](M ifc) { return Replaced(ifc, "#14=IFCBEAM(", "#14=IFCBEAM(C,"); },
         "a word in it stands where a value belongs (line 22)"},
        // 100,000 levels (200 KB) overflow the parser's stack.
        {"NestedDeep", [](M ifc) { return WithInstances(ifc, "#40=IFCCARTESIANPOINTLIST3D(" + Nested(100000, "0.") + ",$);"); },
         "it is nested deeper than 64 levels of parentheses (line 22)"},
        {"NestedOneLevelTooDeep", [](M ifc) { return WithInstances(ifc, "#40=IFCCARTESIANPOINTLIST3D(" + Nested(64, "0.") + ",$);"); },
         "it is nested deeper than 64 levels of parentheses (line 22)"},
        {"CutInHalf", [](M ifc) { return ifc.substr(0, ifc.size() / 2); },
         "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        {"CutInsideAText", [](M ifc) { return ifc.substr(0, ifc.find("'Wall bare'") + 5); },
         "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        {"WithoutItsEnd", [](M ifc) { return Replaced(ifc, "END-ISO-10303-21;", ""); },
         "it ends without END-ISO-10303-21;, so it was cut short"},
        // An ENDSEC inside a text or a comment closes nothing.
        {"EndOnlyInTexts",
         [](M ifc) {
             // The inner call runs first on the untouched model: it turns the real ENDSEC and
             // END-ISO-10303-21 pair into a comment. The outer call then writes both keywords into
             // the bare wall's Name text, which is still present. The only copies of the keywords
             // left sit in a comment and a text, so the reader must report the DATA section as
             // unclosed.
             return Replaced(Replaced(ifc, "ENDSEC;\nEND-ISO-10303-21;", "/* ENDSEC; */"), "'Wall bare'", "'ENDSEC;END-ISO-10303-21;'");
         },
         "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        // The schema.
        {"TypedValueNamedAfterASelect", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCVALUE('2 HR')"); },
         "a typed value in it names the select type IFCVALUE, not a defined type (line 26)"},
        {"WallWithAnAttributeTooFew", [](M ifc) { return Replaced(ifc, "'Wall bare',$,$,$,$,$,", "'Wall bare',$,$,$,$,"); },
         "the instance #12 in it has 8 attributes, but IFCWALL has 9 (line 20)"},
        {"UnknownEntity", [](M ifc) { return WithInstances(ifc, "#40=IFCNOSUCHCLASS('x');"); },
         "an instance in it is of IFCNOSUCHCLASS, which the schema IFC4 does not declare (line 22)"},
        {"NestedDeeperThanItsAttribute", [](M ifc) { return WithInstances(ifc, "#40=IFCCARTESIANPOINTLIST3D(" + Nested(63, "0.") + ");"); },
         "the attribute CoordList of the instance #40 (IfcCartesianPointList3D) in it holds a list where "
         "a number belongs (line 22)"},
        {"NumberGivenTwice", [](M ifc) { return WithInstances(ifc, "#13=IFCDIRECTION((1.,0.));"); },
         "the instance number #13 is given to two instances in it (line 22)"},
        // References to instances the file lacks, named in the order of the file.
        {"DanglingReference", [](M ifc) { return Replaced(ifc, "(#10,#11,#12,#13,#14),#4", "(#10,#11,#12,#13,#14),#98"); },
         "the attribute RelatingStructure of the instance #15 (IfcRelContainedInSpatialStructure) in it "
         "refers to #98, which is not in the file (line 23)"},
        {"DanglingReferences",
         [](M ifc) { return Replaced(Replaced(ifc, "(#10,#11,#12,#13,#14)", "(#10,#11,#97,#13,#14)"), "(#20,#21)", "(#20,#96)"); },
         "the attribute RelatedElements of the instance #15 (IfcRelContainedInSpatialStructure) in it "
         "refers to #97, which is not in the file (line 23)"},
        {"LabelHoldingAStar", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCLABEL(*)"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds a derived "
         "value (*) where a text belongs (line 26)"},
        {"LabelHoldingALabel", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCLABEL(IFCLABEL(''))"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds the typed "
         "value IFCLABEL where a text belongs (line 26)"},
        {"LabelHoldingAList", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCLABEL(('',''))"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds a list "
         "where a text belongs (line 26)"},
        {"LabelHoldingAnEnumeration", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCLABEL(.T.)"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds the "
         "enumeration value .T. where a text belongs (line 26)"},
        {"IdentifierHoldingAnInteger", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCIDENTIFIER(5)"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds an integer "
         "where a text belongs (line 26)"},
        {"BooleanHoldingAText", [](M ifc) { return Replaced(ifc, "IFCBOOLEAN(.T.)", "IFCBOOLEAN('no')"); },
         "the attribute NominalValue of the instance #20 (IfcPropertySingleValue) in it holds a text "
         "where a boolean (.T. or .F.) belongs (line 25)"},
        {"BooleanHoldingAnInteger", [](M ifc) { return Replaced(ifc, "IFCBOOLEAN(.T.)", "IFCBOOLEAN(1)"); },
         "the attribute NominalValue of the instance #20 (IfcPropertySingleValue) in it holds an integer "
         "where a boolean (.T. or .F.) belongs (line 25)"},
        {"BooleanHoldingABinary", [](M ifc) { return Replaced(ifc, "IFCBOOLEAN(.T.)", "IFCBOOLEAN(\"0\")"); },
         "the attribute NominalValue of the instance #20 (IfcPropertySingleValue) in it holds a binary "
         "where a boolean (.T. or .F.) belongs (line 25)"},
        {"BooleanHoldingUnknown", [](M ifc) { return Replaced(ifc, "IFCBOOLEAN(.T.)", "IFCBOOLEAN(.U.)"); },
         "the attribute NominalValue of the instance #20 (IfcPropertySingleValue) in it holds the "
         "enumeration value .U. where a boolean (.T. or .F.) belongs (line 25)"},
        {"ComplexNumberWithAnEmptyList", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCCOMPLEXNUMBER(())"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds a typed "
         "value whose list is empty (line 26)"},
        {"PredefinedTypeAsAText", [](M ifc) { return Replaced(ifc, ".BEAM.);", "'NOSUCHTYPE');"); },
         "the attribute PredefinedType of the instance #14 (IfcBeam) in it holds a text where a literal "
         "of IfcBeamTypeEnum belongs (line 22)"},
        {"PredefinedTypeAsAnEmptyText", [](M ifc) { return Replaced(ifc, ".BEAM.);", "'');"); },
         "the attribute PredefinedType of the instance #14 (IfcBeam) in it holds a text where a literal "
         "of IfcBeamTypeEnum belongs (line 22)"},
        {"LiteralTheEnumerationLacks", [](M ifc) { return Replaced(ifc, ".BEAM.);", ".GIRDER_X.);"); },
         "the attribute PredefinedType of the instance #14 (IfcBeam) in it holds .GIRDER_X., which is no "
         "literal of IfcBeamTypeEnum (line 22)"},
        {"LabelHoldingAReference", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCLABEL(#20)"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds a "
         "reference where a text belongs (line 26)"},
        {"NominalValueAsAText", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "'2 HR'"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds a text "
         "where a reference or a typed value of the select IfcValue belongs (line 26)"},
        {"NominalValueAsAnEmptyList", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "()"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds a list "
         "where a reference or a typed value of the select IfcValue belongs (line 26)"},
        {"NominalValueAsAListOfUnset", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "($)"); },
         "the attribute NominalValue of the instance #21 (IfcPropertySingleValue) in it holds a list "
         "where a reference or a typed value of the select IfcValue belongs (line 26)"},
        {"UnsetInsideAList", [](M ifc) { return Replaced(ifc, "(#10,#11,#12,#13,#14)", "(#10,$,#12,#13,#14)"); },
         "the attribute RelatedElements of the instance #15 (IfcRelContainedInSpatialStructure) in it "
         "holds an unset value ($) where a reference to an instance of IfcProduct belongs (line 23)"},
        {"ReferenceWhereAListBelongs", [](M ifc) { return Replaced(ifc, "(#10,#11,#12,#13,#14)", "#10"); },
         "the attribute RelatedElements of the instance #15 (IfcRelContainedInSpatialStructure) in it "
         "holds a reference where a list belongs (line 23)"},
        {"ReferenceToAnotherEntity", [](M ifc) { return Replaced(ifc, "(#10,#11,#12,#13,#14),#4", "(#10,#11,#12,#13,#14),#20"); },
         "the attribute RelatingStructure of the instance #15 (IfcRelContainedInSpatialStructure) in it "
         "refers to #20, an instance of IfcPropertySingleValue, where a reference to an instance of IfcSpatialElement belongs (line 23)"},
        {"GlobalIdUnset", [](M ifc) { return Replaced(ifc, "'1Oq3bH7Nz0XvK6m9cTeW03'", "$"); },
         "the attribute GlobalId of the instance #12 (IfcWall) in it is unset ($), but the attribute is "
         "mandatory (line 20)"},
        {"GlobalIdGivenTwice", [](M ifc) { return Replaced(ifc, "'1Oq3bH7Nz0XvK6m9cTeW03'", "'1Oq3bH7Nz0XvK6m9cTeW01'"); },
         "the GlobalId '1Oq3bH7Nz0XvK6m9cTeW01' is given to two instances in it, #10 (IfcWall) and #12 "
         "(IfcWall) (line 20)"},
        {"InstanceNumberedZero", [](M ifc) { return WithInstances(ifc, "#0=IFCDIRECTION((1.,0.));"); },
         "an instance in it is numbered #0, which IfcOpenShell passes over (line 22)"},
        {"ReferenceToZero", [](M ifc) { return Replaced(ifc, "(#20,#21)", "(#20,#0)"); },
         "the attribute HasProperties of the instance #22 (IfcPropertySet) in it refers to #0, which "
         "IfcOpenShell passes over (line 27)"},
        // Values the parser reads otherwise than the file says.
        // Valid IFC4 that IfcOpenShell 0.8.1 reads as unset: the wall's set would go unread.
        {"SetOfPropertySetDefinitions", [](M ifc) { return Replaced(ifc, "(#10),#22);", "(#10),IFCPROPERTYSETDEFINITIONSET((#22)));"); },
         "the attribute RelatingPropertyDefinition of the instance #23 (IfcRelDefinesByProperties) in it holds a "
         "reference inside a typed value, which IfcOpenShell reads as unset (line 28)"},
        {"RealReadAsZero", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCREAL(1.E-400)"); },
         "a real in it is beyond what IfcOpenShell keeps: it would read it as 0 or infinity, in the "
         "attribute NominalValue of the instance #21 (IfcPropertySingleValue) (line 26)"},
        {"RealReadAsInfinity", [](M ifc) { return Replaced(ifc, "IFCLABEL('2 HR')", "IFCREAL(1.E400)"); },
         "a real in it is beyond what IfcOpenShell keeps: it would read it as 0 or infinity, in the "
         "attribute NominalValue of the instance #21 (IfcPropertySingleValue) (line 26)"},
        {"CodePageF", [](M ifc) { return Replaced(ifc, "'Door bare'", "'Door \\PF\\bare'"); },
         "a text in it holds the code page escape \\PF\\, which IfcOpenShell passes over, in the "
         "attribute Name of the instance #13 (IfcDoor) (line 21)"},
        {"NulInAnEightBitEscape", [](M ifc) { return Replaced(ifc, "'Door bare'", "'Door\\X\\00bare'"); },
         "a text in it holds an escape of the NUL character, in the attribute Name of the instance #13 "
         "(IfcDoor) (line 21)"},
        {"NulInASixteenBitEscape", [](M ifc) { return Replaced(ifc, "'Door bare'", "'Door\\X2\\0000\\X0\\bare'"); },
         "a text in it holds an escape of the NUL character, in the attribute Name of the instance #13 "
         "(IfcDoor) (line 21)"},
    };
}

}  // namespace CliTests

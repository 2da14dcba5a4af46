#pragma once
// Damaged and unusual models, made from the offices model, with the reason both the add-on's run and the
// host's loader give for refusing them: they read the file with the one reader of the exchange structure.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CliTests {

inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("the offices model holds no " + from);
    return text.replace(at, from.size(), to);
}

// The offices model with instances inserted before the beam (on line 22).
inline std::string WithInstances(const std::string& ifc, const std::string& instances)
{
    return Replaced(ifc, "#14=IFCBEAM(", instances + "\n#14=IFCBEAM(");
}

inline std::string Nested(std::size_t levels, const std::string& inner)
{
    return std::string(levels, '(') + inner + std::string(levels, ')');
}

struct DamagedModelCase {
    const char* label;
    std::function<std::string(const std::string&)> make;  // the file's text from the offices model's
    std::string reason;
};

inline std::vector<DamagedModelCase> DamagedModelCases()
{
    using M = const std::string&;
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
         "a sign in it is not followed by a digit (line 22)"},
        {"Surrogate", [](M ifc) { return Replaced(ifc, "'Door bare'", "'Door \\X2\\D800\\X0\\ bare'"); },
         "a text in it holds an \\X2\\ escape with a UTF-16 surrogate, which is no character (line 21)"},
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
         "the attribute 1 of the instance #40 in it is nested 63 levels deep, but its type allows 2 (line 22)"},
        {"NumberGivenTwice", [](M ifc) { return WithInstances(ifc, "#13=IFCDIRECTION((1.,0.));"); },
         "the instance number #13 is given to two instances in it (line 22)"},
        // What IfcOpenShell itself reports it could not read: a reference to an instance the file lacks,
        // a literal its enumeration does not hold.
        {"DanglingReference", [](M ifc) { return Replaced(ifc, "(#10,#11,#12,#13,#14),#4", "(#10,#11,#12,#13,#14),#98"); },
         "IfcOpenShell could not read 1 instance of it in full: #15 refers to #98, which is not in the file"},
        {"DanglingReferences",
         [](M ifc) { return Replaced(Replaced(ifc, "(#10,#11,#12,#13,#14)", "(#10,#11,#97,#13,#14)"), "(#20,#21)", "(#20,#96)"); },
         "IfcOpenShell could not read 2 instances of it in full: #15 refers to #97, which is not in the file; #22 refers "
         "to #96, which is not in the file"},
    };
}

}  // namespace CliTests

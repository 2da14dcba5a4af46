// A model the simulated host cannot read ends the command with status 1 and one line saying why, never
// with a crash or the usage text; the usage text is only for a wrong command line.
#include "cli/CliFixtures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("the offices model holds no " + from);
    return text.replace(at, from.size(), to);
}

struct ModelCase {
    const char* label;
    std::function<std::string(const std::string&)> make;  // the file's text from the offices model's
    std::string reason;
};

class UnreadableModel : public ::testing::TestWithParam<ModelCase> {
protected:
    std::filesystem::path WriteModel() const
    {
        const auto path = folder / "model.ifc";
        GridmarkTest::WriteTextFile(path, GetParam().make(GridmarkTest::ReadTextFile(OfficesModel)));
        return path;
    }
    GridmarkTest::TempFolder folder;
};

TEST_P(UnreadableModel, EveryCommandSaysWhyInOneLine)
{
    const std::string model = WriteModel().string();
    const std::string data = (folder / "data").string();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"validate", model, "--data-dir", data},
                                                 std::vector<std::string>{"results", model, "--data-dir", data},
                                                 std::vector<std::string>{"shell", model, "--data-dir", data}}) {
        SCOPED_TRACE(args[0]);
        const CommandResult result = RunCli(args, "rows\n");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(Lines(result.output), (Texts{"gridmark: cannot read the model " + model + ": " + GetParam().reason}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, UnreadableModel,
    ::testing::Values(
        ModelCase{"NotIfc", [](const std::string&) { return std::string("Wall;Door;Beam\n1;2;3\n"); },
                  "it is not an IFC file (no IFC header)"},
        ModelCase{"Empty", [](const std::string&) { return std::string(); }, "it is not an IFC file (no IFC header)"},
        ModelCase{"UnknownSchema", [](const std::string& ifc) { return Replaced(ifc, "('IFC4')", "('IFC9')"); },
                  "its IFC schema is not one IfcOpenShell knows"},
        ModelCase{"LoneHighSurrogate", [](const std::string& ifc) { return Replaced(ifc, "'Door bare'", "'Door \\X2\\D800\\X0\\ bare'"); },
                  "a text in it is not valid Unicode (an \\X2\\ escape holds a lone UTF-16 surrogate)"},
        ModelCase{"LoneLowSurrogate", [](const std::string& ifc) { return Replaced(ifc, "'Beam bare'", "'\\X2\\0042DC00\\X0\\'"); },
                  "a text in it is not valid Unicode (an \\X2\\ escape holds a lone UTF-16 surrogate)"},
        ModelCase{"DanglingReference",
                  [](const std::string& ifc) { return Replaced(ifc, "(#10,#11,#12,#13,#14),#4", "(#10,#11,#12,#13,#14),#98"); },
                  "#15 refers to #98, which is not in the file"},
        // 100,000 levels (200 KB) overflow the parser's stack; the model is refused before it sees them.
        ModelCase{"NestedDeep",
                  [](const std::string& ifc) {
                      return Replaced(ifc, "#14=IFCBEAM(",
                                      "#40=IFCCARTESIANPOINTLIST3D(" + std::string(100000, '(') + "0." +
                                          std::string(100000, ')') + ");\n#14=IFCBEAM(");
                  },
                  "it is nested deeper than 64 levels of parentheses (line 22)"},
        ModelCase{"InstanceWithoutNumber", [](const std::string& ifc) { return Replaced(ifc, "#14=IFCBEAM(", "#=IFCBEAM("); },
                  "a \"#\" in it is not followed by an instance number (line 22)"},
        ModelCase{"WordAloneInAList", [](const std::string& ifc) { return Replaced(ifc, "#14=IFCBEAM(", "#14=IFCBEAM(C,"); },
                  "a word in it stands where a value belongs (line 22)"},
        ModelCase{"CutInHalf", [](const std::string& ifc) { return ifc.substr(0, ifc.size() / 2); },
                  "it ends inside its DATA section (no ENDSEC;), so it was cut short"},
        ModelCase{"WithoutItsEnd", [](const std::string& ifc) { return Replaced(ifc, "END-ISO-10303-21;", ""); },
                  "it ends without END-ISO-10303-21;, so it was cut short"},
        ModelCase{"DanglingReferences",
                  [](const std::string& ifc) {
                      return Replaced(Replaced(ifc, "(#10,#11,#12,#13,#14)", "(#10,#11,#97,#13,#14)"), "(#20,#21)", "(#20,#96)");
                  },
                  "#15 refers to #97, which is not in the file (2 such references in all)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(UnreadableDescription, SaysWhyInOneLineWithoutTheUsage)
{
    GridmarkTest::TempFolder folder;
    const auto description = folder / "broken.json";
    GridmarkTest::WriteTextFile(description, "{\"viewMap\": [");
    const CommandResult result = RunCli({"validate", OfficesModel, "--model-desc", description.string(), "--data-dir",
                                         (folder / "data").string()});
    EXPECT_EQ(result.exitCode, 1);
    const Texts lines = Lines(result.output);
    ASSERT_EQ(lines.size(), 1u) << result.output;
    EXPECT_EQ(lines[0].rfind("gridmark: the model description " + description.string() + " is not valid JSON: ", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace CliTests

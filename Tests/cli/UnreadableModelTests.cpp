// A model the simulated host cannot read ends the command with status 1 and one line saying why, never
// with a crash or the usage text; the usage text is only for a wrong command line.
#include "cli/CliFixtures.hpp"
#include "cli/DamagedModelCases.hpp"

#include <gtest/gtest.h>


namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

class UnreadableModel : public ::testing::TestWithParam<DamagedModelCase> {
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

INSTANTIATE_TEST_SUITE_P(Models, UnreadableModel, ::testing::ValuesIn(DamagedModelCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// The loader reads an element's container; unset there, the model is refused naming the relation. The
// add-on's check does not read it.
TEST(UnreadableContainment, AnUnsetContainerIsRefusedByTheLoader)
{
    GridmarkTest::TempFolder folder;
    const auto path = folder / "model.ifc";
    GridmarkTest::WriteTextFile(path, Replaced(GridmarkTest::ReadTextFile(OfficesModel), "(#10,#11,#12,#13,#14),#4", "(#10,#11,#12,#13,#14),$"));
    const CommandResult result = RunCli({"validate", path.string(), "--data-dir", (folder / "data").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Lines(result.output), (Texts{"gridmark: cannot read the model " + path.string() +
                                           ": the attribute RelatingStructure of the instance #15 "
                                           "(IfcRelContainedInSpatialStructure) in it is unset ($), but the attribute is "
                                           "mandatory (line 23)"}));
}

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

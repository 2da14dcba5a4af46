// The work folder and the result path: which translator the resolver takes, how the model folder name
// climbs the containment table, and what a failing host leaves.
#include "ModelHostSession.hpp"

#include "validation/ResultFilePath.hpp"
#include "validation/WorkFolder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace {

using GridmarkTest::ModelHostSession;

// Four distinct GUID texts used as element and container ids; the folder name in the expected
// paths is one of these texts as written here.
const std::string A = "AAAAAAAA-0000-0000-0000-000000000001";
const std::string B = "BBBBBBBB-0000-0000-0000-000000000002";
const std::string C = "CCCCCCCC-0000-0000-0000-000000000003";
const std::string D = "DDDDDDDD-0000-0000-0000-000000000004";

// Converts GUID text into the byte form the host model stores.
HostSim::GuidBytes Bytes(const std::string& guidText) { return BV::Guid(std::string_view(guidText)).ToBytes(); }

// A model given by its element list and its containment table, without an IFC file.
HostSim::HostModel Model(const std::vector<std::string>& elements, const std::vector<std::pair<std::string, std::string>>& containment,
                         const std::vector<std::string>& translators = {"IFC+SG Translator (IFC4)", "General Translator"})
{
    // Each translator is given only a name, with an empty export file, since these tests never
    // export.
    HostSim::HostModel model;
    for (const std::string& element : elements) model.elements.push_back(Bytes(element));
    for (const auto& [element, container] : containment) model.containment.emplace_back(Bytes(element), Bytes(container));
    for (const std::string& name : translators) model.translators.push_back({name, ""});
    return model;
}

// Runs the resolver and reads back the global it fills in.
std::string ResolvedPath()
{
    Gridmark::ResolveResultFilePath();
    return Gridmark::ResultFilePath.ToCStr();
}

std::string ResultPathIn(const ModelHostSession& session, const std::string& modelFolder)
{
    // An empty modelFolder yields the result file directly under "Gridmark Validator", the path
    // expected when no model name is found.
    std::filesystem::path folder = session.data.Path() / "Gridmark Validator";
    if (!modelFolder.empty()) folder /= modelFolder;
    return (folder / "GridmarkValidatorResult.csv").string();
}

}  // namespace

struct TranslatorChoiceCase {
    const char* what;
    std::vector<std::string> translators;
    std::string chosen;  // empty: none
};

void PrintTo(const TranslatorChoiceCase& c, std::ostream* os) { *os << c.what; }

class TranslatorChoice : public ::testing::TestWithParam<TranslatorChoiceCase> {};

TEST_P(TranslatorChoice, DecidesWhoseRelationsNameTheFolder)
{
    // A single element A contained in B, so any resolved model folder is named B.
    ModelHostSession session(Model({A}, {{A, B}}, GetParam().translators));
    const std::string path = ResolvedPath();

    // Exactly one translator's relations are requested per resolution, also when no translator
    // exists.
    ASSERT_EQ(session.host.RelationRequests().size(), 1u);
    EXPECT_EQ(session.host.RelationRequests()[0], GetParam().chosen);
    // Without a translator the host answers no relations, and the folder has no model name.
    EXPECT_EQ(path, ResultPathIn(session, GetParam().chosen.empty() ? "" : B));
}

INSTANTIATE_TEST_SUITE_P(
    ResolveResultFilePath, TranslatorChoice,
    ::testing::Values(TranslatorChoiceCase{"the last of two IFC+SG translators", {"IFC+SG A", "General", "IFC+SG B", "Other"}, "IFC+SG B"},
                      TranslatorChoiceCase{"the mark anywhere in the name", {"General", "Singapore IFC+SG (IFC4)"}, "Singapore IFC+SG (IFC4)"},
                      TranslatorChoiceCase{"none marked: the first", {"General", "Other"}, "General"},
                      TranslatorChoiceCase{"the mark compared by case", {"General", "ifc+sg export"}, "General"},
                      TranslatorChoiceCase{"no translator at all", {}, ""}),
    [](const auto& info) {
        // Case names hold spaces and plus signs; each non-alphanumeric character becomes '_', so
        // "the mark anywhere in the name" becomes "the_mark_anywhere_in_the_name".
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

struct ClimbCase {
    const char* what;
    std::vector<std::string> elements;
    // Pairs of element and its container, the table the climb follows.
    std::vector<std::pair<std::string, std::string>> containment;
    std::string folder;
};

void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.what; }

class ModelFolderClimb : public ::testing::TestWithParam<ClimbCase> {};

TEST_P(ModelFolderClimb, NamesTheFolderAfterTheTopOfTheFirstElementsChain)
{
    ModelHostSession session(Model(GetParam().elements, GetParam().containment));
    const std::string path = ResolvedPath();
    EXPECT_EQ(path, ResultPathIn(session, GetParam().folder));
    // The folders exist for the export and the result file to be written into.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path()));
}

INSTANTIATE_TEST_SUITE_P(
    LocateWorkFolder, ModelFolderClimb,
    ::testing::Values(ClimbCase{"first_element_not_in_the_table", {A, B}, {{B, C}}, A},
                      ClimbCase{"a_chain_up_to_a_top_without_entry", {A, D}, {{D, A}, {A, B}, {B, C}}, C},
                      ClimbCase{"only_the_first_element_counts", {B, A}, {{A, C}}, B},
                      ClimbCase{"a_cycle_ends_at_the_first_element", {A}, {{A, B}, {B, C}, {C, A}}, A},
                      ClimbCase{"an_element_containing_itself", {A}, {{A, A}}, A},
                      ClimbCase{"no_element", {}, {{A, B}}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(LocateWorkFolder, AFailingElementListWritesItsReportLineOnceWithoutAlert)
{
    ModelHostSession session(Model({A}, {{A, B}}));
    // The element list fails with -5 after relations were answered.
    session.host.FailOperation(HostSim::HostOperation::GetElementList, -5);

    EXPECT_EQ(ResolvedPath(), ResultPathIn(session, ""));
    ASSERT_EQ(session.host.SessionReport().size(), 1u);
    EXPECT_EQ(session.host.SessionReport()[0].text, "Export Property Values: GetElemList failed with Error Code: -5");
    // The report line is written once, without an alert, and the path falls back to no model
    // folder.
    EXPECT_FALSE(session.host.SessionReport()[0].withAlert);
    EXPECT_TRUE(ModelHostSession::AlertTexts().empty());
}

TEST(LocateWorkFolder, FailingRelationsLeaveTheModelFolderUnnamedWithoutAskingForElements)
{
    ModelHostSession session(Model({A}, {{A, B}}));
    session.host.FailOperation(HostSim::HostOperation::GetTranslatorRelations, 12);

    EXPECT_EQ(ResolvedPath(), ResultPathIn(session, ""));
    // A failing relations call ends resolution before the element list is asked for and writes no
    // report line.
    EXPECT_EQ(session.host.CallCount(HostSim::HostOperation::GetElementList), 0u);
    EXPECT_TRUE(session.host.SessionReport().empty());
}

TEST(ResolveResultFilePath, KeepsASetPathWithoutAnyHostCall)
{
    ModelHostSession session(Model({A}, {{A, B}}));
    // A path already set is kept as is: the resolver makes no host call at all.
    Gridmark::ResultFilePath = "/somewhere/else.csv";
    Gridmark::ResolveResultFilePath();
    EXPECT_EQ(Gridmark::ResultFilePath.ToCStr(), "/somewhere/else.csv");
    EXPECT_TRUE(session.host.Calls().empty());
}

TEST(LocateWorkFolder, WithoutTheSpecialFolderCreatesNothingWhereTheProcessRuns)
{
    ModelHostSession session(Model({A}, {{A, B}}));
    session.host.FailOperation(HostSim::HostOperation::GetSpecialFolder, 3);
    GridmarkTest::TempFolder runFolder;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The process runs inside an empty temporary folder, so anything the resolver created relative
    // to it would show up there.
    std::filesystem::current_path(runFolder.Path());

    const std::string path = ResolvedPath();
    // The check is taken and the previous folder restored before any expectation, so a failure
    // cannot leave the process in the temporary folder.
    const bool anythingCreated = !std::filesystem::is_empty(runFolder.Path());
    std::filesystem::current_path(previous);

    // Without the special folder the path is relative, yet the model folder is still named B from
    // the relations and element list.
    EXPECT_EQ(path, "Gridmark Validator/" + B + "/GridmarkValidatorResult.csv");
    EXPECT_FALSE(anythingCreated);
}

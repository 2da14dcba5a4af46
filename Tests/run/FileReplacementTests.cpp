// Replacing a file through a pending file: the old version stays whole until the new one is complete.
#include "validation/FileReplacement.hpp"

#include "support/TempFolder.hpp"

#include <ifcparse/IfcException.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Gridmark::ReplaceOutcome;
using GridmarkTest::ReadTextFile;
using GridmarkTest::TempFolder;
using GridmarkTest::WriteTextFile;

struct ReplaceCase {
    const char* what;
    std::function<bool(std::ostream&)> write;
    ReplaceOutcome outcome;
    std::string target;  // after
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.what; }

class ReplaceFile : public ::testing::TestWithParam<ReplaceCase> {};

}  // namespace

TEST_P(ReplaceFile, ChangesTheTargetOnlyWhenTheNewVersionIsComplete)
{
    TempFolder folder;
    WriteTextFile(folder / "result.csv", "old\n");
    EXPECT_EQ(Gridmark::ReplaceFileThrough((folder / "result.csv").string(), (folder / "result.csv.tmp").string(), GetParam().write),
              GetParam().outcome);
    EXPECT_EQ(ReadTextFile(folder / "result.csv"), GetParam().target);
    EXPECT_FALSE(std::filesystem::exists(folder / "result.csv.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    ReplaceFileThrough, ReplaceFile,
    ::testing::Values(ReplaceCase{"complete", [](std::ostream& out) { out << "new\n"; return true; }, ReplaceOutcome::Replaced, "new\n"},
                      ReplaceCase{"writer_gives_up",
                                  [](std::ostream& out) {
                                      out << "half";
                                      return false;
                                  },
                                  ReplaceOutcome::WriteFailed, "old\n"},
                      ReplaceCase{"writer_raises_an_ifc_exception",
                                  [](std::ostream& out) -> bool {
                                      out << "first row\n";
                                      throw IfcParse::IfcException("malformed instance");
                                  },
                                  ReplaceOutcome::Interrupted, "old\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ReplaceFileThrough, ATargetThatCannotBeReplacedStaysAndThePendingFileGoes)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "result.csv" / "inside");
    EXPECT_EQ(Gridmark::ReplaceFileThrough((folder / "result.csv").string(), (folder / "result.csv.tmp").string(),
                                           [](std::ostream& out) { out << "new\n"; return true; }),
              ReplaceOutcome::NotRenamed);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "result.csv" / "inside"));
    EXPECT_FALSE(std::filesystem::exists(folder / "result.csv.tmp"));
}

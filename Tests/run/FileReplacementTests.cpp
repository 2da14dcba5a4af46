// Replacing a file through a pending file: the old version stays whole until the new one is complete.
#include "validation/FileReplacement.hpp"

#include "support/TempFolder.hpp"

#include <ifcparse/IfcException.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

namespace {

using Gridmark::ReplaceOutcome;
using GridmarkTest::ReadTextFile;
using GridmarkTest::TempFolder;
using GridmarkTest::WriteTextFile;

// One row of the parameterized test: `what` names the case in test output, `write` fills the
// pending file and returns whether the new version is complete, `outcome` is what
// ReplaceFileThrough must return, and `target` is the text the target must hold afterwards.
struct ReplaceCase {
    const char* what;
    std::function<bool(std::ostream&)> write;
    ReplaceOutcome outcome;
    std::string target;  // after
};

// gtest calls PrintTo when it reports a failing parameter, so a failure shows the case's name and
// not the raw bytes of a struct that holds a std::function.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.what; }

class ReplaceFile : public ::testing::TestWithParam<ReplaceCase> {};

}  // namespace

// Each case starts from a target holding "old\n"; however the writer ends, the pending file
// "result.csv.tmp" must be gone once ReplaceFileThrough returns.
TEST_P(ReplaceFile, ChangesTheTargetOnlyWhenTheNewVersionIsComplete)
{
    TempFolder folder;
    WriteTextFile(folder / "result.csv", "old\n");
    EXPECT_EQ(Gridmark::ReplaceFileThrough((folder / "result.csv").string(), (folder / "result.csv.tmp").string(), GetParam().write),
              GetParam().outcome);
    EXPECT_EQ(ReadTextFile(folder / "result.csv"), GetParam().target);
    EXPECT_FALSE(std::filesystem::exists(folder / "result.csv.tmp"));
}

// The last lambda turns each case's `what` into the test's name, so the names must stay unique and
// made only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    ReplaceFileThrough, ReplaceFile,
    ::testing::Values(ReplaceCase{"complete", [](std::ostream& out) { out << "new\n"; return true; }, ReplaceOutcome::Replaced, "new\n"},
                      ReplaceCase{"writer_gives_up",
                                  [](std::ostream& out) {
                                      // Text is written before giving up, so the pending file is
                                      // partly filled; it must be dropped and never renamed over
                                      // the target, which keeps "old\n".
                                      out << "half";
                                      return false;
                                  },
                                  ReplaceOutcome::WriteFailed, "old\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// What the writer raises goes on to the caller, which names its cause; the pending file is gone and the
// target is as it was.
TEST(ReplaceFileThrough, AnExceptionFromTheWriterGoesOnWithTheTargetWhole)
{
    TempFolder folder;
    WriteTextFile(folder / "result.csv", "old\n");
    // The return value is dropped because this test only checks what is thrown and what is left on
    // disk.
    const auto replace = [&](const std::function<bool(std::ostream&)>& write) {
        Gridmark::ReplaceFileThrough((folder / "result.csv").string(), (folder / "result.csv.tmp").string(), write);
    };
    const auto expectTargetWhole = [&] {
        EXPECT_EQ(ReadTextFile(folder / "result.csv"), "old\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "result.csv.tmp"));
    };
    // An IFC parse error raised after one row has been written.
    EXPECT_THROW(replace([](std::ostream& out) -> bool {
                     out << "first row\n";
                     throw IfcParse::IfcException("malformed instance");
                 }),
                 IfcParse::IfcException);
    expectTargetWhole();
    EXPECT_THROW(replace([](std::ostream& out) -> bool {
                     // More than the pending file's buffer holds, so that part of it is on disk already.
                     out << std::string(200000, 'x');
                     // A std::bad_alloc raised after the written data has spilled past the buffer;
                     // both exceptions must reach the caller with their own type.
                     throw std::bad_alloc();
                 }),
                 std::bad_alloc);
    expectTargetWhole();
}
TEST(ReplaceFileThrough, ATargetThatCannotBeReplacedStaysAndThePendingFileGoes)
{
    TempFolder folder;
    // A folder with content sits at the target's path, so renaming the completed pending file over
    // it fails even though the writer succeeded.
    std::filesystem::create_directories(folder / "result.csv" / "inside");
    EXPECT_EQ(Gridmark::ReplaceFileThrough((folder / "result.csv").string(), (folder / "result.csv.tmp").string(),
                                           [](std::ostream& out) { out << "new\n"; return true; }),
              ReplaceOutcome::NotRenamed);
    // The folder and its content survive, and the pending file is still removed.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "result.csv" / "inside"));
    EXPECT_FALSE(std::filesystem::exists(folder / "result.csv.tmp"));
}

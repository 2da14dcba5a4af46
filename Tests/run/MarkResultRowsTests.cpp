// Setting the deleted and issue flags of result rows: which rows change and how they are written back,
// and that the CSV keeps every row whenever the rewrite cannot complete.
#include "ModelHostSession.hpp"
#include "ReadOnlyFolder.hpp"

#include "validation/MarkResultRows.hpp"
#include "validation/ResultFilePath.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

namespace {

using GridmarkTest::ReadTextFile;
using GridmarkTest::TempFolder;
using GridmarkTest::WriteTextFile;

// Copies the keys in order into the array type MarkResultRows takes, so index i passed to
// IsMarked(i) is the key's index in the vector.
BV::Array<std::string> Keys(const std::vector<std::string>& keys)
{
    BV::Array<std::string> array;
    for (const std::string& key : keys) array.Push(key);
    return array;
}

// A result CSV in a folder of its own, named by ResultFilePath as the palette leaves it.
class ResultCsv : public ::testing::Test {
protected:
    // MarkResultRows finds the CSV through the global ResultFilePath, so each test points it at
    // its own folder; TearDown clears it so no later test sees a stale path.
    void SetUp() override { Gridmark::ResultFilePath = BV::UniString(csv.string()); }
    void TearDown() override { Gridmark::ResultFilePath.Clear(); }

    // Sorted names of every entry in the folder; tests compare this with the CSV's name alone to
    // show that no temporary file was left behind.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    // Declared after `folder` because it is built from it; members are initialised in declaration
    // order, so swapping the two would read an unbuilt folder.
    std::filesystem::path csv = folder / "GridmarkValidatorResult.csv";
};

// Four records of seven fields; the cases below show DeletedFlagColumn sets the sixth field and
// IssueFlagColumn the seventh. Row b already has its issue flag set and row c its deleted flag, so
// the cases can check that a set flag stays set and the other flag is kept.
const std::string Rows = "a,Wall a,IfcWall,Pset_A:p1,,0,0\n"
                         "b,Wall b,IfcWall,,Pset_A:p2,0,1\n"
                         "c,Wall c,IfcWall,Pset_A:p1,,1,0\n"
                         "d,Wall d,IfcDoor,Pset_B:p3,,0,0\n";

}  // namespace

// `before` and `after` are the whole CSV text around the call, `replaced` is the expected
// ResultMarking::replaced, and `marked` gives the expected mark of each key.
struct MarkCase {
    const char* what;
    std::string before;
    Gridmark::ResultFlagColumn column;
    std::vector<std::string> keys;
    std::string after;
    bool replaced = true;
    // In step with keys; empty: every key names a record that gets the flag.
    std::vector<bool> marked = {};
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

// Joins the fixture's folder and ResultFilePath with a MarkCase parameter.
class MarkRows : public ResultCsv, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkRows, SetsTheFlagOfTheListedRowsOnlyAndSaysWhichKeysItMarked)
{
    const MarkCase& c = GetParam();
    WriteTextFile(csv, c.before);
    const Gridmark::ResultMarking marking = Gridmark::MarkResultRows(c.column, Keys(c.keys));
    EXPECT_EQ(marking.replaced, c.replaced);
    std::vector<bool> marked;
    for (std::size_t i = 0; i < c.keys.size(); ++i) marked.push_back(marking.IsMarked(i));
    // With an empty `marked`, every key is expected to carry the value of `replaced`; for example,
    // three keys and replaced true expect {true, true, true}.
    EXPECT_EQ(marked, c.marked.empty() ? std::vector<bool>(c.keys.size(), c.replaced) : c.marked);
    EXPECT_EQ(ReadTextFile(csv), c.after);
    // The folder holds only the CSV, so the rewrite's temporary file is gone in every case.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GridmarkValidatorResult.csv"});
}

// The cases show the following. Only the chosen flag of each record whose first field equals a key
// byte for byte becomes 1. Repeated keys do no harm, and a key no record holds reports unmarked.
// Quoted fields may hold commas, doubled quotes and line breaks within one record. Marked rows are
// written with exactly seven fields, with short rows padded by empty fields. Unmarked rows, line
// ends and a last line without an end are copied unchanged. Any column other than the two flags
// changes nothing and reports replaced false.
INSTANTIATE_TEST_SUITE_P(
    MarkResultRows, MarkRows,
    ::testing::Values(
        MarkCase{"deleted_flag_of_keys_with_gaps", Rows, Gridmark::DeletedFlagColumn, {"d", "a"},
                 "a,Wall a,IfcWall,Pset_A:p1,,1,0\n"
                 "b,Wall b,IfcWall,,Pset_A:p2,0,1\n"
                 "c,Wall c,IfcWall,Pset_A:p1,,1,0\n"
                 "d,Wall d,IfcDoor,Pset_B:p3,,1,0\n"},
        MarkCase{"deleted_flag_keeps_the_issue_flag", Rows, Gridmark::DeletedFlagColumn, {"b"},
                 "a,Wall a,IfcWall,Pset_A:p1,,0,0\n"
                 "b,Wall b,IfcWall,,Pset_A:p2,1,1\n"
                 "c,Wall c,IfcWall,Pset_A:p1,,1,0\n"
                 "d,Wall d,IfcDoor,Pset_B:p3,,0,0\n"},
        MarkCase{"issue_flag_keeps_the_deleted_flag_and_a_set_flag_stays_set", Rows, Gridmark::IssueFlagColumn, {"c", "b", "c"},
                 "a,Wall a,IfcWall,Pset_A:p1,,0,0\n"
                 "b,Wall b,IfcWall,,Pset_A:p2,0,1\n"
                 "c,Wall c,IfcWall,Pset_A:p1,,1,1\n"
                 "d,Wall d,IfcDoor,Pset_B:p3,,0,0\n"},
        MarkCase{"no_key_copies_every_row", Rows, Gridmark::IssueFlagColumn, {}, Rows},
        MarkCase{"keys_match_byte_for_byte", Rows, Gridmark::DeletedFlagColumn, {"A", " a", "a "}, Rows, true,
                 {false, false, false}},
        MarkCase{"a_key_no_record_holds_is_not_marked", Rows, Gridmark::IssueFlagColumn, {"gone", "a", "gone"},
                 "a,Wall a,IfcWall,Pset_A:p1,,0,1\n"
                 "b,Wall b,IfcWall,,Pset_A:p2,0,1\n"
                 "c,Wall c,IfcWall,Pset_A:p1,,1,0\n"
                 "d,Wall d,IfcDoor,Pset_B:p3,,0,0\n",
                 true, {false, true, false}},
        // Two keys that are no UTF-8 and would both read as U+FFFD: each marks only its own record.
        MarkCase{"keys_that_are_no_utf8_match_their_own_bytes", "\xFF,x,IfcWall,P:p,,0,0\n\xFE,y,IfcWall,P:p,,0,0\n",
                 Gridmark::DeletedFlagColumn, {"\xFE"}, "\xFF,x,IfcWall,P:p,,0,0\n\xFE,y,IfcWall,P:p,,1,0\n"},
        MarkCase{"a_multi_line_name_is_one_record", "m,\"Wall\nn,x,IfcWall,P:p,,0,0\",IfcWall,P:p,,0,0\nn,y,IfcWall,P:p,,0,0\n",
                 Gridmark::DeletedFlagColumn, {"n"},
                 "m,\"Wall\nn,x,IfcWall,P:p,,0,0\",IfcWall,P:p,,0,0\nn,y,IfcWall,P:p,,1,0\n"},
        MarkCase{"a_marked_multi_line_name_keeps_its_line_breaks", "m,\"Wall\r\nA\rB\",IfcWall,P:p,,0,0\r\n",
                 Gridmark::IssueFlagColumn, {"m"}, "m,\"Wall\r\nA\rB\",IfcWall,P:p,,0,1\r\n"},
        MarkCase{"every_row_with_the_key", "a,x,IfcWall,P:p,,0,0\na,y,IfcWall,P:p,,0,0\n", Gridmark::DeletedFlagColumn, {"a"},
                 "a,x,IfcWall,P:p,,1,0\na,y,IfcWall,P:p,,1,0\n"},
        MarkCase{"quoted_names_stay_whole", "\"q\",\"Wall, east\",IfcWall,P:p,,0,0\nr,\"Wall\nnorth\",IfcWall,P:p,,0,0\n",
                 Gridmark::IssueFlagColumn, {"r"},
                 "\"q\",\"Wall, east\",IfcWall,P:p,,0,0\nr,\"Wall\nnorth\",IfcWall,P:p,,0,1\n"},
        MarkCase{"a_marked_quoted_row_is_written_quoted", "q,\"Wall \"\"A\"\", east\",IfcWall,P:p,,0,0\n",
                 Gridmark::DeletedFlagColumn, {"q"}, "q,\"Wall \"\"A\"\", east\",IfcWall,P:p,,1,0\n"},
        MarkCase{"a_marked_row_gets_exactly_seven_fields", "a,x,IfcWall,P:p,,0,0,extra,more\nb,y\n", Gridmark::IssueFlagColumn,
                 {"a", "b"}, "a,x,IfcWall,P:p,,0,1\nb,y,,,,,1\n"},
        MarkCase{"a_short_row_marked_deleted_keeps_an_empty_issue_flag", "b,y\n", Gridmark::DeletedFlagColumn, {"b"},
                 "b,y,,,,1,\n"},
        MarkCase{"empty_lines_and_a_last_line_without_end", "a,x,IfcWall,P:p,,0,0\n\nb,y,IfcWall,P:p,,0,0", Gridmark::DeletedFlagColumn,
                 {"b"}, "a,x,IfcWall,P:p,,0,0\n\nb,y,IfcWall,P:p,,1,0\n"},
        MarkCase{"an_unmarked_last_line_keeps_having_no_end", "a,x,IfcWall,P:p,,0,0\nb,y,IfcWall,P:p,,0,0",
                 Gridmark::DeletedFlagColumn, {"a"}, "a,x,IfcWall,P:p,,1,0\nb,y,IfcWall,P:p,,0,0"},
        MarkCase{"line_ends_stay_as_they_are", "a,x,IfcWall,P:p,,0,0\r\nb,y,IfcWall,P:p,,0,0\rc,z,IfcWall,P:p,,0,0\n\r",
                 Gridmark::IssueFlagColumn, {"a", "b"},
                 "a,x,IfcWall,P:p,,0,1\r\nb,y,IfcWall,P:p,,0,1\rc,z,IfcWall,P:p,,0,0\n\r"},
        MarkCase{"a_stray_quote_takes_in_no_later_row", "a,\"x,IfcWall,P:p,,0,0\nb,y,IfcWall,P:p,,0,0\nc,z\"q,IfcWall,P:p,,0,0\n",
                 Gridmark::DeletedFlagColumn, {"b"},
                 "a,\"x,IfcWall,P:p,,0,0\nb,y,IfcWall,P:p,,1,0\nc,z\"q,IfcWall,P:p,,0,0\n"},
        MarkCase{"a_marked_row_with_a_stray_quote_keeps_its_name", "a,\"x,IfcWall,P:p,,0,0\nb,y,IfcWall,P:p,,0,0\n",
                 Gridmark::DeletedFlagColumn, {"a"}, "a,\"\"\"x\",IfcWall,P:p,,1,0\nb,y,IfcWall,P:p,,0,0\n"},
        MarkCase{"an_other_column_changes_nothing", Rows, 4, {"a"}, Rows, false, {false}}),
    [](const auto& info) { return std::string(info.param.what); });

// With no CSV at ResultFilePath nothing is written: replaced is false and the folder stays empty,
// so no temporary file is created either.
TEST_F(ResultCsv, AMissingCsvCreatesNoFile)
{
    EXPECT_FALSE(Gridmark::MarkResultRows(Gridmark::DeletedFlagColumn, Keys({"a"})).replaced);
    EXPECT_TRUE(FolderEntries().empty());
}

// A folder or a FIFO at the CSV's path must be refused. Both rounds use one path, so each round
// first removes the node the previous round made.
TEST_F(ResultCsv, AFolderOrAFifoAtTheCsvsPathIsNotRewritten)
{
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        std::filesystem::remove_all(csv);
        // ASSERT ends the whole test if mkfifo fails, because the rest of this round needs the
        // FIFO.
        if (fifo)
            ASSERT_EQ(mkfifo(csv.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(csv);
        // A FIFO without a writer would hold an opening reader for good.
        EXPECT_FALSE(Gridmark::MarkResultRows(Gridmark::DeletedFlagColumn, Keys({"a"})).replaced);
        // The node at the path is left as it was, and no temporary file is added beside it.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GridmarkValidatorResult.csv"});
        EXPECT_EQ(std::filesystem::is_fifo(csv), fifo);
    }
}

// The rewrite uses "GridmarkValidatorResult-.csv", the name ResultRewritePath gives. A symlink
// planted there, once to an existing file and once dangling, must be replaced, never written
// through.
TEST_F(ResultCsv, ALinkAtTheTemporaryNameIsReplacedAndItsTargetUntouched)
{
    TempFolder elsewhere;
    const std::filesystem::path victim = elsewhere / "victim.txt";
    WriteTextFile(victim, "mine\n");
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        WriteTextFile(csv, Rows);
        std::filesystem::remove(folder / "GridmarkValidatorResult-.csv");
        // In the first round the link points at the victim file in another folder; in the dangling
        // round it points at a file that does not exist.
        std::filesystem::create_symlink(dangling ? elsewhere / "new.txt" : victim, folder / "GridmarkValidatorResult-.csv");

        // Key d is the last row, so its changed deleted flag shows in the file's last four
        // characters.
        EXPECT_TRUE(Gridmark::MarkResultRows(Gridmark::DeletedFlagColumn, Keys({"d"})).IsMarked(0));

        // The link's target keeps its text, and the dangling link's target is never created.
        EXPECT_EQ(ReadTextFile(victim), "mine\n");
        EXPECT_FALSE(std::filesystem::exists(elsewhere / "new.txt"));
        // Rows.size() - 4 is where row d's "0,0\n" starts; after marking it must read "1,0\n".
        EXPECT_EQ(ReadTextFile(csv).substr(Rows.size() - 4), "1,0\n");
        // After the rename the CSV is a regular file, not the link moved into place.
        EXPECT_FALSE(std::filesystem::is_symlink(csv));
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GridmarkValidatorResult.csv"});
    }
}

TEST_F(ResultCsv, TheRewrittenCsvKeepsItsPermissionBits)
{
    namespace fs = std::filesystem;
    // The two modes are 0600 and 0744; after the rewrite the CSV must have the same bits it had
    // before.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        WriteTextFile(csv, Rows);
        fs::permissions(csv, mode);
        EXPECT_TRUE(Gridmark::MarkResultRows(Gridmark::IssueFlagColumn, Keys({"a"})).IsMarked(0));
        EXPECT_EQ(fs::status(csv).permissions(), mode);
        // The first 31 characters cover row a up to its issue flag, which is now 1.
        EXPECT_EQ(ReadTextFile(csv).substr(0, 31), "a,Wall a,IfcWall,Pset_A:p1,,0,1");
    }
}

TEST_F(ResultCsv, ATemporaryFileThatCannotBeCreatedLeavesTheCsv)
{
    WriteTextFile(csv, Rows);
    // A folder at the temporary name makes creating the temporary file fail, and the CSV must then
    // stay exactly as it was.
    std::filesystem::create_directory(folder / "GridmarkValidatorResult-.csv");
    EXPECT_FALSE(Gridmark::MarkResultRows(Gridmark::DeletedFlagColumn, Keys({"a"})).replaced);
    EXPECT_EQ(ReadTextFile(csv), Rows);
}

// Runs once with no temporary file and once with a stale one already at the temporary name.
TEST_F(ResultCsv, AReadOnlyFolderKeepsEveryRow)
{
    for (const bool staleRewrite : {false, true}) {
        SCOPED_TRACE(staleRewrite ? "with a stale temporary file" : "without a temporary file");
        WriteTextFile(csv, Rows);
        if (staleRewrite) WriteTextFile(folder / "GridmarkValidatorResult-.csv", "stale\n");
        {
            // The folder is read-only only inside this block, so the checks after it can read the
            // folder and the next round can write the CSV again.
            const GridmarkTest::ReadOnlyFolder readOnly(folder.Path());
            EXPECT_FALSE(Gridmark::MarkResultRows(Gridmark::DeletedFlagColumn, Keys({"a"})).replaced);
        }
        EXPECT_EQ(ReadTextFile(csv), Rows);
        // Nothing can be removed or created in the folder: a stale file stays as it was, never written through.
        if (staleRewrite) EXPECT_EQ(ReadTextFile(folder / "GridmarkValidatorResult-.csv"), "stale\n");
        else EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GridmarkValidatorResult.csv"});
    }
}

// 2000 rows make a CSV far larger than 4096 bytes, so the existing file is already past the limit
// while any new file written during the rewrite runs into it.
TEST_F(ResultCsv, AFailedWriteKeepsEveryRowAndRemovesTheTemporaryFile)
{
    std::string many;
    // Keys run from g0 to g1999, and the key marked is the last row, so reaching it means writing
    // far more than the limit allows.
    for (int i = 0; i < 2000; ++i) many += "g" + std::to_string(i) + ",Wall,IfcWall,Pset_A:p1,,0,0\n";
    WriteTextFile(csv, many);
    {
        // Files may not grow past 4 KiB while the rewrite runs; the CSV itself is already larger.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        // The current limits are saved so they can be set back after the call.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        // Only the soft limit is lowered and the hard limit stays as it was, so restoring `saved`
        // afterwards is allowed.
        limited.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        EXPECT_FALSE(Gridmark::MarkResultRows(Gridmark::IssueFlagColumn, Keys({"g1999"})).replaced);
        // The limit and then the signal disposition are restored right after the call, before the
        // checks and any later test.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    // The unchanged rows and the folder listing both show that the failed rewrite left nothing
    // behind.
    EXPECT_EQ(ReadTextFile(csv), many);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"GridmarkValidatorResult.csv"});
}

// In these cases the result drops the path's last four characters, whatever they are, and appends
// "-.csv". A path shorter than four characters is kept whole; for example, "abcd" gives "-.csv"
// and "abc" gives "abc-.csv".
TEST(ResultRewritePath, PutsADashBeforeTheLastFourCharacters)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/w/GridmarkValidatorResult.csv", "/w/GridmarkValidatorResult-.csv"},
        {"C:\\w\\GridmarkValidatorResult.csv", "C:\\w\\GridmarkValidatorResult-.csv"},
        {"abcd", "-.csv"},
        {"abc", "abc-.csv"},
        {"", "-.csv"}};
    // The input path is streamed with each check, so a failure names its case.
    for (const auto& [path, rewrite] : cases) EXPECT_EQ(Gridmark::ResultRewritePath(path), rewrite) << path;
}

// The session clears ResultFilePath, so MarkResultRows must find the CSV itself in the work folder
// of the loaded model, whose containment chain ends at 0Prj00000000000000000A.
TEST(MarkResultRows, RightAfterARunResolvesTheCurrentModelsCsv)
{
    GridmarkTest::ModelHostSession session(HostSim::LoadHostModel(GridmarkTest::CheckedHouse));
    const std::filesystem::path workFolder = session.WorkFolder("0Prj00000000000000000A");
    std::filesystem::create_directories(workFolder);
    WriteTextFile(workFolder / "GridmarkValidatorResult.csv", Rows);

    EXPECT_TRUE(Gridmark::MarkResultRows(Gridmark::IssueFlagColumn, Keys({"a"})).IsMarked(0));

    EXPECT_EQ(ReadTextFile(workFolder / "GridmarkValidatorResult.csv"),
              "a,Wall a,IfcWall,Pset_A:p1,,0,1\n"
              "b,Wall b,IfcWall,,Pset_A:p2,0,1\n"
              "c,Wall c,IfcWall,Pset_A:p1,,1,0\n"
              "d,Wall d,IfcDoor,Pset_B:p3,,0,0\n");
    // The path that was worked out stays in ResultFilePath after the call.
    EXPECT_EQ(Gridmark::ResultFilePath.ToCStr(), (workFolder / "GridmarkValidatorResult.csv").string());
}

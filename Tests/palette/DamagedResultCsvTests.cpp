// Foreign, hand-edited and damaged result CSVs through the real module's palette: what the list and both
// filters show, and the bytes on disk after Delete and Create Issue. Nothing of the file is lost, and a
// rewrite that cannot be written is never shown as done.
#include "PaletteFixture.hpp"

#include "run/ReadOnlyFolder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace GridmarkTest;
namespace fs = std::filesystem;

using Texts = std::vector<std::string>;

// The split button item that brings up the type and property pop-ups; the tests choose it before
// they look up or pick any filter entry.
constexpr short FilterChoice = 1;
// The first icon of a list row whose issue flag has been written; every other row in these tests
// shows 0 there.
constexpr std::int32_t IssueIcon = 24006;

// Three well-formed records with both flags at 0. The cases build their damaged files from these
// and from their flagged forms.
const std::string R1 = "A1,Wall 1,IfcWall,Pset_WallCommon:FireRating,,0,0";
const std::string R2 = "B2,Door 2,IfcDoor,Pset_DoorCommon:FireRating,,0,0";
const std::string R3 = "C3,Wall 3,IfcWall,Pset_WallCommon:IsExternal,,0,0";

// The row with its deleted or its issue flag set.
std::string Deleted(const std::string& row) { return row.substr(0, row.size() - 3) + "1,0"; }
// Both helpers depend on a row ending in two one-character flags. Deleted replaces the last three
// characters, so R2's ",0,0" ending becomes ",1,0" and any issue flag is cleared. WithIssue
// replaces only the last character, giving ",0,1".
std::string WithIssue(const std::string& row) { return row.substr(0, row.size() - 1) + "1"; }

// deleteRow and issueRow count positions in the listed rows, starting at 1, not lines of the file.
// In the CR case R2 is already deleted and so not listed, which makes row 2 Wall 3; that is why
// afterDelete flags R3.
struct DamagedFile {
    const char* what;
    std::string bytes;
    // Names in list order when the palette first opens; records already flagged deleted are left
    // out.
    Texts listed;
    // Listed by the type IfcWall, then by the entry Pset_WallCommon:FireRating.
    Texts walls;
    Texts fireRating;
    short deleteRow;
    // The whole file expected after deleting deleteRow, compared byte for byte with its line ends.
    std::string afterDelete;
    short issueRow;
    // The whole file expected after Create Issue on issueRow. Only that record changes, and where
    // it was the last record without a line end, it gains one.
    std::string afterIssue;
};

// Lets gtest print a failing parameter as its description instead of its raw bytes.
void PrintTo(const DamagedFile& file, std::ostream* os) { *os << file.what; }

// In these cases an opening quote that never closes stays in the name as a literal character. So
// in the second case the third row lists with a leading quote, and deleting it rewrites that name
// quoted, with the quote doubled and a line end added.
const DamagedFile DamagedFiles[] = {
    // (Two stray quotes that enclose whole rows as a quoted field are the bytes the writer writes for a
    // name holding those rows, and read as that one record.)
    {"a stray quote early, and a later name holding quotes that do not close it",
     "A1,\"Wall 1,IfcWall,Pset_WallCommon:FireRating,,0,0\n" + R2 + "\nC3,Wall \"3\",IfcWall,Pset_WallCommon:IsExternal,,0,0\n",
     {"\"Wall 1", "Door 2", "Wall \"3\""},
     {"\"Wall 1", "Wall \"3\""},
     {"\"Wall 1"},
     2,
     "A1,\"Wall 1,IfcWall,Pset_WallCommon:FireRating,,0,0\n" + Deleted(R2) +
         "\nC3,Wall \"3\",IfcWall,Pset_WallCommon:IsExternal,,0,0\n",
     1,
     // The marked row is written as the writer writes its name: quoted, the quote doubled.
     "A1,\"\"\"Wall 1\",IfcWall,Pset_WallCommon:FireRating,,0,1\n" + R2 +
         "\nC3,Wall \"3\",IfcWall,Pset_WallCommon:IsExternal,,0,0\n"},
    {"a stray quote on the last line, which has no line end",
     R1 + "\n" + R2 + "\nC3,\"Wall 3,IfcWall,Pset_WallCommon:IsExternal,,0,0",
     {"Wall 1", "Door 2", "\"Wall 3"},
     {"Wall 1", "\"Wall 3"},
     {"Wall 1"},
     3,
     R1 + "\n" + R2 + "\nC3,\"\"\"Wall 3\",IfcWall,Pset_WallCommon:IsExternal,,1,0\n",
     1,
     WithIssue(R1) + "\n" + R2 + "\nC3,\"Wall 3,IfcWall,Pset_WallCommon:IsExternal,,0,0"},
    {"balanced quotes at a field's start",
     "A1,\"Wall\" 1,IfcWall,Pset_WallCommon:FireRating,,0,0\nB2,\"Door 2\",IfcDoor,Pset_DoorCommon:FireRating,,0,0\n" + R3 +
         "\n",
     {"\"Wall\" 1", "Door 2", "Wall 3"},
     {"\"Wall\" 1", "Wall 3"},
     {"\"Wall\" 1"},
     2,
     "A1,\"Wall\" 1,IfcWall,Pset_WallCommon:FireRating,,0,0\n" + Deleted(R2) + "\n" + R3 + "\n",
     3,
     "A1,\"Wall\" 1,IfcWall,Pset_WallCommon:FireRating,,0,0\nB2,\"Door 2\",IfcDoor,Pset_DoorCommon:FireRating,,0,0\n" +
         WithIssue(R3) + "\n"},
    {"CR line ends, a deleted flag right before a CR",
     R1 + "\r" + Deleted(R2) + "\r" + R3 + "\r",
     {"Wall 1", "Wall 3"},
     {"Wall 1", "Wall 3"},
     {"Wall 1"},
     2,
     R1 + "\r" + Deleted(R2) + "\r" + Deleted(R3) + "\r",
     1,
     WithIssue(R1) + "\r" + Deleted(R2) + "\r" + R3 + "\r"},
    {"CRLF line ends",
     R1 + "\r\n" + R2 + "\r\n" + Deleted(R3) + "\r\n",
     {"Wall 1", "Door 2"},
     {"Wall 1"},
     {"Wall 1"},
     1,
     Deleted(R1) + "\r\n" + R2 + "\r\n" + Deleted(R3) + "\r\n",
     2,
     R1 + "\r\n" + WithIssue(R2) + "\r\n" + Deleted(R3) + "\r\n"},
    {"mixed line ends",
     R1 + "\r\n" + R2 + "\r" + R3 + "\n",
     {"Wall 1", "Door 2", "Wall 3"},
     {"Wall 1", "Wall 3"},
     {"Wall 1"},
     3,
     R1 + "\r\n" + R2 + "\r" + Deleted(R3) + "\n",
     2,
     R1 + "\r\n" + WithIssue(R2) + "\r" + R3 + "\n"},
    {"no final line end",
     R1 + "\n" + R2 + "\n" + R3,
     {"Wall 1", "Door 2", "Wall 3"},
     {"Wall 1", "Wall 3"},
     {"Wall 1"},
     1,
     Deleted(R1) + "\n" + R2 + "\n" + R3,
     3,
     R1 + "\n" + R2 + "\n" + WithIssue(R3) + "\n"},
};

// The first three tests take a DamagedFile parameter from it. The later tests, and NotAFile, use
// it through TEST_F only for its helpers.
class DamagedCsv : public PaletteTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    // The result file's current bytes, compared exactly with a case's expected text.
    std::string CsvBytes() const { return ReadTextFile(ResultCsvPath()); }

    // The item of a pop-up whose text is the given one; -1 when none is.
    short ChoiceNamed(const TQ::Panel& palette, short popUp, const std::string& text) const
    {
        // Items are numbered from 1, so choice i is item i+1. The callers assert a result above 1,
        // which rules out both -1 and the first item.
        const std::vector<TQ::ChoiceView> choices = Read(palette, popUp).choices;
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (choices[i].text == text) return static_cast<short>(i + 1);
        return -1;
    }

    // Only the first icon of each row is read; 0 marks a row whose issue flag has not been
    // written.
    std::vector<std::int32_t> RowIcons(const TQ::Panel& palette) const
    {
        std::vector<std::int32_t> icons;
        for (const TQ::ListRowView& row : Read(palette, ResultList).rows) icons.push_back(row.icons.at(0));
        return icons;
    }
};

TEST_P(DamagedCsv, ListsEveryRowAndTheFiltersFindThem)
{
    const DamagedFile& file = GetParam();
    WriteCsv(file.bytes);
    TQ::Panel& palette = ShowPalette();
    EXPECT_EQ(ListedNames(palette), file.listed);

    // The pop-ups are reached through the split button. Their items are found by text because the
    // type and property entries come from the file's records.
    ASSERT_TRUE(driver.ChooseSplitItem(palette, FilterSplitButton, FilterChoice));
    const short wallItem = ChoiceNamed(palette, TypeFilterPopUp, "IfcWall");
    ASSERT_GT(wallItem, 1);
    ASSERT_TRUE(driver.ChoosePopUpItem(palette, TypeFilterPopUp, wallItem));
    EXPECT_EQ(ListedNames(palette), file.walls);

    const short entryItem = ChoiceNamed(palette, PropertyFilterPopUp, "Pset_WallCommon:FireRating");
    ASSERT_GT(entryItem, 1);
    ASSERT_TRUE(driver.ChoosePopUpItem(palette, PropertyFilterPopUp, entryItem));
    EXPECT_EQ(ListedNames(palette), file.fireRating);

    // Listing and filtering must leave the file's bytes exactly as they were written.
    EXPECT_EQ(CsvBytes(), file.bytes);
}

TEST_P(DamagedCsv, DeleteMarksOnlyItsRowAndCopiesEveryOtherByteForByte)
{
    const DamagedFile& file = GetParam();
    WriteCsv(file.bytes);
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {file.deleteRow}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));

    Texts remaining = file.listed;
    // deleteRow starts at 1, hence the -1 to remove the same name from the expected list.
    remaining.erase(remaining.begin() + (file.deleteRow - 1));
    EXPECT_EQ(ListedNames(palette), remaining);
    EXPECT_EQ(CsvBytes(), file.afterDelete);
    // A rewrite that succeeds raises no alert.
    EXPECT_TRUE(host.Alerts().empty());

    // The next loading lists the same rows: nothing was merged away or brought back.
    ShowPalette();
    EXPECT_EQ(ListedNames(palette), remaining);
}

TEST_P(DamagedCsv, CreateIssueFlagsOnlyItsRowAndCopiesEveryOtherByteForByte)
{
    const DamagedFile& file = GetParam();
    WriteCsv(file.bytes);
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {file.issueRow}));
    ASSERT_TRUE(driver.Click(palette, CreateIssueButton));

    EXPECT_EQ(host.Issues().size(), 1u);
    EXPECT_EQ(CsvBytes(), file.afterIssue);
    EXPECT_EQ(host.Alerts(), Texts{"Issue created successfully!"});
    // Every listed row shows 0 except the flagged one, which shows IssueIcon.
    std::vector<std::int32_t> icons(file.listed.size(), 0);
    icons[static_cast<std::size_t>(file.issueRow - 1)] = IssueIcon;
    EXPECT_EQ(RowIcons(palette), icons);

    // Reopening reads the rewritten file, so the same rows and the same flag must come back.
    ShowPalette();
    EXPECT_EQ(ListedNames(palette), file.listed);
    EXPECT_EQ(RowIcons(palette), icons);
}

// Instances are named file0, file1 and so on, because the descriptions hold spaces and quotes that
// gtest does not accept in names.
INSTANTIATE_TEST_SUITE_P(ForeignAndDamagedFiles, DamagedCsv, ::testing::ValuesIn(DamagedFiles),
                         [](const auto& info) { return "file" + std::to_string(info.index); });

// --- A path that is no regular file -----------------------------------------------------------------------

class NotAFile : public DamagedCsv {
protected:
    // Puts a folder or a FIFO where the result CSV belongs.
    void PlaceAt(const fs::path& path, bool fifo)
    {
        // remove_all clears whatever a previous pass or WriteCsv left at the path, since mkfifo
        // and create_directory need a free name. An ASSERT here leaves only PlaceAt, so the caller
        // carries on.
        fs::remove_all(path);
        if (fifo)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else
            fs::create_directory(path);
    }
    std::vector<std::string> WorkFolderEntries() const
    {
        std::vector<std::string> names;
        // The tests expect only the result CSV's name in this list, so no temporary or side file
        // may remain.
        for (const auto& entry : fs::directory_iterator(WorkFolder())) names.push_back(entry.path().filename().string());
        return names;
    }

    // Delete, Create Issue and both filters on rows listed from a file that has since become a folder or
    // a FIFO.
    void ActAfterTheCsvBecameNoFile(bool fifo)
    {
        WriteCsv(R1 + "\n" + R2 + "\n");
        TQ::Panel& palette = ShowPalette();
        ASSERT_TRUE(driver.ChooseSplitItem(palette, FilterSplitButton, FilterChoice));
        const short wallItem = ChoiceNamed(palette, TypeFilterPopUp, "IfcWall");
        ASSERT_TRUE(driver.ChoosePopUpItem(palette, TypeFilterPopUp, wallItem));
        // The type filter narrows the list to the single wall before the file is replaced.
        ASSERT_EQ(ListedNames(palette), Texts{"Wall 1"});
        const short entryItem = ChoiceNamed(palette, PropertyFilterPopUp, "Pset_WallCommon:FireRating");
        // The entry is looked up while the file is still readable, and it is chosen only after the
        // actions.
        ASSERT_GT(entryItem, 1);
        // The file is swapped out after its rows are listed, so Delete and Create Issue act on
        // rows whose file is no longer a regular file.
        PlaceAt(ResultCsvPath(), fifo);

        ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
        ASSERT_TRUE(driver.Click(palette, DeleteButton));
        // The failed rewrite keeps the row listed and names the path in its alert.
        EXPECT_EQ(ListedNames(palette), Texts{"Wall 1"});
        EXPECT_EQ(host.Alerts(), Texts{"Can't write the result file " + ResultCsvPath().string() + "! Please try again."});

        // The host still gets the issue, but its flag cannot be written, so the row keeps icon 0
        // and the alert adds an error line to the success text.
        ASSERT_TRUE(driver.Click(palette, CreateIssueButton));
        EXPECT_EQ(host.Issues().size(), 1u);
        EXPECT_EQ(RowIcons(palette), std::vector<std::int32_t>{0});
        EXPECT_EQ(host.Alerts().back(),
                  "Issue created successfully!\nOne or more errors encountered while creating issue(s). Please check the "
                  "session report for details.");

        // After the swap, choosing either filter lists no rows, just as opening the palette on
        // such a path does in the test below.
        ASSERT_TRUE(driver.ChoosePopUpItem(palette, PropertyFilterPopUp, entryItem));
        EXPECT_TRUE(ListedNames(palette).empty());
        ASSERT_TRUE(driver.ChoosePopUpItem(palette, TypeFilterPopUp, wallItem));
        EXPECT_TRUE(ListedNames(palette).empty());

        // The path keeps its kind: nothing wrote a regular file there or a side file next to it.
        EXPECT_EQ(WorkFolderEntries(), Texts{"GridmarkValidatorResult.csv"});
        EXPECT_EQ(fs::is_fifo(ResultCsvPath()), fifo);
    }
};

TEST_F(NotAFile, AFolderOrAFifoAtTheCsvsPathListsNothingAndWaitsForNothing)
{
    // Both kinds run in one fixture, so PlaceAt replaces the previous pass's folder or FIFO.
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        fs::create_directories(WorkFolder());
        PlaceAt(ResultCsvPath(), fifo);
        // Opening a FIFO for reading blocks until a writer opens it, so this call returning shows
        // that the palette did not open the path that way.
        TQ::Panel& palette = ShowPalette();
        EXPECT_TRUE(ListedNames(palette).empty());

        ASSERT_TRUE(driver.ChooseSplitItem(palette, FilterSplitButton, FilterChoice));
        EXPECT_TRUE(ListedNames(palette).empty());

        EXPECT_EQ(fs::is_fifo(ResultCsvPath()), fifo);
        EXPECT_EQ(fs::is_directory(ResultCsvPath()), !fifo);
        EXPECT_EQ(WorkFolderEntries(), Texts{"GridmarkValidatorResult.csv"});
        EXPECT_TRUE(host.Alerts().empty());
    }
}

// The same steps run once with a folder and once with a FIFO at the path.
TEST_F(NotAFile, ActionsAndFiltersAfterTheCsvBecameAFolderKeepTheRowsAndSaySo) { ActAfterTheCsvBecameNoFile(false); }
TEST_F(NotAFile, ActionsAndFiltersAfterTheCsvBecameAFifoKeepTheRowsAndSaySo) { ActAfterTheCsvBecameNoFile(true); }

// --- A work folder that cannot be written -----------------------------------------------------------------

TEST_F(DamagedCsv, AReadOnlyWorkFolderKeepsRowsAndFileAndSaysSo)
{
    // These bytes are kept to check that the file is unchanged after both failed writes.
    const std::string bytes = R1 + "\n" + R2 + "\n" + R3 + "\n";
    WriteCsv(bytes);
    TQ::Panel& palette = ShowPalette();
    // The folder becomes read-only only after the rows are listed, so loading succeeds and only
    // the later rewrites meet it.
    const ReadOnlyFolder readOnly(WorkFolder());

    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));
    // Door 2 stays listed because its deletion could not be saved.
    EXPECT_EQ(ListedNames(palette), (Texts{"Wall 1", "Door 2", "Wall 3"}));
    EXPECT_EQ(host.Alerts(), Texts{"Can't write the result file " + ResultCsvPath().string() + "! Please try again."});
    EXPECT_EQ(CsvBytes(), bytes);

    // The selection stays: the issue is made for the row the user chose.
    ASSERT_TRUE(driver.Click(palette, CreateIssueButton));
    ASSERT_EQ(host.Issues().size(), 1u);
    // The issue belongs to row 2, Door 2, which stays selected after the failed delete.
    EXPECT_EQ(host.Issues()[0].name, "Door 2");
    EXPECT_EQ(RowIcons(palette), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(CsvBytes(), bytes);
    EXPECT_EQ(host.Alerts().back(), "Issue created successfully!\nOne or more errors encountered while creating issue(s). "
                                    "Please check the session report for details.");
    // Any single session report line with exactly this text passes the check.
    bool reported = false;
    for (const HostSim::ReportLine& line : host.SessionReport())
        reported = reported || line.text == "Can't write the issue flags to the result file " + ResultCsvPath().string() + "!";
    EXPECT_TRUE(reported);
}

// --- A link at the rewrite's temporary name ---------------------------------------------------------------

TEST_F(DamagedCsv, ALinkAtTheRewritesTemporaryNameLeavesItsTargetUntouched)
{
    // The link's target lies outside the work folder, and its content is checked after the
    // rewrite.
    TempFolder elsewhere;
    const fs::path victim = elsewhere / "victim.txt";
    WriteTextFile(victim, "not the add-on's\n");
    WriteCsv(R1 + "\n" + R2 + "\n");
    // A link placed next to the result CSV, at the name the rewrite uses for its temporary file.
    fs::create_symlink(victim, WorkFolder() / "GridmarkValidatorResult-.csv");
    TQ::Panel& palette = ShowPalette();

    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));

    // The target keeps its text and the result CSV holds the rewrite as a regular file.
    // symlink_status shows that no link, not even a dangling one, remains at the temporary name.
    EXPECT_EQ(ReadTextFile(victim), "not the add-on's\n");
    EXPECT_EQ(CsvBytes(), Deleted(R1) + "\n" + R2 + "\n");
    EXPECT_FALSE(fs::is_symlink(ResultCsvPath()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(WorkFolder() / "GridmarkValidatorResult-.csv")));
    // Deleting row 1 leaves Door 2 alone in the list.
    EXPECT_EQ(ListedNames(palette), Texts{"Door 2"});
}

// --- Property entries holding a quote or a comma ----------------------------------------------------------

TEST_F(DamagedCsv, APropertyEntryHoldingAQuoteOrACommaListsItsOwnRows)
{
    // Written as the validation run writes such texts: quoted, inner quotes doubled.
    WriteCsv("A1,Wall 1,IfcWall,\"Pset_A:Size \"\"B\"\";Rating\",,0,0\n"
             "B2,Wall 2,IfcWall,\"Pset_A:Width,mm\",,0,0\n"
             "C3,Wall 3,IfcWall,Pset_A:Rating,,0,0\n");
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.ChooseSplitItem(palette, FilterSplitButton, FilterChoice));
    // The IfcWall item is used without a check here; all three records are walls.
    ASSERT_TRUE(driver.ChoosePopUpItem(palette, TypeFilterPopUp, ChoiceNamed(palette, TypeFilterPopUp, "IfcWall")));

    // The first record's field decodes to Pset_A:Size "B";Rating and splits at the semicolon into
    // two entries under Pset_A. That is why Wall 1 also lists under Pset_A:Rating, while the
    // second record's comma stays inside one entry.
    const std::vector<std::pair<std::string, Texts>> cases{{"Pset_A:Size \"B\"", {"Wall 1"}},
                                                           {"Pset_A:Width,mm", {"Wall 2"}},
                                                           {"Pset_A:Rating", {"Wall 1", "Wall 3"}}};
    for (const auto& [entry, listed] : cases) {
        SCOPED_TRACE(entry);
        const short item = ChoiceNamed(palette, PropertyFilterPopUp, entry);
        ASSERT_GT(item, 1);
        ASSERT_TRUE(driver.ChoosePopUpItem(palette, PropertyFilterPopUp, item));
        EXPECT_EQ(ListedNames(palette), listed);
    }
}

}  // namespace

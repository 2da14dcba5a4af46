// What the palette does with the rows the user selects: Delete, Issue Comments, Select element(s) from
// list, and the double click on a row.
#include "PaletteFixture.hpp"

#include "BV/MemoryManager.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

using namespace GridmarkTest;

// Builds a 22-character GlobalId from the number's decimal digits left-padded with zeros; 7 gives
// twenty-one zeros and then "7".
std::string Gid(int number)
{
    std::string digits = std::to_string(number);
    return std::string(22 - digits.size(), '0') + digits;
}

class RowActions : public PaletteTest {
protected:
    // Six rows, one element each; row N is "Element N" with GlobalId Gid(N).
    void WriteSixRows()
    {
        // The other fields come from CsvRow's defaults: type IfcWall, missing properties
        // Pset_WallCommon:FireRating, empty missing values, and both flags "0".
        std::string text;
        for (int n = 1; n <= 6; ++n) text += CsvRow{Gid(n), "Element " + std::to_string(n)}.Line();
        WriteCsv(text);
        // Links GlobalId Gid(N) to model element N, so row N should select ElementOf(N).
        for (int n = 1; n <= 6; ++n) AddModelElement(Gid(n), n);
    }

    // The host elements that selecting every listed row and "Select element(s) from list" give: shows
    // which GlobalId stands behind each row.
    std::vector<API_Guid> ElementsBehindRows(TQ::Panel& palette)
    {
        std::vector<short> rows;
        // List rows are numbered from 1. This selects all of them and clicks Select, so the
        // palette's selection and the host's selection both change as a side effect.
        for (short row = 1; row <= static_cast<short>(Read(palette, ResultList).rows.size()); ++row) rows.push_back(row);
        EXPECT_TRUE(driver.SelectListRows(palette, ResultList, rows));
        EXPECT_TRUE(driver.Click(palette, SelectElementsButton));
        return host.Selection();
    }

    // The host's alerts so far, in order.
    std::vector<std::string> Alerts() const { return host.Alerts(); }
};

// --- Delete ---------------------------------------------------------------------------------------------

TEST_F(RowActions, DeleteRemovesExactlyTheSelectedRowsFromListKeysAndFile)
{
    struct Case {
        // Each case holds the rows selected before Delete and the element numbers that must still
        // be listed afterwards.
        std::vector<short> selected;
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {{2, 5}, {1, 3, 4, 6}},     // with gaps
        {{3, 4, 5}, {1, 2, 6}},     // contiguous
        {{1, 6}, {2, 3, 4, 5}},     // first and last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        // Each iteration rewrites the file and the model before showing again, so earlier
        // deletions do not carry over.
        WriteSixRows();
        TQ::Panel& palette = ShowPalette();
        ASSERT_TRUE(driver.SelectListRows(palette, ResultList, c.selected));

        ASSERT_TRUE(driver.Click(palette, DeleteButton));

        std::vector<std::string> names;
        std::vector<API_Guid> elements;
        for (const int n : c.remaining) {
            names.push_back("Element " + std::to_string(n));
            elements.push_back(ElementOf(n));
        }
        // The remaining rows keep their original order, the list selection is cleared, and all
        // action buttons are disabled.
        EXPECT_EQ(ListedNames(palette), names);
        EXPECT_TRUE(Read(palette, ResultList).selectedRows.empty());
        EXPECT_EQ(ActionButtonsEnabled(palette), AllDisabled);

        std::vector<std::string> expectedLines;
        for (int n = 1; n <= 6; ++n) {
            // Comparing n with the selected row numbers works because, before the deletion, row n
            // holds Gid(n).
            const bool deleted = std::find(c.selected.begin(), c.selected.end(), n) != c.selected.end();
            expectedLines.push_back(Gid(n) + ",Element " + std::to_string(n) + ",IfcWall,Pset_WallCommon:FireRating,," +
                                    (deleted ? "1" : "0") + ",0");
        }
        EXPECT_EQ(CsvLines(), expectedLines);

        // After the deletion the remaining rows still reach their own elements.
        EXPECT_EQ(ElementsBehindRows(palette), elements);
        EXPECT_TRUE(Alerts().empty());
    }
}

TEST_F(RowActions, DeletedRowsStayAwayAfterCloseAndShow)
{
    WriteSixRows();
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2, 5}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));
    ASSERT_TRUE(driver.Close(palette));

    // Close and then show rereads the file, and the rows flagged deleted stay out of the list.
    ShowPalette();
    EXPECT_EQ(ListedNames(palette),
              (std::vector<std::string>{"Element 1", "Element 3", "Element 4", "Element 6"}));
}

TEST_F(RowActions, DeleteKeepsAnIssueFlagAndQuotedNamesWhole)
{
    // Two rows have quoted names containing commas, and row 1 carries issue flag 1.
    WriteCsv(Gid(1) + ",\"Wall, north\",IfcWall,Pset_A:a,,0,1\n" + Gid(2) + ",\"Wall, south\",IfcWall,Pset_A:a,,0,0\n");
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));
    // The rewrite keeps the quotes around both names and leaves row 1's seventh field at 1; only
    // the sixth field changes.
    EXPECT_EQ(CsvLines(), (std::vector<std::string>{Gid(1) + ",\"Wall, north\",IfcWall,Pset_A:a,,1,1",
                                                    Gid(2) + ",\"Wall, south\",IfcWall,Pset_A:a,,0,0"}));
    EXPECT_EQ(ListedNames(palette), std::vector<std::string>{"Wall, south"});
}

TEST_F(RowActions, DeleteHoldsForAGlobalIdThatIsNoUtf8AndTouchesNoOtherRow)
{
    // Two GlobalIds that are no UTF-8 and would read alike as text (U+FFFD): the file's bytes tell them
    // apart, so the deletion reaches exactly its own record and stays at the next showing.
    const std::string first = "\xFF" + Gid(1).substr(1);
    const std::string second = "\xFE" + Gid(2).substr(1);
    // The two records also differ in their missing properties, so the comments alert shows which
    // record was found.
    WriteCsv({{first, "Wall 1", "IfcWall", "Pset_A:a"}, {second, "Wall 2", "IfcWall", "Pset_B:b"}, {Gid(3), "Wall 3"}});
    TQ::Panel& palette = ShowPalette();

    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));

    // Only the second record gets deleted flag 1, and the first record's bytes are written back
    // unchanged.
    EXPECT_EQ(CsvLines(), (std::vector<std::string>{first + ",Wall 1,IfcWall,Pset_A:a,,0,0", second + ",Wall 2,IfcWall,Pset_B:b,,1,0",
                                                    Gid(3) + ",Wall 3,IfcWall,Pset_WallCommon:FireRating,,0,0"}));
    EXPECT_EQ(ListedNames(palette), (std::vector<std::string>{"Wall 1", "Wall 3"}));
    EXPECT_TRUE(Alerts().empty());
    ShowPalette();
    EXPECT_EQ(ListedNames(palette), (std::vector<std::string>{"Wall 1", "Wall 3"}));

    // The comments view finds the row by the same bytes.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
    ASSERT_TRUE(driver.Click(palette, IssueCommentsButton));
    // Row 1 is now the 0xFF record, and its Pset_A:a yields this text.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Missing Properties:\n    Pset_A:\n        a\n"});
}

TEST_F(RowActions, ARowTheFileNoLongerHoldsStaysListedAndTheUserIsTold)
{
    // The palette has loaded six rows, and then the file is rewritten without Gid(3).
    WriteSixRows();
    TQ::Panel& palette = ShowPalette();
    // The file changes under the palette: row 3's record is gone.
    std::string text;
    for (const int n : {1, 2, 4, 5, 6}) text += CsvRow{Gid(n), "Element " + std::to_string(n)}.Line();
    WriteCsv(text);

    // Of the two selected rows, row 2 is still in the file and row 3 is not.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2, 3}));
    ASSERT_TRUE(driver.Click(palette, DeleteButton));

    // Row 2 leaves the list while row 3 stays. The alert names the file path and counts the
    // records not found, here 1.
    EXPECT_EQ(ListedNames(palette),
              (std::vector<std::string>{"Element 1", "Element 3", "Element 4", "Element 5", "Element 6"}));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"The result file " + ResultCsvPath().string() +
                                                 " no longer holds 1 of the selected rows; they stay in the list."});
    std::vector<std::string> expectedLines;
    for (const int n : {1, 2, 4, 5, 6})
        expectedLines.push_back(Gid(n) + ",Element " + std::to_string(n) + ",IfcWall,Pset_WallCommon:FireRating,," +
                                (n == 2 ? "1" : "0") + ",0");
    // The file now has five lines, and only Gid(2)'s line is flagged deleted.
    EXPECT_EQ(CsvLines(), expectedLines);
    // List and keys stay in step.
    EXPECT_EQ(ElementsBehindRows(palette), (std::vector<API_Guid>{ElementOf(1), ElementOf(3), ElementOf(4), ElementOf(5), ElementOf(6)}));
}

// Allocations made while the rewrite's pending file exists; the failAt-th fails.
struct RewriteWindow {
    // Path of the pending file whose existence marks the rewrite. seen counts allocations while
    // the file exists, and failAt is the 1-based index of the one to fail.
    std::string pendingPath;
    std::size_t seen = 0;
    std::size_t failAt = 0;
};

// Predicate installed through SetAllocationFault; the size argument is ignored. While the pending
// file is absent, allocations are neither counted nor failed. Otherwise the counter rises, and
// only the allocation that reaches failAt returns true.
bool FailInsideRewrite(std::size_t, void* context) noexcept
{
    auto& window = *static_cast<RewriteWindow*>(context);
    // access with F_OK checks only that the file exists, and a nonzero result means it is absent.
    if (::access(window.pendingPath.c_str(), F_OK) != 0) return false;
    return ++window.seen == window.failAt;
}

TEST_F(RowActions, RunningOutOfMemoryWhileRewritingKeepsRowsAndFileAndNamesTheCause)
{
    // Each pass fails the first, second or third allocation inside the window, starting from a
    // freshly written six-row file.
    for (const std::size_t failAt : {1, 2, 3}) {
        SCOPED_TRACE(failAt);
        WriteSixRows();
        // Byte copy of the file before the Delete, for comparison after the failed rewrite.
        const std::string before = ReadTextFile(ResultCsvPath());
        TQ::Panel& palette = ShowPalette();
        ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2}));
        // Only the report lines added by this Delete are checked; earlier passes' lines lie before
        // reportStart.
        const std::size_t reportStart = host.SessionReport().size();

        // The pending file is the result file's name with a trailing "-", placed in the work
        // folder.
        RewriteWindow window{(WorkFolder() / "GridmarkValidatorResult-.csv").string(), 0, failAt};
        BV::MemoryManager::SetAllocationFault(FailInsideRewrite, &window);
        const bool clicked = driver.Click(palette, DeleteButton);
        // The hook is removed right after the click, before any ASSERT can return. That way no
        // later allocation is failed and the context is not left pointing at the local window.
        BV::MemoryManager::SetAllocationFault(nullptr, nullptr);
        ASSERT_TRUE(clicked);
        // seen at least failAt shows the injected failure actually happened inside the window.
        ASSERT_GE(window.seen, failAt);

        std::vector<HostSim::ReportLine> report(host.SessionReport().begin() + static_cast<std::ptrdiff_t>(reportStart),
                                                host.SessionReport().end());
        // Exactly two lines: a message shown with an alert, then the cause.
        ASSERT_EQ(report.size(), 2u);
        EXPECT_EQ(report[0].text, "Gridmark Validator: Delete could not be completed. Please try again.");
        EXPECT_TRUE(report[0].withAlert);
        EXPECT_EQ(report[1].text, "Gridmark Validator: Delete stopped: out of memory");
        // The result file is byte-identical, the pending file is gone, and all six rows are still
        // listed.
        EXPECT_EQ(ReadTextFile(ResultCsvPath()), before);
        EXPECT_FALSE(std::filesystem::exists(window.pendingPath));
        EXPECT_EQ(ListedNames(palette).size(), 6u);
    }
}

// --- Issue Comments -------------------------------------------------------------------------------------

TEST_F(RowActions, IssueCommentsShowTheFirstSelectedRowsText)
{
    struct Case {
        // Each case holds the fourth and fifth fields of one row and the alert text they must
        // produce.
        std::string missingProperties;
        std::string missingValues;
        std::string text;
    };
    // '>' separates groups, ':' separates a set name from its properties, and ';' separates
    // properties. A set prints indented four blanks followed by ':', and a property eight blanks.
    // In case one, the trailing ';' after a2 adds no line, so A gets a1 and a2 and B gets b1.
    const Case cases[] = {
        {"A:a1;a2;>B:b1", "",
         "Missing Properties:\n    A:\n        a1\n        a2\n    B:\n        b1\n"},
        {"", "SGPset_Wall:Mark", "Missing Values:\n    SGPset_Wall:\n        Mark\n"},
        {"Pset_A:p1", "Pset_B:v1;v2",
         "Missing Properties:\n    Pset_A:\n        p1\nMissing Values:\n    Pset_B:\n        v1\n        v2\n"},
        // Two ';' in a row: a line of eight blanks alone.
        {"Pset_A:p1;;p2", "", "Missing Properties:\n    Pset_A:\n        p1\n        \n        p2\n"},
        // '%' is shown as it is, never read as a directive.
        {"Pset_%s:100%d;50%", "", "Missing Properties:\n    Pset_%s:\n        100%d\n        50%\n"},
        // Damaged groups: a set name without properties, an empty group.
        {"Pset_A>>Pset_B:b", "", "Missing Properties:\n    Pset_A:\n    Pset_B:\n        b\n"},
    };
    std::string text;
    int n = 0;
    // Row i + 1 holds case i with GlobalId Gid(i + 1), and every name is "Element".
    for (const Case& c : cases) text += CsvRow{Gid(++n), "Element", "IfcWall", c.missingProperties, c.missingValues}.Line();
    WriteCsv(text);
    TQ::Panel& palette = ShowPalette();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].missingProperties + " | " + cases[i].missingValues);
        const short row = static_cast<short>(i + 1);
        // The first selected row counts, whatever else is selected.
        std::vector<short> rows{row};
        // Every row except the last is selected together with the next row.
        if (row < static_cast<short>(std::size(cases))) rows.push_back(static_cast<short>(row + 1));
        ASSERT_TRUE(driver.SelectListRows(palette, ResultList, rows));
        const std::size_t before = host.SessionReport().size();
        ASSERT_TRUE(driver.Click(palette, IssueCommentsButton));
        // Each click adds exactly one report line, and it is shown as an alert.
        ASSERT_EQ(host.SessionReport().size(), before + 1);
        EXPECT_EQ(host.SessionReport().back().text, cases[i].text);
        EXPECT_TRUE(host.SessionReport().back().withAlert);
    }
    // Issue Comments leaves the rows and the selection untouched.
    EXPECT_EQ(ListedNames(palette).size(), std::size(cases));
    EXPECT_EQ(ActionButtonsEnabled(palette), AllEnabled);
}

TEST_F(RowActions, IssueCommentsShowNothingWithoutTextOrFile)
{
    // Row 1 has both lists empty. Row 2 keeps the default lists, which do have text.
    WriteCsv({{Gid(1), "No findings", "IfcWall", "", ""}, {Gid(2), "Wall 2"}});
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
    ASSERT_TRUE(driver.Click(palette, IssueCommentsButton));
    // With both lists empty there is no report line at all.
    EXPECT_TRUE(host.SessionReport().empty());

    // After the file is removed, row 2 is still listed but its text cannot be read, so nothing is
    // reported.
    std::filesystem::remove(ResultCsvPath());
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2}));
    ASSERT_TRUE(driver.Click(palette, IssueCommentsButton));
    EXPECT_TRUE(host.SessionReport().empty());
}

TEST_F(RowActions, IssueCommentsFindARowWhoseNameHoldsAComma)
{
    // The name holds a comma, so the lookup must parse the quoted field to find the record.
    WriteCsv(Gid(1) + ",\"Wall, north\",IfcWall,Pset_A:a,Pset_B:b,0,0\n");
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
    ASSERT_TRUE(driver.Click(palette, IssueCommentsButton));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Missing Properties:\n    Pset_A:\n        a\nMissing Values:\n    Pset_B:\n        b\n"});
}

// --- Select element(s) from list and the double click ----------------------------------------------------

TEST_F(RowActions, SelectElementsSelectsTheFoundElementsSilently)
{
    WriteSixRows();
    // Gid(3)'s row stays listed, but the host knows no element for it.
    host.Model().elementsByGlobalId.erase(Gid(3));
    TQ::Panel& palette = ShowPalette();

    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {2, 3, 4}));
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
    // Only the found elements are selected, in row order. The list selection is kept and no
    // message is reported.
    EXPECT_EQ(host.Selection(), (std::vector<API_Guid>{ElementOf(2), ElementOf(4)}));
    EXPECT_EQ(Read(palette, ResultList).selectedRows, (std::vector<short>{2, 3, 4}));
    EXPECT_EQ(ActionButtonsEnabled(palette), AllEnabled);
    EXPECT_TRUE(host.SessionReport().empty());

    // None found: the earlier selection is cleared and nothing else is selected.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {3}));
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
    EXPECT_TRUE(host.Selection().empty());
    // Across both clicks, SelectElements ran once, only on the click that found something, while
    // each click cleared the selection first.
    EXPECT_EQ(host.CallCount(HostSim::HostOperation::SelectElements), 1u);
    EXPECT_EQ(host.CallCount(HostSim::HostOperation::ClearSelection), 2u);
}

TEST_F(RowActions, LookUpFailuresSkipTheRowWithoutMessage)
{
    struct Case {
        const char* failure;
        std::function<void(HostSim::Host&)> inject;
    };
    // Each case makes a different host step fail, passing -1 to the failure setter.
    const Case cases[] = {
        {"objects by GlobalId", [](HostSim::Host& h) { h.FailObjectAccess(HostSim::ObjectAccessStep::FindElementsByGlobalId, -1); }},
        {"element of an object", [](HostSim::Host& h) { h.FailObjectAccess(HostSim::ObjectAccessStep::GetAPIElementID, -1); }},
        {"add-on identifier", [](HostSim::Host& h) { h.FailOperation(HostSim::HostOperation::GetAddOnGuid, -1); }},
    };
    WriteSixRows();
    TQ::Panel& palette = ShowPalette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        // Failures left by the previous case are cleared, so the baseline click finds element 1.
        host.ClearFailures();
        ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
        ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
        ASSERT_EQ(host.Selection(), std::vector<API_Guid>{ElementOf(1)});

        // After the injection, neither Select nor the double click leaves anything selected, and
        // no double-click command is sent.
        c.inject(host);
        ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
        EXPECT_TRUE(host.Selection().empty());
        ASSERT_TRUE(driver.DoubleClickListRow(palette, ResultList, 1));
        EXPECT_TRUE(host.Selection().empty());
        EXPECT_EQ(host.DoubleClickCommands(), 0u);
    }
    // None of the failures produced a report line.
    EXPECT_TRUE(host.SessionReport().empty());
}

TEST_F(RowActions, EveryLookUpAsksTheHostAgain)
{
    WriteSixRows();
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {4}));
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
    // Gid(4) is relinked to element 40 between the clicks. The second click selects 40, and both
    // clicks looked Gid(4) up again.
    AddModelElement(Gid(4), 40);  // the model changed
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
    EXPECT_EQ(host.Selection(), std::vector<API_Guid>{ElementOf(40)});
    EXPECT_EQ(host.GlobalIdLookups(), (std::vector<std::string>{Gid(4), Gid(4)}));
}

TEST_F(RowActions, DoubleClickSelectsTheRowsElementAndIssuesTheCommand)
{
    WriteSixRows();
    TQ::Panel& palette = ShowPalette();
    // The earlier selection of elements 1 and 2 is what the double click must replace.
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1, 2}));
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));

    // A double click on row 5 selects only element 5 and sends exactly one command.
    ASSERT_TRUE(driver.DoubleClickListRow(palette, ResultList, 5));
    EXPECT_EQ(host.Selection(), std::vector<API_Guid>{ElementOf(5)});
    EXPECT_EQ(host.DoubleClickCommands(), 1u);
}

TEST_F(RowActions, DoubleClickOnARowWithoutElementOnlyClearsTheSelection)
{
    WriteSixRows();
    host.Model().elementsByGlobalId.erase(Gid(5));
    TQ::Panel& palette = ShowPalette();
    ASSERT_TRUE(driver.SelectListRows(palette, ResultList, {1}));
    ASSERT_TRUE(driver.Click(palette, SelectElementsButton));
    ASSERT_FALSE(host.Selection().empty());

    // The double click clears the previous selection and then finds nothing, so there is no
    // command and no message.
    ASSERT_TRUE(driver.DoubleClickListRow(palette, ResultList, 5));
    EXPECT_TRUE(host.Selection().empty());
    EXPECT_EQ(host.DoubleClickCommands(), 0u);
    EXPECT_TRUE(host.SessionReport().empty());
}

TEST_F(RowActions, DoubleClickBeyondTheRowsLooksNothingUp)
{
    WriteSixRows();
    TQ::Panel& palette = ShowPalette();
    // Row 0 and row -1 lie before the first row and row 7 after the sixth, yet each double click
    // still returns true.
    for (const short row : {short(0), short(7), short(-1)}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(driver.DoubleClickListRow(palette, ResultList, row));
    }
    EXPECT_TRUE(host.GlobalIdLookups().empty());
    // Each out-of-range double click clears the selection once, three in all, but never looks up a
    // GlobalId.
    EXPECT_EQ(host.CallCount(HostSim::HostOperation::ClearSelection), 3u);
    EXPECT_EQ(host.DoubleClickCommands(), 0u);
}

}  // namespace

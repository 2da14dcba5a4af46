// "Create Issue from selection" through the real module in the simulated host: the issues, their
// elements and comments in the host, the rows' icons, the issue flags in the result CSV, the session
// report and the one summary alert.
#include "palette/PaletteFixture.hpp"

#include "TQ/Button.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace GridmarkTest;
using HostSim::HostOperation;

// The first icon of a row once its issue exists. Rows without an issue show 0.
constexpr std::int32_t IssueIcon = 24006;

// Appended to the success alert when a step after creation failed. The leading newline puts it on
// a line of its own.
const std::string ErrorSentence =
    "\nOne or more errors encountered while creating issue(s). Please check the session report for details.";
// The alert given when no issue was created.
const std::string FailureText = "Issue creation failed. Please check the session report for details.";

// The comment for a row written with only GlobalId and name, whose default fields name
// Pset_WallCommon:FireRating as a missing property. The heading is followed by the set indented
// four spaces and the property indented eight.
const std::string WallComment = "Missing Properties:\n    Pset_WallCommon:\n        FireRating\n";

// GlobalIds of the rows; the second holds '%' to show that a GlobalId is never read as a format.
const std::string Wall1 = "1WallGlobalId000000001";
// The '%' characters in this GlobalId appear in report lines and must come out unchanged.
const std::string Wall2 = "1Wall%sGlobal%dId00002";
const std::string Slab1 = "2SlabGlobalId000000001";

class IssueCreation : public PaletteTest {
protected:
    // Three rows, each with its element in the model.
    void WriteThreeRows()
    {
        // Wall 1 uses the default fields, Wall 2 has only missing values, and Slab 1 has two sets
        // in its missing properties.
        WriteCsv({{Wall1, "Wall 1"},
                  {Wall2, "Wall 2", "IfcWall", "", "Pset_WallCommon:IsExternal;LoadBearing"},
                  {Slab1, "Slab 1", "IfcSlab", "Pset_SlabCommon:AcousticRating>SGPset_Slab:Mark"}});
        AddModelElement(Wall1, 1);
        AddModelElement(Wall2, 2);
        AddModelElement(Slab1, 3);
    }

    // Selects the rows and clicks "Create Issue from selection".
    void CreateIssues(TQ::Panel& palette, const std::vector<short>& rows)
    {
        ASSERT_TRUE(driver.SelectListRows(palette, ResultList, rows));
        ASSERT_TRUE(driver.Click(palette, CreateIssueButton));
    }

    // Names of every issue in the host, in creation order.
    std::vector<std::string> IssueNames() const
    {
        std::vector<std::string> names;
        for (const HostSim::Issue& issue : host.Issues()) names.push_back(issue.name);
        return names;
    }
    // at(0) throws when a row has no icon, so a missing icon fails the test instead of reading
    // past the end.
    std::vector<std::int32_t> RowIcons(const TQ::Panel& palette) const
    {
        std::vector<std::int32_t> icons;
        for (const TQ::ListRowView& row : Read(palette, ResultList).rows) icons.push_back(row.icons.at(0));
        return icons;
    }
    // The last field of every line of the result CSV.
    std::vector<std::string> IssueFlags() const
    {
        std::vector<std::string> flags;
        // When a line has no comma, rfind gives npos, and npos + 1 wraps to 0, so the whole line
        // is taken.
        for (const std::string& line : CsvLines()) flags.push_back(line.substr(line.rfind(',') + 1));
        return flags;
    }
    // Session-report lines written without an alert.
    std::vector<std::string> ReportOnly() const
    {
        std::vector<std::string> lines;
        for (const HostSim::ReportLine& line : host.SessionReport())
            if (!line.withAlert) lines.push_back(line.text);
        return lines;
    }
};

// One selected row runs the host's "Create Issue" command once and gives one issue named after the
// row, with the row's element and comment, the row's icon and flag, and the singular alert.
TEST_F(IssueCreation, OneRowGetsIssueElementCommentIconAndFlag)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();

    CreateIssues(palette, {1});

    EXPECT_EQ(host.NamedCommands(), std::vector<std::string>{"Create Issue"});
    ASSERT_EQ(host.Issues().size(), 1u);
    const HostSim::Issue& issue = host.Issues()[0];
    EXPECT_EQ(issue.name, "Wall 1");
    EXPECT_EQ(issue.elements, std::vector<API_Guid>{ElementOf(1)});
    EXPECT_EQ(issue.comments, std::vector<std::string>{WallComment});
    EXPECT_EQ(RowIcons(palette), (std::vector<std::int32_t>{IssueIcon, 0, 0}));
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"1", "0", "0"}));
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issue created successfully!"});
    EXPECT_TRUE(ReportOnly().empty());
    // The selection and the buttons stay as they were.
    EXPECT_EQ(Read(palette, ResultList).selectedRows, std::vector<short>{1});
    EXPECT_EQ(ActionButtonsEnabled(palette), AllEnabled);
}

// A missing-values field gets its own "Missing Values:" heading. Two sets in one field share one
// heading, and more than one issue gives the plural alert.
TEST_F(IssueCreation, EachIssueCarriesItsRowsMissingPropertiesAndValues)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();

    CreateIssues(palette, {2, 3});

    ASSERT_EQ(IssueNames(), (std::vector<std::string>{"Wall 2", "Slab 1"}));
    EXPECT_EQ(host.Issues()[0].comments,
              std::vector<std::string>{"Missing Values:\n    Pset_WallCommon:\n        IsExternal\n        LoadBearing\n"});
    EXPECT_EQ(host.Issues()[1].comments,
              std::vector<std::string>{"Missing Properties:\n    Pset_SlabCommon:\n        AcousticRating\n"
                                       "    SGPset_Slab:\n        Mark\n"});
    EXPECT_EQ(host.Issues()[0].elements, std::vector<API_Guid>{ElementOf(2)});
    EXPECT_EQ(host.Issues()[1].elements, std::vector<API_Guid>{ElementOf(3)});
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issues are created successfully!"});
}

// When attaching elements fails, the issue is kept without elements but still gets its comment,
// icon and flag. The code is reported without an alert, and the alert carries ErrorSentence.
TEST_F(IssueCreation, AFailedAttachKeepsTheIssueAndAddsTheErrorSentence)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();
    host.FailOperation(HostOperation::AttachElementsToIssue, 17);

    CreateIssues(palette, {2});

    ASSERT_EQ(host.Issues().size(), 1u);
    EXPECT_TRUE(host.Issues()[0].elements.empty());
    EXPECT_EQ(host.Issues()[0].comments.size(), 1u);
    EXPECT_EQ(RowIcons(palette), (std::vector<std::int32_t>{0, IssueIcon, 0}));
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(ReportOnly(),
              std::vector<std::string>{"Attaching element (IFC ID = " + Wall2 + ") to issue failed with error code 17"});
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issue created successfully!" + ErrorSentence});
}

// A row with no element in the model never reaches the attach call, and the success alert has no
// error sentence.
TEST_F(IssueCreation, ARowWithoutHostElementGetsItsIssueCommentAndFlag)
{
    WriteCsv({{Wall1, "Wall 1"}});
    TQ::Panel& palette = ShowPalette();

    CreateIssues(palette, {1});

    ASSERT_EQ(host.Issues().size(), 1u);
    EXPECT_TRUE(host.Issues()[0].elements.empty());
    EXPECT_EQ(host.Issues()[0].comments, std::vector<std::string>{WallComment});
    EXPECT_EQ(IssueFlags(), std::vector<std::string>{"1"});
    EXPECT_EQ(host.CallCount(HostOperation::AttachElementsToIssue), 0u);
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issue created successfully!"});
}

TEST_F(IssueCreation, RefusedIssuesAreReportedAndPassedOver)
{
    struct Case {
        const char* name;
        // Answers are taken in row order: 0 lets the issue be created, any other code refuses it.
        std::vector<HostErrorCode> answers;  // per CreateIssue call
        std::vector<std::string> created;
        std::vector<std::int32_t> icons;
        std::vector<std::string> flags;
        std::string alert;
    };
    const Case cases[] = {
        {"two of three refused",
         {-7, 42, 0},
         {"Slab 1"},
         {0, 0, IssueIcon},
         {"0", "0", "1"},
         "Issues are created successfully!"},
        {"both of two refused", {-7, 42}, {}, {0, 0, 0}, {"0", "0", "0"}, FailureText},
    };
    // Each case writes the file and shows the palette again, but the host keeps its issues and
    // report across cases, so only entries added after issuesBefore and reportBefore are compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteThreeRows();
        TQ::Panel& palette = ShowPalette();
        const std::size_t issuesBefore = host.Issues().size();
        const std::size_t reportBefore = host.SessionReport().size();
        host.AnswerNextCalls(HostOperation::CreateIssue, c.answers);
        std::vector<short> rows;
        for (short row = 1; row <= static_cast<short>(c.answers.size()); ++row) rows.push_back(row);

        CreateIssues(palette, rows);

        std::vector<std::string> created;
        for (std::size_t i = issuesBefore; i < host.Issues().size(); ++i) created.push_back(host.Issues()[i].name);
        EXPECT_EQ(created, c.created);
        EXPECT_EQ(RowIcons(palette), c.icons);
        EXPECT_EQ(IssueFlags(), c.flags);
        const std::vector<HostSim::ReportLine> report(host.SessionReport().begin() + static_cast<std::ptrdiff_t>(reportBefore),
                                                      host.SessionReport().end());
        // Exactly three new lines: the two refusals without alert, then the summary alert. In the
        // first case the plural success text is given although one issue was made from three
        // selected rows.
        ASSERT_EQ(report.size(), 3u);
        EXPECT_EQ(report[0].text, "Creating Issue for element (IFC ID = " + Wall1 + ") failed with error code -7");
        EXPECT_EQ(report[1].text, "Creating Issue for element (IFC ID = " + Wall2 + ") failed with error code 42");
        EXPECT_FALSE(report[0].withAlert || report[1].withAlert);
        EXPECT_EQ(report[2].text, c.alert);
        EXPECT_TRUE(report[2].withAlert);
    }
}

TEST_F(IssueCreation, ARefusedCommentIsReportedWithTheSignedCode)
{
    struct Case {
        HostErrorCode code;
        std::string ending;
    };
    // "% d" puts a blank before a code that is not negative.
    const Case cases[] = {{5, "error code  5"}, {-5, "error code -5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        WriteThreeRows();
        TQ::Panel& palette = ShowPalette();
        host.FailOperation(HostOperation::AddIssueComment, c.code);
        const std::size_t reportBefore = host.SessionReport().size();

        CreateIssues(palette, {1});

        // The refused comment leaves the issue without comments but with its element, and the
        // row's flag is still set.
        EXPECT_TRUE(host.Issues().back().comments.empty());
        EXPECT_EQ(host.Issues().back().elements, std::vector<API_Guid>{ElementOf(1)});
        EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"1", "0", "0"}));
        // Two new lines: the refused comment and the alert carrying ErrorSentence.
        ASSERT_EQ(host.SessionReport().size(), reportBefore + 2);
        EXPECT_EQ(host.SessionReport()[reportBefore].text,
                  "Markup creation for element (IFC ID = " + Wall1 + ") failed with " + c.ending);
        EXPECT_FALSE(host.SessionReport()[reportBefore].withAlert);
        EXPECT_EQ(host.Alerts().back(), "Issue created successfully!" + ErrorSentence);
    }
}

TEST_F(IssueCreation, EveryLineOfAGlobalIdIsCommentedOnItsFirstIssue)
{
    // One GlobalId on two lines: two listed rows.
    WriteCsv({{Wall1, "Wall 1 part A"}, {Slab1, "Slab 1", "IfcSlab"}, {Wall1, "Wall 1 part B", "IfcWall", "Pset_B:b"}});
    TQ::Panel& palette = ShowPalette();

    CreateIssues(palette, {1, 3});

    ASSERT_EQ(IssueNames(), (std::vector<std::string>{"Wall 1 part A", "Wall 1 part B"}));
    EXPECT_EQ(host.Issues()[0].comments,
              (std::vector<std::string>{WallComment, "Missing Properties:\n    Pset_B:\n        b\n"}));
    EXPECT_TRUE(host.Issues()[1].comments.empty());
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issues are created successfully!"});
}

// The selection stays after the first pass, so the second click creates a second issue with its
// own guid. The flag stays "1" and is not counted up.
TEST_F(IssueCreation, TheSameRowTwiceGivesTwoIssuesEachWithOneComment)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();

    CreateIssues(palette, {1});
    ASSERT_TRUE(driver.Click(palette, CreateIssueButton));

    ASSERT_EQ(IssueNames(), (std::vector<std::string>{"Wall 1", "Wall 1"}));
    for (const HostSim::Issue& issue : host.Issues()) EXPECT_EQ(issue.comments, std::vector<std::string>{WallComment});
    EXPECT_NE(host.Issues()[0].guid, host.Issues()[1].guid);
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"1", "0", "0"}));
}

// Without the file, the issues are made without comments and the file is not created again.
TEST_F(IssueCreation, ResultCsvRemovedBeforeThePassGivesIssuesWithoutCommentsOrMarks)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();
    std::filesystem::remove(ResultCsvPath());

    CreateIssues(palette, {1, 2});

    ASSERT_EQ(IssueNames(), (std::vector<std::string>{"Wall 1", "Wall 2"}));
    for (const HostSim::Issue& issue : host.Issues()) EXPECT_TRUE(issue.comments.empty());
    // No file holds their flags: no row shows an issue mark, and the user is told.
    EXPECT_EQ(RowIcons(palette), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_FALSE(std::filesystem::exists(ResultCsvPath()));
    EXPECT_EQ(ReportOnly(),
              std::vector<std::string>{"Can't write the issue flags to the result file " + ResultCsvPath().string() + "!"});
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issues are created successfully!" + ErrorSentence});
}

// The rows are told apart by their bytes, so only the second row's comment, flag and icon are
// used.
TEST_F(IssueCreation, GlobalIdsThatAreNoUtf8EachCommentAndFlagTheirOwnRow)
{
    // Both read alike as text (U+FFFD); the file's bytes tell them apart.
    const std::string first = "\xFF" + Wall1.substr(1);
    const std::string second = "\xFE" + Wall1.substr(1);
    WriteCsv({{first, "Wall 1"}, {second, "Wall 2", "IfcWall", "Pset_B:b"}, {Slab1, "Slab 1", "IfcSlab"}});
    TQ::Panel& palette = ShowPalette();

    CreateIssues(palette, {2});

    ASSERT_EQ(IssueNames(), std::vector<std::string>{"Wall 2"});
    EXPECT_EQ(host.Issues()[0].comments, std::vector<std::string>{"Missing Properties:\n    Pset_B:\n        b\n"});
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(RowIcons(palette), (std::vector<std::int32_t>{0, IssueIcon, 0}));
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issue created successfully!"});
}

TEST_F(IssueCreation, ARowTheFileNoLongerHoldsGetsNoMarkAndTheUserIsTold)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();
    // The file changes under the palette: the second row's record is gone.
    WriteCsv({{Wall1, "Wall 1"}, {Slab1, "Slab 1", "IfcSlab", "Pset_SlabCommon:AcousticRating>SGPset_Slab:Mark"}});

    CreateIssues(palette, {1, 2});

    ASSERT_EQ(IssueNames(), (std::vector<std::string>{"Wall 1", "Wall 2"}));
    EXPECT_EQ(host.Issues()[0].comments, std::vector<std::string>{WallComment});
    // The row whose record is gone gets an issue without comment or icon, and the report names its
    // GlobalId.
    EXPECT_TRUE(host.Issues()[1].comments.empty());
    EXPECT_EQ(RowIcons(palette), (std::vector<std::int32_t>{IssueIcon, 0, 0}));
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(ReportOnly(), std::vector<std::string>{"The result file " + ResultCsvPath().string() +
                                                     " no longer holds the row of element (IFC ID = " + Wall2 +
                                                     "); its issue flag is not set."});
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Issues are created successfully!" + ErrorSentence});
}

TEST_F(IssueCreation, AnEmptySelectionCreatesNothingAndShowsTheFailure)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();
    // The palette keeps the button disabled without a selection; enabled here as only a fault could.
    TQ::Button(palette, CreateIssueButton).Enable();

    // The named command still runs, but with no row selected no issue is made, no flag changes and
    // the failure alert is shown.
    ASSERT_TRUE(driver.Click(palette, CreateIssueButton));

    EXPECT_EQ(host.NamedCommands(), std::vector<std::string>{"Create Issue"});
    EXPECT_TRUE(host.Issues().empty());
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{FailureText});
}

TEST_F(IssueCreation, ANamedCommandTheHostRefusesIsReportedWithAnAlert)
{
    WriteThreeRows();
    TQ::Panel& palette = ShowPalette();
    // A refused "Create Issue" command stops before any issue is made. The alert gives the code
    // after "Create issue: ".
    host.FailOperation(HostOperation::RunNamedCommand, -2130312313);

    CreateIssues(palette, {1});

    EXPECT_TRUE(host.Issues().empty());
    EXPECT_EQ(IssueFlags(), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(host.Alerts(), std::vector<std::string>{"Create issue: -2130312313"});
}

}  // namespace

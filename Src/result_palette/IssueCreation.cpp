// "Create Issue from selection": one host issue per selected row, inside the host's named command
// "Create Issue", each with the row's element attached and its missing properties and values as a
// comment; the rows' issue flag set in the result CSV; the outcome in one alert.
#include "result_palette/GridmarkResultPalette.hpp"

#include "result_palette/PaletteIcons.hpp"
#include "result_palette/ResultList.hpp"
#include "result_palette/RowCommentText.hpp"
#include "result_palette/RowElement.hpp"

#include "host/HostNamedCommand.hpp"
#include "host/HostOperations.hpp"
#include "host/HostSessionReport.hpp"
#include "validation/MarkResultRows.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultFilePath.hpp"
#include "validation/ResultRecords.hpp"

#include "BV/HashTable.hpp"
#include "SDK/IssueCommentRecord.hpp"
#include "SDK/IssueRecord.hpp"

#include <optional>
#include <string>

namespace Gridmark {

namespace {

inline constexpr char CreateIssueCommandName[] = "Create Issue";

// What the host runs as the named command: the pass over its own copy of the branch's selection.
class CreateIssueCommand {
public:
    CreateIssueCommand(GridmarkResultPalette& palette, const BV::Array<short>& selection)
        : palette_(palette), selection_(selection)
    {
    }

    std::int32_t operator()() { return palette_.CreateIssuesFromSelection(selection_); }

private:
    GridmarkResultPalette& palette_;
    const BV::Array<short>& selection_;
};

IssueRecord NewIssueRecord(const BV::UniString& name)
{
    IssueRecord issue;
    issue.name = name;
    issue.isTagTextElemVisible = true;
    return issue;
}

IssueCommentRecord NewCommentRecord(const BV::UniString& text)
{
    IssueCommentRecord comment;
    comment.text = text;
    return comment;
}

// One alert for the whole pass; the per-row failures are already in the session report.
void ShowIssueSummary(std::size_t rowsSelected, std::size_t issuesCreated, bool errors)
{
    if (issuesCreated == 0) {
        HostWriteSessionReport("Issue creation failed. Please check the session report for details.", true);
    } else if (rowsSelected > 1) {
        if (errors)
            HostWriteSessionReport("Issues are created successfully!\nOne or more errors encountered while creating issue(s). "
                                   "Please check the session report for details.",
                                   true);
        else
            HostWriteSessionReport("Issues are created successfully!", true);
    } else {
        if (errors)
            HostWriteSessionReport("Issue created successfully!\nOne or more errors encountered while creating issue(s). "
                                   "Please check the session report for details.",
                                   true);
        else
            HostWriteSessionReport("Issue created successfully!", true);
    }
}

}  // namespace

void GridmarkResultPalette::CreateIssuesFromSelectedRows()
{
    const BV::Array<short> selection = resultList.GetSelectedItems();
    CreateIssueCommand command(*this, selection);
    const HostErrorCode answer = HostRunNamedCommand(BV::UniString(CreateIssueCommandName), command);
    if (answer != NoError) HostWriteSessionReport("Create issue: %d", true, answer);
}

std::int32_t GridmarkResultPalette::CreateIssuesFromSelection(BV::Array<short> rowSelection)
{
    std::size_t issuesCreated = 0;
    BV::Array<API_Guid> issueIds;
    BV::Array<std::string> issueKeys;
    bool errors = false;

    // The created rows, in step with issueKeys: each shows the issue mark once the file holds its flag.
    BV::Array<short> createdRows;
    for (const short row : rowSelection) {
        IssueRecord issue = NewIssueRecord(resultList.GetTabItemText(row, ListField::ElementId));
        // rowKeys is in step with the list; a row number outside it names no GlobalId.
        const bool listed = row >= 1 && static_cast<std::size_t>(row) <= rowKeys.GetSize();
        const std::string globalId = listed ? rowKeys[static_cast<std::size_t>(row - 1)] : std::string();

        if (const HostErrorCode code = HostCreateIssue(issue); code != NoError) {
            HostWriteSessionReport("Creating Issue for element (IFC ID = %s) failed with error code %d", false, globalId, code);
            continue;
        }
        ++issuesCreated;

        if (const std::optional<API_Guid> element = FindRowElement(BV::UniString(globalId))) {
            BV::Array<API_Guid> elements;
            elements.Push(*element);
            if (const HostErrorCode code = HostAttachElementsToIssue(issue, elements, 1, 0); code != NoError) {
                errors = true;
                HostWriteSessionReport("Attaching element (IFC ID = %s) to issue failed with error code %d", false, globalId,
                                       code);
            }
        }
        issueIds.Push(issue.guid);
        issueKeys.Push(globalId);
        createdRows.Push(row);
    }

    IssueFlagsWritten flags;
    if (!AddIssueComments(issueIds, issueKeys, flags)) errors = true;
    if (!issueKeys.IsEmpty() && !flags.rewritten) {
        // The issues exist in the host, but the file does not hold their flags: say so, and mark no row.
        HostWriteSessionReport("Can't write the issue flags to the result file %s!", false, ResultFilePath);
        errors = true;
    }
    for (std::size_t i = 0; i < createdRows.GetSize(); ++i) {
        if (flags.keys.ContainsKey(issueKeys[i])) {
            resultList.SetTabItemIcon(createdRows[i], ListField::Issue, HostIcon(CreateIssueIconId));
        } else if (flags.rewritten) {
            // The file was changed since the list was read: it holds no row to comment on and to flag.
            HostWriteSessionReport("The result file %s no longer holds the row of element (IFC ID = %s); its issue "
                                   "flag is not set.",
                                   false, ResultFilePath, issueKeys[i]);
            errors = true;
        }
    }
    ShowIssueSummary(rowSelection.GetSize(), issuesCreated, errors);
    return 0;
}

bool GridmarkResultPalette::AddIssueComments(BV::Array<API_Guid> issueIds, BV::Array<std::string> issueKeys,
                                             IssueFlagsWritten& flags)
{
    bool allAdded = true;
    BV::Array<std::string> keysMet;
    {
        ResultRecords records;
        // A GlobalId of two selected rows comments on the issue of the first of them.
        BV::HashTable<std::string, std::size_t> issueOfKey;
        for (std::size_t i = 0; i < issueKeys.GetSize(); ++i) issueOfKey.Add(issueKeys[i], i);

        while (records.Next()) {
            const ResultRowReader& record = records.Record();
            const std::string& globalId = record.Field(ResultField::GlobalId);
            const std::size_t* issue = issueOfKey.GetPtr(globalId);
            if (issue == nullptr) continue;

            // A short line is commented with its missing fields empty, as the comments view shows it.
            const IssueCommentRecord comment = NewCommentRecord(RowCommentText(
                record.Field(ResultField::MissingPropertiesText), record.Field(ResultField::MissingValuesText)));
            if (const HostErrorCode code = HostAddIssueComment(issueIds[*issue], comment); code != NoError) {
                HostWriteSessionReport("Markup creation for element (IFC ID = %s) failed with error code % d", false, globalId,
                                       code);
                allAdded = false;
            }
            keysMet.Push(globalId);
        }
    }
    const ResultMarking marking = MarkResultRows(IssueFlagColumn, keysMet);
    flags.rewritten = marking.replaced;
    for (std::size_t i = 0; i < keysMet.GetSize(); ++i) {
        if (marking.IsMarked(i)) flags.keys.Add(keysMet[i], true);
    }
    return allAdded;
}

}  // namespace Gridmark

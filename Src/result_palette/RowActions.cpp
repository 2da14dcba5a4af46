// The palette's actions on the rows the user selected: Delete, Issue Comments, Select element(s) from
// list, and the double click on a row.
#include "result_palette/GridmarkResultPalette.hpp"

#include "result_palette/RowCommentText.hpp"
#include "result_palette/RowElement.hpp"

#include "host/ExceptionBarrier.hpp"
#include "host/HostOperations.hpp"
#include "host/HostSessionReport.hpp"
#include "validation/MarkResultRows.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultFilePath.hpp"
#include "validation/ResultRecords.hpp"

#include "SDK/API_Neig.hpp"

#include <algorithm>
#include <functional>
#include <vector>

namespace Gridmark {

namespace {

API_Neig SelectionEntry(const API_Guid& element)
{
    API_Neig entry;
    entry.guid = element;
    return entry;
}

// The comment text of the first row of the result CSV whose GlobalId is the key; empty when none is.
BV::UniString FindRowCommentText(const std::string& key)
{
    ResultRecords records;
    while (records.Next()) {
        const ResultRowReader& record = records.Record();
        if (record.Field(ResultField::GlobalId) != key) continue;
        return RowCommentText(record.Field(ResultField::MissingPropertiesText), record.Field(ResultField::MissingValuesText));
    }
    return {};
}

}  // namespace

void GridmarkResultPalette::DeleteSelectedRows()
{
    const BV::Array<short> selected = resultList.GetSelectedItems();

    // From the highest row down, so that every row number still names its row when it is removed.
    std::vector<short> rows;
    for (const short row : selected) {
        if (row >= 1 && static_cast<std::size_t>(row) <= rowKeys.GetSize()) rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), std::greater<short>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    BV::Array<std::string> keys;
    for (const short row : rows) keys.Push(rowKeys[static_cast<std::size_t>(row - 1)]);

    // A row leaves the list only once the file holds its deletion: a row that vanished without it would
    // come back at the next loading, and the user would think it gone.
    const ResultMarking marking = MarkResultRows(DeletedFlagColumn, keys);
    if (!marking.replaced && !keys.IsEmpty()) {
        HostWriteSessionReport("Can't write the result file %s! Please try again.", true, ResultFilePath);
        return;
    }
    resultList.DeselectItem(TQ::ListBox::AllItems);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!marking.IsMarked(i)) {
            ++kept;
            continue;
        }
        resultList.DeleteItem(rows[i]);
        rowKeys.Delete(static_cast<std::size_t>(rows[i] - 1));
    }
    DisableActionButtons();
    // The file was changed since the list was read: what it no longer holds cannot be deleted.
    if (kept > 0)
        HostWriteSessionReport("The result file %s no longer holds %d of the selected rows; they stay in the list.", true,
                               ResultFilePath, kept);
}

void GridmarkResultPalette::ShowIssueComments()
{
    const BV::Array<short> selected = resultList.GetSelectedItems();
    if (selected.IsEmpty()) return;
    ResolveResultFilePath();
    const short row = selected[0];
    if (row < 1 || static_cast<std::size_t>(row) > rowKeys.GetSize()) return;

    const BV::UniString text = FindRowCommentText(rowKeys[static_cast<std::size_t>(row - 1)]);
    // The text is a value of the line, never its format: a '%' in a name is shown as it is.
    if (!text.IsEmpty()) HostWriteSessionReport("%s", true, text);
}

void GridmarkResultPalette::SelectRowElements()
{
    const BV::Array<short> selected = resultList.GetSelectedItems();
    HostClearSelection();

    BV::Array<API_Neig> entries;
    for (const short row : selected) {
        if (row < 1 || static_cast<std::size_t>(row) > rowKeys.GetSize()) continue;
        if (const std::optional<API_Guid> element = FindRowElement(BV::UniString(rowKeys[static_cast<std::size_t>(row - 1)])))
            entries.Push(SelectionEntry(*element));
    }
    if (!entries.IsEmpty()) HostSelectElements(entries, true);
}

void GridmarkResultPalette::ListBoxDoubleClicked(const TQ::ListBoxDoubleClickEvent& ev)
{
    RunContained("double-clicking a result row", [&] {
        const short row = ev.GetListItem();
        HostClearSelection();
        if (row < 1 || static_cast<std::size_t>(row) > rowKeys.GetSize()) return;

        const std::optional<API_Guid> element = FindRowElement(BV::UniString(rowKeys[static_cast<std::size_t>(row - 1)]));
        if (!element) return;
        BV::Array<API_Neig> entries;
        entries.Push(SelectionEntry(*element));
        HostSelectElements(entries, true);
        HostDoubleClickCommand();
    });
}

}  // namespace Gridmark

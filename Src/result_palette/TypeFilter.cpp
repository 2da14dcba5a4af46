// The IFC Type Filter: lists the rows of one IFC type, straight from the result CSV, and offers the
// missing properties of those rows in the Properties Filter.
#include "result_palette/GridmarkResultPalette.hpp"

#include "result_palette/PopUpItems.hpp"
#include "result_palette/PropertyEntries.hpp"
#include "result_palette/ResultList.hpp"

#include "validation/ResultCsv.hpp"
#include "validation/ResultRecords.hpp"

#include <string>

namespace Gridmark {

namespace {

// A type is matched by any whole field of the line: a row whose element name is exactly a class name is
// listed under that class, while IfcWallStandardCase is not listed under IfcWall.
bool HasField(const ResultRowReader& record, const std::string& text) { return record.Fields().Contains(text); }

void EmptyAndHide(TQ::PopUp& popUp)
{
    popUp.SetVisibility(false);
    popUp.DeleteItem(TQ::PopUp::AllItems);
}

}  // namespace

bool GridmarkResultPalette::ListFilteredRow(const ResultRowReader& record)
{
    // Rows are 16-bit numbers: a full list takes no further row, and no further key either.
    const short rowsBefore = resultList.GetItemCount();
    resultList.AppendItem();
    if (resultList.GetItemCount() == rowsBefore) return false;
    BV::UniString ifcType(record.Field(ResultField::IfcType));
    ShowResultRow(resultList, resultList.GetItemCount(), record, ifcType);
    rowKeys.Push(record.Field(ResultField::GlobalId));
    ifcTypes.Add(ifcType);
    return true;
}

void GridmarkResultPalette::ApplyTypeFilter(short typeItem)
{
    DisableActionButtons();
    rowKeys = BV::Array<std::string>();
    if (typeItem <= AllItemsChoice) {
        EmptyAndHide(propertyFilterPopUp);
        LoadAllRows();
        return;
    }

    const std::string type = typeFilterPopUp.GetItemText(typeItem).ToCStr();
    resultList.DeleteItem(TQ::ListBox::AllItems);
    PropertyEntries entries;
    {
        ResultRecords records;
        while (records.Next()) {
            const ResultRowReader& record = records.Record();
            if (!HasField(record, type) || IsFlagSet(record.Field(ResultField::DeletedFlag))) continue;
            if (!ListFilteredRow(record)) break;
            entries.Add(record.Field(ResultField::MissingPropertiesText));
        }
    }

    // Without entries the filter is emptied as for "All Types": another type's properties would mislead.
    if (entries.IsEmpty()) {
        EmptyAndHide(propertyFilterPopUp);
        return;
    }
    propertyFilterPopUp.SetVisibility(true);
    propertyFilterPopUp.DeleteItem(TQ::PopUp::AllItems);
    AppendPopUpItem(propertyFilterPopUp, AllPropertiesText);
    for (const auto& entry : entries) AppendPopUpItem(propertyFilterPopUp, BV::UniString(entry.key));
}

}  // namespace Gridmark

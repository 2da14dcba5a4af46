// The Properties Filter: lists the rows of the chosen type whose lines name the chosen property set and
// property. The three tests are substring tests on the whole line, as the user reads the row's text: its
// fields as read, joined by ",", so that a text the writer had to quote is found as it is.
#include "result_palette/GridmarkResultPalette.hpp"

#include "result_palette/PopUpItems.hpp"
#include "result_palette/ResultList.hpp"

#include "validation/ResultCsv.hpp"
#include "validation/ResultRecords.hpp"
#include "validation/SplitText.hpp"

#include <string>

namespace Gridmark {

namespace {

bool Contains(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

// The record's fields joined by ",": the text its property entries and its type were taken from.
void JoinFields(const ResultRowReader& record, std::string& line)
{
    line.clear();
    for (std::size_t i = 0; i < record.Fields().GetSize(); ++i) {
        if (i > 0) line += ',';
        line += record.Fields()[i];
    }
}

}  // namespace

void GridmarkResultPalette::ApplyPropertyFilter(short propertyItem)
{
    DisableActionButtons();
    rowKeys = BV::Array<std::string>();
    const short typeItem = typeFilterPopUp.GetSelectedItem();
    if (propertyItem == AllItemsChoice) {
        ApplyTypeFilter(typeItem);
        return;
    }

    const std::string type = typeFilterPopUp.GetItemText(typeItem).ToCStr();
    // An entry without a property part tests only its property set.
    const BV::Array<std::string> entry = SplitText(propertyFilterPopUp.GetItemText(propertyItem).ToCStr(), ':');
    const std::string propertySet = entry.GetSize() > 0 ? entry[0] : std::string();
    const std::string property = entry.GetSize() > 1 ? entry[1] : std::string();

    resultList.DeleteItem(TQ::ListBox::AllItems);
    ResultRecords records;
    std::string line;
    while (records.Next()) {
        const ResultRowReader& record = records.Record();
        JoinFields(record, line);
        if (!Contains(line, type) || !Contains(line, propertySet) || !Contains(line, property)) continue;
        if (IsFlagSet(record.Field(ResultField::DeletedFlag))) continue;
        if (!ListFilteredRow(record)) break;
    }
}

}  // namespace Gridmark

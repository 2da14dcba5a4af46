#include "result_palette/ResultList.hpp"

#include "result_palette/GridmarkResultPalette.hpp"
#include "result_palette/PaletteIcons.hpp"

#include "validation/ResultCsv.hpp"
#include "validation/ResultRecords.hpp"

#include <string_view>

namespace Gridmark {

namespace {

// The four description texts, made once: a row shows one of them.
const BV::UniString& DescriptionText(bool missingProperties, bool missingValues)
{
    static const BV::UniString both("Missing Properties & Missing Values");
    static const BV::UniString properties("Missing Properties");
    static const BV::UniString values("Missing Values");
    static const BV::UniString none;
    if (missingProperties && missingValues) return both;
    if (missingProperties) return properties;
    if (missingValues) return values;
    return none;
}

// Whether the narrow text, made a UniString, equals text; ASCII (every IFC type name) is compared in place.
bool SameText(std::string_view narrow, const BV::UniString& text)
{
    const std::u16string_view units = text.Units();
    if (narrow.size() != units.size()) {
        for (const char c : narrow) {
            if (static_cast<unsigned char>(c) >= 0x80) return BV::UniString(narrow) == text;
        }
        return false;
    }
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        const auto c = static_cast<unsigned char>(narrow[i]);
        if (c >= 0x80) return BV::UniString(narrow) == text;
        if (units[i] != c) return false;
    }
    return true;
}

// The row's IFC type as a text, added to the type list when new. Rows of one type mostly come together,
// so a row of the last row's type reuses its text without converting the field again.
class ListedTypes {
public:
    explicit ListedTypes(BV::HashSet<BV::UniString>& types) : types_(types) {}

    const BV::UniString& Of(const std::string& narrow)
    {
        if (haveLast_ && SameText(narrow, last_)) return last_;
        last_ = BV::UniString(narrow);
        haveLast_ = true;
        types_.Add(last_);
        return last_;
    }

private:
    BV::HashSet<BV::UniString>& types_;
    BV::UniString last_;
    bool haveLast_ = false;
};

}  // namespace

bool IsFlagSet(const std::string& field) { return field == FlagSet; }

void ShowResultRow(TQ::ListBox& list, short row, const ResultRowReader& record)
{
    ShowResultRow(list, row, record, BV::UniString(record.Field(ResultField::IfcType)));
}

void ShowResultRow(TQ::ListBox& list, short row, const ResultRowReader& record, const BV::UniString& ifcType)
{
    list.SetTabItemText(row, ListField::ElementId, BV::UniString(record.Field(ResultField::ElementName)));
    list.SetTabItemText(row, ListField::IfcType, ifcType);
    list.SetTabItemText(row, ListField::Description,
                        DescriptionText(!record.Field(ResultField::MissingPropertiesText).empty(),
                                        !record.Field(ResultField::MissingValuesText).empty()));
    list.SetTabItemIcon(row, ListField::Issue,
                        IsFlagSet(record.Field(ResultField::IssueFlag)) ? HostIcon(CreateIssueIconId) : TQ::Icon());
}

void GridmarkResultPalette::LoadAllRows()
{
    resultList.DeleteItem(TQ::ListBox::AllItems);
    ResultRecords records;
    if (!records.IsOpen()) return;

    ifcTypes.Clear();
    rowKeys.Clear();
    ListedTypes listedTypes(ifcTypes);
    while (records.Next()) {
        // A short record is listed with its missing fields empty.
        const ResultRowReader& record = records.Record();
        if (IsFlagSet(record.Field(ResultField::DeletedFlag))) continue;
        // Rows are 16-bit numbers: a full list takes no further row, and no further key either.
        const short rowsBefore = resultList.GetItemCount();
        resultList.AppendItem();
        if (resultList.GetItemCount() == rowsBefore) break;
        ShowResultRow(resultList, resultList.GetItemCount(), record,
                      listedTypes.Of(record.Field(ResultField::IfcType)));
        rowKeys.Push(record.Field(ResultField::GlobalId));
    }
}

}  // namespace Gridmark

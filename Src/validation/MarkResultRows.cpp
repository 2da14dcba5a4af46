#include "validation/MarkResultRows.hpp"

#include "validation/FileReplacement.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultFilePath.hpp"
#include "validation/ResultRowReader.hpp"

#include "FW/Location.hpp"

#include <fstream>

namespace Gridmark {

namespace {

constexpr std::size_t CsvExtensionLength = 4;

bool IsKey(const BV::Array<std::string>& keys, const std::string& globalId)
{
    for (const std::string& key : keys)
        if (key == globalId) return true;
    return false;
}

// The row with its flag set, always seven fields: missing fields are written empty, extra ones dropped.
BV::Array<std::string> MarkedFields(const ResultRowReader& row, ResultFlagColumn column)
{
    BV::Array<std::string> fields;
    for (std::size_t i = 0; i < ResultField::Count; ++i) fields.Push(row.Field(i));
    fields[static_cast<std::size_t>(column)] = "1";
    return fields;
}

// Copies every record of the CSV into the rewrite; true when every record was read and written.
bool CopyWithFlags(std::istream& csv, std::ostream& rewrite, ResultFlagColumn column, const BV::Array<std::string>& keys)
{
    ResultRowReader reader(csv);
    while (reader.Next()) {
        if (!reader.Fields().IsEmpty() && IsKey(keys, reader.Field(0)))
            WriteResultFields(rewrite, MarkedFields(reader, column));
        else
            rewrite << reader.RecordText() << '\n';
        if (!rewrite) return false;
    }
    return !csv.bad();
}

}  // namespace

std::string ResultRewritePath(const std::string& csvPath)
{
    if (csvPath.size() < CsvExtensionLength) return csvPath + "-.csv";
    return csvPath.substr(0, csvPath.size() - CsvExtensionLength) + "-.csv";
}

void MarkResultRows(ResultFlagColumn column, BV::Array<std::string> keys)
{
    if (column != DeletedFlagColumn && column != IssueFlagColumn) return;

    ResolveResultFilePath();
    const std::string csvPath = FW::Location(ResultFilePath).ToNativePath();

    std::ifstream csv(csvPath);
    if (!csv.is_open()) return;
    ReplaceFileThrough(csvPath, ResultRewritePath(csvPath),
                       [&](std::ostream& rewrite) {
                           const bool copied = CopyWithFlags(csv, rewrite, column, keys);
                           csv.close();
                           return copied;
                       });
}

}  // namespace Gridmark

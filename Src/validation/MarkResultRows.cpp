#include "validation/MarkResultRows.hpp"

#include "validation/FileReplacement.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultFileInput.hpp"
#include "validation/ResultFilePath.hpp"
#include "validation/ResultRowReader.hpp"

#include "FW/Location.hpp"

#include <string_view>
#include <unordered_set>

namespace Gridmark {

namespace {

constexpr std::size_t CsvExtensionLength = 4;
constexpr char FlagSet[] = "1";

// The record with its flag set, always seven fields: missing fields are written empty, extra ones dropped.
void AppendMarkedRecord(std::string& out, const ResultRowReader& record, ResultFlagColumn column)
{
    for (std::size_t i = 0; i < ResultField::Count; ++i) {
        if (i > 0) out += ',';
        AppendResultField(out, i == static_cast<std::size_t>(column) ? std::string_view(FlagSet) : record.Field(i));
    }
    out += record.LineEnd().empty() ? std::string_view("\n") : record.LineEnd();
}

}  // namespace

bool CopyMarkingRows(std::istream& csv, std::ostream& rewrite, ResultFlagColumn column, const BV::Array<std::string>& keys)
{
    // A hash set keeps the copy linear in the number of rows also when many rows are marked.
    const std::unordered_set<std::string_view> marked(keys.begin(), keys.end());
    ResultRowReader record(csv);
    std::string line;
    while (record.Next()) {
        if (!record.Fields().IsEmpty() && marked.count(record.Field(ResultField::GlobalId)) != 0) {
            line.clear();
            AppendMarkedRecord(line, record, column);
            rewrite << line;
        } else {
            rewrite << record.RecordText() << record.LineEnd();
        }
        if (!rewrite) return false;
    }
    return !csv.bad();
}

std::string ResultRewritePath(const std::string& csvPath)
{
    if (csvPath.size() < CsvExtensionLength) return csvPath + "-.csv";
    return csvPath.substr(0, csvPath.size() - CsvExtensionLength) + "-.csv";
}

bool MarkResultRows(ResultFlagColumn column, BV::Array<std::string> keys)
{
    if (column != DeletedFlagColumn && column != IssueFlagColumn) return false;

    ResolveResultFilePath();
    const std::string csvPath = FW::Location(ResultFilePath).ToNativePath();

    ResultFileInput csv(csvPath);
    if (!csv.IsOpen()) return false;
    return ReplaceFileThrough(csvPath, ResultRewritePath(csvPath),
                              [&](std::ostream& rewrite) { return CopyMarkingRows(csv.Stream(), rewrite, column, keys); }) ==
           ReplaceOutcome::Replaced;
}

}  // namespace Gridmark

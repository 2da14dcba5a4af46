/*
 * Rewrites the result CSV with one flag field set on the rows whose GlobalId matches a key.
 * MarkResultRows opens the records and passes ReplaceFileThrough a writer that runs
 * CopyMarkingRows over all of them. Per-key results are reported only when the rewrite has
 * replaced the file.
 */
#include "validation/MarkResultRows.hpp"

#include "validation/FileReplacement.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultRecords.hpp"

#include <string_view>
#include <unordered_map>

namespace Gridmark {

namespace {

constexpr std::size_t CsvExtensionLength = 4;
constexpr char FlagSet[] = "1";

// The record with its flag set, always seven fields: missing fields are written empty, extra ones dropped.
void AppendMarkedRecord(std::string& out, const ResultRowReader& record, ResultFlagColumn column)
{
    for (std::size_t i = 0; i < ResultField::Count; ++i) {
        if (i > 0) out += ',';
        // Every field other than the flag keeps its value, written the way the writer writes
        // fields.
        AppendResultField(out, i == static_cast<std::size_t>(column) ? std::string_view(FlagSet) : record.Field(i));
    }
    out += record.LineEnd().empty() ? std::string_view("\n") : record.LineEnd();
}

}  // namespace

bool CopyMarkingRows(ResultRowReader& csv, std::ostream& rewrite, ResultFlagColumn column,
                     const BV::Array<std::string>& keys, std::vector<bool>& keyMarked)
{
    // A hash table keeps the copy linear in the number of rows also when many rows are marked.
    std::unordered_map<std::string_view, bool> marked;
    // The map's views point into keys, which outlive it. A duplicate key shares the first entry,
    // so both copies report the same result.
    for (const std::string& key : keys) marked.emplace(key, false);
    std::string line;
    while (csv.Next()) {
        // A record with no fields is never matched and is copied as it is.
        const auto key = csv.Fields().IsEmpty() ? marked.end() : marked.find(csv.Field(ResultField::GlobalId));
        if (key != marked.end()) {
            key->second = true;
            line.clear();
            AppendMarkedRecord(line, csv, column);
            rewrite << line;
        } else {
            rewrite << csv.RecordText() << csv.LineEnd();
        }
        // The copy stops at the first failed write, so the writer returns false and the CSV is not
        // replaced.
        if (!rewrite) return false;
    }
    keyMarked.clear();
    // at() cannot throw here, because every key was inserted above.
    for (const std::string& key : keys) keyMarked.push_back(marked.at(key));
    // A read failure also makes the copy incomplete.
    return !csv.Failed();
}

std::string ResultRewritePath(const std::string& csvPath)
{
    // "out.csv" gives "out-.csv"; "a.c" is shorter than four characters and gives "a.c-.csv".
    if (csvPath.size() < CsvExtensionLength) return csvPath + "-.csv";
    return csvPath.substr(0, csvPath.size() - CsvExtensionLength) + "-.csv";
}

ResultMarking MarkResultRows(ResultFlagColumn column, BV::Array<std::string> keys)
{
    ResultMarking marking;
    // Any other column would overwrite a field that is not a flag, so the function returns with
    // replaced false.
    if (column != DeletedFlagColumn && column != IssueFlagColumn) return marking;

    ResultRecords csv;
    if (!csv.IsOpen()) return marking;
    std::vector<bool> keyMarked;
    marking.replaced = ReplaceFileThrough(csv.Path(), ResultRewritePath(csv.Path()), [&](std::ostream& rewrite) {
                           return CopyMarkingRows(csv.AllRecords(), rewrite, column, keys, keyMarked);
                       }) == ReplaceOutcome::Replaced;
    // keyMarked is published only after the rename, so IsMarked stays false for every key when the
    // file was left as it was.
    if (marking.replaced) marking.keyMarked = std::move(keyMarked);
    return marking;
}

}  // namespace Gridmark

// Feeds arbitrary bytes as the result CSV to the row reader and to the flag rewrite. The reader must give
// back every byte (records and their line ends in order make the input) and never put a CR into a field;
// the rewrite must copy every record it does not mark byte for byte, in order, and write a marked record
// as seven fields that read back as the record's own with the flag set.

#include "validation/MarkResultRows.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultRowReader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

struct Record {
    std::vector<std::string> fields;
    std::string bytes;
    std::string end;
};

void Fail(const char* what)
{
    std::fprintf(stderr, "result_csv: %s\n", what);
    std::abort();
}

std::vector<Record> ReadRecords(const std::string& input)
{
    std::istringstream in(input);
    Gridmark::ResultRowReader reader(in);
    std::vector<Record> records;
    std::string again;
    while (reader.Next()) {
        const std::string_view end = reader.LineEnd();
        if (end != "\n" && end != "\r\n" && end != "\r" && !end.empty()) Fail("a line end that is none");
        if (!records.empty() && records.back().end.empty()) Fail("a record after one without a line end");
        Record record{{reader.Fields().begin(), reader.Fields().end()}, reader.RecordText(), std::string(end)};
        for (const std::string& field : record.fields)
            if (field.find('\r') != std::string::npos) Fail("a CR inside a field");
        again += record.bytes;
        again += record.end;
        records.push_back(std::move(record));
    }
    if (again != input) Fail("the records do not give back the input");
    return records;
}

std::string MarkedRecord(const Record& record, Gridmark::ResultFlagColumn column, std::vector<std::string>& fields)
{
    fields.assign(Gridmark::ResultField::Count, std::string());
    for (std::size_t i = 0; i < fields.size() && i < record.fields.size(); ++i) fields[i] = record.fields[i];
    fields[static_cast<std::size_t>(column)] = "1";
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        Gridmark::AppendResultField(line, fields[i]);
    }
    return line + (record.end.empty() ? "\n" : record.end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<Record> records = ReadRecords(input);

    // Every third record's GlobalId is a key, and one key that no record has.
    const Gridmark::ResultFlagColumn column = size % 2 == 0 ? Gridmark::DeletedFlagColumn : Gridmark::IssueFlagColumn;
    BV::Array<std::string> keys;
    keys.Push("no such GlobalId");
    for (std::size_t i = 0; i < records.size(); i += 3)
        if (!records[i].fields.empty()) keys.Push(records[i].fields[0]);
    const std::unordered_set<std::string> marked(keys.begin(), keys.end());

    std::istringstream csv(input);
    std::ostringstream rewrite;
    if (!Gridmark::CopyMarkingRows(csv, rewrite, column, keys)) Fail("the rewrite failed in memory");
    const std::string output = rewrite.str();

    std::size_t at = 0;
    std::vector<std::string> fields;
    for (const Record& record : records) {
        const bool isMarked = !record.fields.empty() && marked.count(record.fields[0]) != 0;
        const std::string expected = isMarked ? MarkedRecord(record, column, fields) : record.bytes + record.end;
        if (output.compare(at, expected.size(), expected) != 0)
            Fail(isMarked ? "a marked record is not written as seven fields" : "an unmarked record is not copied byte for byte");
        if (isMarked && expected.find('\n') == expected.size() - 1 && expected.find('\r') == std::string::npos) {
            // A marked record on one line reads back as its own fields with the flag set.
            // An empty last field reads back as no field (a trailing "," ends the row), so fields are
            // compared by number, as every reader takes them.
            std::istringstream back(expected);
            Gridmark::ResultRowReader reader(back);
            if (!reader.Next() || reader.Fields().GetSize() > fields.size()) Fail("a marked record does not read back");
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (reader.Field(i) != fields[i]) Fail("a marked record does not read back");
            if (reader.Next()) Fail("a marked record reads back as two");
        }
        at += expected.size();
    }
    if (at != output.size()) Fail("the rewrite wrote more than its records");
    return 0;
}

// The result CSV's reader, writer and flag rewrite, from two sides of each input:
// - the input's bytes as a result CSV: the reader must give back every byte (records and their line ends
//   in order make the input), find the same records in an input it can put back after a look ahead and
//   in one it cannot, and give fields that, written again by the writer, read back as the same fields;
//   the rewrite (every third record's GlobalId marked) must copy every record it does not mark byte for
//   byte and write a marked one so that it reads back as the record's own first seven fields with the
//   flag set, all as the reader sees the input;
// - fields made from the input's bytes (any bytes, any UTF-16 text) and written by the writer, as a run
//   writes rows and as the rewrite writes them: each record must read back as exactly its fields, also
//   after a rewrite that marked some of them.

#include "validation/MarkResultRows.hpp"
#include "validation/ResultCsv.hpp"
#include "validation/ResultRowReader.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

struct Record {
    Fields fields;
    std::string bytes;
    std::string end;
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "result_csv: %s\n", what);
    std::abort();
}

// Reads a range of memory in place, so that a record can be read at any offset of a text; as a file
// (which the reader can put back after a look ahead) or one way only, as a pipe.
class MemoryInput : public std::streambuf {
public:
    explicit MemoryInput(std::string_view text, bool seekable = true) : seekable_(seekable)
    {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }

protected:
    pos_type seekoff(off_type offset, std::ios::seekdir way, std::ios::openmode) override
    {
        if (!seekable_) return pos_type(off_type(-1));
        const off_type from = way == std::ios::beg ? 0 : way == std::ios::cur ? gptr() - eback() : egptr() - eback();
        return seekpos(pos_type(from + offset), std::ios::in);
    }
    pos_type seekpos(pos_type position, std::ios::openmode) override
    {
        const off_type at = off_type(position);
        if (!seekable_ || at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return position;
    }

private:
    bool seekable_;
};

BV::Array<std::string> ToArray(const Fields& fields)
{
    BV::Array<std::string> array;
    for (const std::string& field : fields) array.Push(field);
    return array;
}

std::vector<Record> ReadRecords(std::string_view input, bool seekable = true)
{
    MemoryInput buffer(input, seekable);
    std::istream in(&buffer);
    Gridmark::ResultRowReader reader(in);
    std::vector<Record> records;
    std::string again;
    while (reader.Next()) {
        const std::string_view end = reader.LineEnd();
        if (end != "\n" && end != "\r\n" && end != "\r" && !end.empty()) Fail("a line end that is none");
        if (!records.empty() && records.back().end.empty()) Fail("a record after one without a line end");
        Record record{{reader.Fields().begin(), reader.Fields().end()}, std::string(reader.RecordText()), std::string(end)};
        again += record.bytes;
        again += record.end;
        records.push_back(std::move(record));
    }
    if (again != input) Fail("the records do not give back the input");
    if (reader.Failed()) Fail("reading from memory failed");
    return records;
}

bool operator==(const Record& a, const Record& b) { return a.fields == b.fields && a.bytes == b.bytes && a.end == b.end; }

// One record read from the start of text: its fields, and how many bytes it took with its line end.
Fields ReadOne(std::string_view text, std::size_t& length, std::string& end)
{
    MemoryInput buffer(text);
    std::istream in(&buffer);
    Gridmark::ResultRowReader reader(in);
    if (!reader.Next()) Fail("a written record does not read back");
    length = reader.RecordText().size() + reader.LineEnd().size();
    end = reader.LineEnd();
    return {reader.Fields().begin(), reader.Fields().end()};
}

// The fields a marked record must read back as: its first seven, missing ones empty, the flag "1".
Fields MarkedFields(const Fields& fields, Gridmark::ResultFlagColumn column)
{
    Fields marked(Gridmark::ResultField::Count);
    for (std::size_t i = 0; i < marked.size() && i < fields.size(); ++i) marked[i] = fields[i];
    marked[static_cast<std::size_t>(column)] = "1";
    return marked;
}

// Rewrites text marking the keys; checks the rewrite record by record against the reader's view of text.
void CheckRewrite(const std::string& text, const std::vector<Record>& records, Gridmark::ResultFlagColumn column,
                  const BV::Array<std::string>& keys)
{
    const std::unordered_set<std::string> marked(keys.begin(), keys.end());
    MemoryInput buffer(text);
    std::istream csv(&buffer);
    Gridmark::ResultRowReader reader(csv);
    std::ostringstream rewrite;
    std::vector<bool> keyMarked;
    if (!Gridmark::CopyMarkingRows(reader, rewrite, column, keys, keyMarked)) Fail("the rewrite failed in memory");
    const std::string output = rewrite.str();

    std::unordered_set<std::string> met;
    std::size_t at = 0;
    for (const Record& record : records) {
        if (!record.fields.empty() && marked.count(record.fields[0]) != 0) {
            met.insert(record.fields[0]);
            std::size_t length = 0;
            std::string end;
            const Fields back = ReadOne(std::string_view(output).substr(at), length, end);
            if (back != MarkedFields(record.fields, column)) Fail("a marked record does not read back as its fields");
            if (end != (record.end.empty() ? "\n" : record.end)) Fail("a marked record does not keep its line end");
            at += length;
        } else {
            if (output.compare(at, record.bytes.size() + record.end.size(), record.bytes + record.end) != 0)
                Fail("an unmarked record is not copied byte for byte");
            at += record.bytes.size() + record.end.size();
        }
    }
    if (at != output.size()) Fail("the rewrite wrote more than its records");
    for (std::size_t i = 0; i < keys.GetSize(); ++i)
        if (keyMarked.at(i) != (met.count(keys[i]) != 0)) Fail("the rewrite misnames the keys it marked");
}

void CheckFileBytes(const std::string& input)
{
    const std::vector<Record> records = ReadRecords(input);
    // A look ahead that is put back, and a walk that keeps what it reads, find the same records.
    if (ReadRecords(input, false) != records) Fail("a one-way input reads as other records");

    // The reader's view is what the writer can write again.
    for (const Record& record : records) {
        std::ostringstream out;
        Gridmark::WriteResultFields(out, ToArray(record.fields));
        std::size_t length = 0;
        std::string end;
        if (ReadOne(out.str(), length, end) != record.fields || length != out.str().size())
            Fail("a record's fields written again do not read back");
    }

    // Every third record's GlobalId is a key, and one key that no record has.
    const Gridmark::ResultFlagColumn column = input.size() % 2 == 0 ? Gridmark::DeletedFlagColumn : Gridmark::IssueFlagColumn;
    BV::Array<std::string> keys;
    keys.Push("no such GlobalId");
    for (std::size_t i = 0; i < records.size(); i += 3)
        if (!records[i].fields.empty()) keys.Push(records[i].fields[0]);
    CheckRewrite(input, records, column, keys);
}

std::string Bytes(FuzzedDataProvider& data) { return data.ConsumeRandomLengthString(24); }

// A text of any UTF-16 units, lone surrogates included.
BV::UniString AnyText(FuzzedDataProvider& data)
{
    std::u16string units(data.ConsumeIntegralInRange<std::size_t>(0, 8), u'\0');
    for (char16_t& unit : units) unit = data.ConsumeIntegral<char16_t>();
    return BV::UniString(units);
}

Gridmark::PropertySetTable AnyFindings(FuzzedDataProvider& data)
{
    Gridmark::PropertySetTable table;
    const std::size_t sets = data.ConsumeIntegralInRange<std::size_t>(0, 3);
    for (std::size_t s = 0; s < sets; ++s) {
        Gridmark::PropertyNameList& properties = table[AnyText(data)];
        const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(1, 3);
        for (std::size_t p = 0; p < count; ++p) properties.Push(AnyText(data));
    }
    return table;
}

// Writes one record as the run or the rewrite would; answers the fields the reader must give back.
Fields WriteAnyRecord(FuzzedDataProvider& data, std::ostream& out)
{
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: {
        // A row of the run: texts of the IFC library as UTF-16 text, the name as bytes up to a zero byte.
        const BV::UniString globalId = AnyText(data);
        const BV::UniString ifcType = AnyText(data);
        const std::string name = Bytes(data);
        Gridmark::PropertySetTable properties = AnyFindings(data);
        const Gridmark::PropertySetTable values = AnyFindings(data);
        if (properties.IsEmpty() && values.IsEmpty()) properties[AnyText(data)].Push(AnyText(data));
        Gridmark::WriteResultRow(out, globalId, ifcType, name, properties, values);
        return {globalId.ToCStr(), name.substr(0, name.find('\0')), ifcType.ToCStr(),
                Gridmark::BuildListText(properties).ToCStr(), Gridmark::BuildListText(values).ToCStr(), "0", "0"};
    }
    case 1: {
        Fields fields;
        for (int i = 0; i < 5; ++i) fields.push_back(Bytes(data));
        Gridmark::WriteResultLine(out, fields[0], fields[1], fields[2], fields[3], fields[4]);
        fields.push_back("0");
        fields.push_back("0");
        return fields;
    }
    default: {
        Fields fields(data.ConsumeIntegralInRange<std::size_t>(0, 9));
        for (std::string& field : fields) field = Bytes(data);
        Gridmark::WriteResultFields(out, ToArray(fields));
        return fields;
    }
    }
}

void CheckWrittenFields(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    std::ostringstream out;
    std::vector<Fields> written;
    const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(1, 6);
    for (std::size_t i = 0; i < count; ++i) written.push_back(WriteAnyRecord(data, out));
    const std::string text = out.str();

    const std::vector<Record> records = ReadRecords(text);
    if (records.size() != written.size()) Fail("written records do not read back as as many records");
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].fields != written[i]) Fail("a written record does not read back as its fields");

    BV::Array<std::string> keys;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (!written[i].empty() && data.ConsumeBool()) keys.Push(written[i][0]);
    CheckRewrite(text, records, data.ConsumeBool() ? Gridmark::DeletedFlagColumn : Gridmark::IssueFlagColumn, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckFileBytes(std::string(reinterpret_cast<const char*>(data), size));
    CheckWrittenFields(data, size);
    return 0;
}

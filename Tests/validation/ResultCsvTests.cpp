/*
 * Checks the result CSV in both directions: BuildListText turns a PropertySetTable into
 * set:property;property text with ;> between sets, WriteResultRow and WriteResultFields write rows
 * that quote only the fields that need it, SplitText cuts list text into pieces, and
 * ResultRowReader reads records back. Most tests write with the writer and read with the reader,
 * expecting fields, the record's own bytes and its line end to come back unchanged. ReadRecords
 * reads every input once from an istringstream and once from a stream that cannot seek, so the
 * reader's look-ahead must give the same records both ways. Later tests place quotes and line
 * breaks exactly on the boundaries of the reader's input pieces.
 */
#include "validation/ResultCsv.hpp"
#include "validation/ResultRowReader.hpp"
#include "validation/SplitText.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Gridmark::PropertySetTable;

// table[set] creates the set on first use, and each property is pushed again even when repeated,
// as the p3, p3 case needs.
PropertySetTable Findings(std::initializer_list<std::pair<const char*, std::vector<const char*>>> entries)
{
    PropertySetTable table;
    for (const auto& [set, properties] : entries) {
        Gridmark::PropertyNameList& list = table[set];
        for (const char* property : properties) list.Push(property);
    }
    return table;
}

// Copies the reader's or the splitter's array into a std::vector so that gtest can compare and
// print it.
std::vector<std::string> ToVector(const BV::Array<std::string>& pieces)
{
    return {pieces.begin(), pieces.end()};
}

// Writes one row for a fixed GUID and class IfcWall; nameSet false passes boost::none, so an unset
// name can be compared with an empty one.
std::string Row(const char* name, const PropertySetTable& properties, const PropertySetTable& values,
                bool nameSet = true)
{
    std::ostringstream out;
    Gridmark::WriteResultRow(out, "2O2Fr$t4X7Zf8NOew3FLOH", "IfcWall",
                             nameSet ? boost::optional<std::string>(name) : boost::none, properties, values);
    return out.str();
}

struct ListCase {
    PropertySetTable table;
    const char* text;
};

TEST(ResultCsv, BuildsListTexts)
{
    const ListCase cases[] = {
        {Findings({}), ""},
        {Findings({{"Pset_A", {"p1"}}}), "Pset_A:p1"},
        {Findings({{"Pset_A", {"p1", "p2"}}}), "Pset_A:p1;p2"},
        {Findings({{"Pset_A", {"p1", "p2"}}, {"SGPset_B", {"p3"}}}), "Pset_A:p1;p2;>SGPset_B:p3"},
        {Findings({{"Pset_A", {"p1"}}, {"Pset_B", {"p2"}}, {"Pset_C", {"p3", "p3"}}}),
         "Pset_A:p1;>Pset_B:p2;>Pset_C:p3;p3"},
    };
    // Properties of a set are joined by ; after set:, and each further set begins after ;>, as in
    // Pset_A:p1;p2;>SGPset_B:p3; an empty table gives empty text.
    for (const ListCase& c : cases) EXPECT_EQ(Gridmark::BuildListText(c.table).ToCStr(), c.text);
}

TEST(ResultCsv, WritesOneRowOnlyWhenThereAreFindings)
{
    // With nothing missing and no values the writer writes nothing, not even a line end.
    EXPECT_EQ(Row("Wall 1", {}, {}), "");
    // Seven fields come out: GUID, name, class, the missing-property list, the values list and two
    // fields that are 0 here.
    EXPECT_EQ(Row("Wall 1", Findings({{"Pset_WallCommon", {"IsExternal", "FireRating"}}}), {}),
              "2O2Fr$t4X7Zf8NOew3FLOH,Wall 1,IfcWall,Pset_WallCommon:IsExternal;FireRating,,0,0\n");
    // values only: two commas in a row before the values text
    EXPECT_EQ(Row("Wall 1", {}, Findings({{"Pset_WallCommon", {"FireRating"}}})),
              "2O2Fr$t4X7Zf8NOew3FLOH,Wall 1,IfcWall,,Pset_WallCommon:FireRating,0,0\n");
    EXPECT_EQ(Row("Wall 1", Findings({{"Pset_A", {"p1"}}}), Findings({{"SGPset_B", {"q1"}}})),
              "2O2Fr$t4X7Zf8NOew3FLOH,Wall 1,IfcWall,Pset_A:p1,SGPset_B:q1,0,0\n");
}

TEST(ResultCsv, WritesUnsetAndZeroHoldingNamesAsTheyEnd)
{
    const PropertySetTable missing = Findings({{"Pset_A", {"p1"}}});
    // An unset name and an empty name give the same bytes.
    EXPECT_EQ(Row("", missing, {}, false), "2O2Fr$t4X7Zf8NOew3FLOH,,IfcWall,Pset_A:p1,,0,0\n");
    EXPECT_EQ(Row("", missing, {}), "2O2Fr$t4X7Zf8NOew3FLOH,,IfcWall,Pset_A:p1,,0,0\n");
    std::ostringstream out;
    // The name holds 11 bytes with a zero byte after Wall; only Wall is written, so a name ends at
    // its first zero byte.
    Gridmark::WriteResultRow(out, "G", "IfcWall", std::string("Wall\0hidden", 11), missing, {});
    EXPECT_EQ(out.str(), "G,Wall,IfcWall,Pset_A:p1,,0,0\n");
    // the name is written as its bytes
    EXPECT_EQ(Row("Wand \xC3\xA4", missing, {}), "2O2Fr$t4X7Zf8NOew3FLOH,Wand \xC3\xA4,IfcWall,Pset_A:p1,,0,0\n");
}

struct QuoteCase {
    const char* name;
    const char* written;
};

TEST(ResultCsv, QuotesOnlyFieldsThatHoldSeparatorsAndReadsThemBack)
{
    const QuoteCase cases[] = {
        {"Basic Wall: 200mm", "Basic Wall: 200mm"},
        {"Wall, 200mm", "\"Wall, 200mm\""},
        {"Door 36\"x80\"", "\"Door 36\"\"x80\"\"\""},
        {"\"", "\"\"\"\""},
        {"Pset_A:p1;>x", "Pset_A:p1;>x"},
    };
    // The comma in p,1 makes the missing list need quoting too, in every case.
    const PropertySetTable missing = Findings({{"Pset_A", {"p,1"}}});
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = Row(c.name, missing, {});
        EXPECT_EQ(line, std::string("2O2Fr$t4X7Zf8NOew3FLOH,") + c.written + ",IfcWall,\"Pset_A:p,1\",,0,0\n");
        // Two copies of the line make the reader show that each record stops at its own line end.
        std::istringstream in(line + line);
        Gridmark::ResultRowReader reader(in);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(reader.Next());
            EXPECT_EQ(ToVector(reader.Fields()),
                      (std::vector<std::string>{"2O2Fr$t4X7Zf8NOew3FLOH", c.name, "IfcWall", "Pset_A:p,1", "", "0",
                                                "0"}));
            // RecordText is the record's raw bytes, quotes included, without the line end.
            EXPECT_EQ(std::string(reader.RecordText()) + "\n", line);
        }
        EXPECT_FALSE(reader.Next());
    }
}

TEST(ResultCsv, ANameReadsBackWhateverItsLinesHold)
{
    // Every line break of a name stays in its quoted field, whatever the lines after it hold: a second
    // line with six commas, or one that is another element's whole row, is no row of its own. A lone CR
    // reads back as a CR, a CRLF as a CRLF.
    const char* const names[] = {
        "Basic Wall\nExterior, 200",
        "Wall 2\na,b,c,d,e,f,g",
        "Wall 3\n1Oq3bH7Nz0XvK6m9cTeW03,Wall bare,IfcWall,Pset_WallCommon:IsExternal,,0,0",
        "Wall 4\n\"x\",\"y\"\n,,,,,,\n",
        "Carriage\rreturn",
        "\r",
        "Windows\r\nbreak",
        "Door 36\"x80\", \"A\"",
        "\"\n\"",
    };
    // Both lists hold characters that force quoting: a comma in p,2 and a line break in the
    // values' q\n1.
    const PropertySetTable missing = Findings({{"Pset_A", {"p1", "p,2"}}});
    for (const char* name : names) {
        const std::string line = Row(name, missing, Findings({{"SGPset_B", {"q\n1"}}}));
        SCOPED_TRACE(testing::PrintToString(line));
        // Then a row of its own, so that a record that ran on would show.
        std::istringstream in(line + "G2,Plain,IfcDoor,,,1,0\n");
        Gridmark::ResultRowReader reader(in);
        ASSERT_TRUE(reader.Next());
        EXPECT_EQ(ToVector(reader.Fields()), (std::vector<std::string>{"2O2Fr$t4X7Zf8NOew3FLOH", name, "IfcWall", "Pset_A:p1;p,2",
                                                                       "SGPset_B:q\n1", "0", "0"}));
        // RecordText with LineEnd must give back the written line, breaks inside the quoted name
        // included.
        EXPECT_EQ(std::string(reader.RecordText()) + std::string(reader.LineEnd()), line);
        ASSERT_TRUE(reader.Next());
        EXPECT_EQ(ToVector(reader.Fields()), (std::vector<std::string>{"G2", "Plain", "IfcDoor", "", "", "1", "0"}));
        EXPECT_FALSE(reader.Next());
    }
}

TEST(ResultCsv, ACarriageReturnIsWrittenQuotedAndReadBackAsItself)
{
    const std::string line = Row("Carriage\rreturn", Findings({{"Pset_A", {"p1"}}}), {});
    // A lone CR in the name is enough for the writer to quote it.
    EXPECT_EQ(line, "2O2Fr$t4X7Zf8NOew3FLOH,\"Carriage\rreturn\",IfcWall,Pset_A:p1,,0,0\n");
    std::istringstream in(line);
    Gridmark::ResultRowReader reader(in);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Field(1), "Carriage\rreturn");
    EXPECT_EQ(reader.Field(6), "0");
    // The record ends at the written \n, not at the CR inside the quotes.
    EXPECT_EQ(reader.RecordText(), line.substr(0, line.size() - 1));
    EXPECT_FALSE(reader.Next());
}

struct SplitCase {
    const char* text;
    char separator;
    std::vector<std::string> pieces;
};

// Unlike the record reader, a trailing separator adds no empty piece: "a," gives one piece, ","
// gives one empty piece and empty text gives none; a separator inside a piece such as \n means
// nothing.
TEST(ResultCsv, SplitTextKeepsStreamPieceRules)
{
    const SplitCase cases[] = {
        {"a,b,c", ',', {"a", "b", "c"}},
        {"a,,b", ',', {"a", "", "b"}},
        {",a", ',', {"", "a"}},
        {"a,", ',', {"a"}},
        {"a,,", ',', {"a", ""}},
        {"abc", ',', {"abc"}},
        {"", ',', {}},
        {",", ',', {""}},
        {" a ; b ", ';', {" a ", " b "}},
        {"x\ny;z", ';', {"x\ny", "z"}},
        {"Pset_A:p1;p2;>SGPset_B:p3", '>', {"Pset_A:p1;p2;", "SGPset_B:p3"}},
        {"Pset_A:p1;p2;", ';', {"Pset_A:p1", "p2"}},
        // a row written without quoting, its name holding one ",": every later field moves on
        {"G,Wall, 200mm,IfcWall,P:a,,0,0", ',', {"G", "Wall", " 200mm", "IfcWall", "P:a", "", "0", "0"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(ToVector(Gridmark::SplitText(c.text, c.separator)), c.pieces) << c.text;
    }
}

struct ReadRecord {
    std::vector<std::string> fields;
    std::string text;
    std::string end;

    // The defaulted comparison needs fields, raw text and line end all to match for records to
    // count as equal.
    bool operator==(const ReadRecord&) const = default;
};

// gtest finds this by argument lookup and uses it to print records that do not match.
void PrintTo(const ReadRecord& r, std::ostream* os)
{
    *os << testing::PrintToString(r.fields) << " from " << testing::PrintToString(r.text) << " + "
        << testing::PrintToString(r.end);
}

// An input that can only be read on, as from a pipe: the reader cannot put it back after a look ahead.
class OneWayInput : public std::streambuf {
public:
    // Only the get area is set and seekoff and seekpos are left as std::streambuf's, so any seek
    // on this stream fails, unlike on an istringstream.
    explicit OneWayInput(const std::string& text) : text_(text) { setg(text_.data(), text_.data(), text_.data() + text_.size()); }

private:
    // Holds its own copy because the get area points into it for as long as the stream is read.
    std::string text_;
};

// The records as read from a file-like input (which the reader can put back) or a one-way one.
std::vector<ReadRecord> ReadRecords(const std::string& input, bool oneWay = false)
{
    std::istringstream file(input);
    OneWayInput pipe(input);
    std::istream oneWayStream(&pipe);
    // Both inputs are built on every call and only the chosen one is read, so the two calls of a
    // test see the very same bytes.
    Gridmark::ResultRowReader reader(oneWay ? oneWayStream : static_cast<std::istream&>(file));
    std::vector<ReadRecord> records;
    while (reader.Next())
        records.push_back({ToVector(reader.Fields()), std::string(reader.RecordText()), std::string(reader.LineEnd())});
    // Running out of input must end reading without setting Failed.
    EXPECT_FALSE(reader.Failed());
    return records;
}

TEST(ResultCsv, RecordsWithoutQuotesSplitOnEveryComma)
{
    // As in RFC 4180, a record of n commas holds n + 1 fields: a trailing "," gives an empty last field
    // (a written record whose last field is empty reads back whole). A blank line holds no field. A quote
    // inside a field is taken as it stands.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"a,,", {"a", "", ""}},
        {"abc", {"abc"}},
        {"", {}},
        {",", {"", ""}},
        {"G,N,IfcWall,P:a;b,,0,1", {"G", "N", "IfcWall", "P:a;b", "", "0", "1"}},
        {"a\"b,c\"", {"a\"b", "c\""}},
        {"a,b\"\"", {"a", "b\"\""}},
    };
    // A line end is appended so each text is one complete record; even the empty text gives one
    // record, with no fields.
    for (const auto& [text, fields] : cases) {
        const std::vector<ReadRecord> records = ReadRecords(std::string(text) + "\n");
        ASSERT_EQ(records.size(), 1u) << text;
        EXPECT_EQ(records[0].fields, fields) << text;
    }
}

struct ReaderCase {
    const char* what;
    std::string input;
    std::vector<ReadRecord> records;
};

TEST(ResultCsv, ReaderTakesWholeRecordsAndMalformedOnesLineByLine)
{
    // A quote at a field's start that finds a closing quote followed by a comma or line end makes
    // one record across lines; when no such close comes, that line is read on its own, split on
    // every comma, with the quote kept.
    const ReaderCase cases[] = {
        {"quoted comma, doubled quote and empty quoted field",
         "\"a,b\",c\nx,\"y\"\"z\",\"\"\n",
         {{{"a,b", "c"}, "\"a,b\",c", "\n"}, {{"x", "y\"z", ""}, "x,\"y\"\"z\",\"\"", "\n"}}},
        {"a field over two lines, then a row",
         "B,\"two\nlines\",IfcDoor,P:a,,1,0\nC,n,IfcSlab,,P:b,0,1\n",
         {{{"B", "two\nlines", "IfcDoor", "P:a", "", "1", "0"}, "B,\"two\nlines\",IfcDoor,P:a,,1,0", "\n"},
          {{"C", "n", "IfcSlab", "", "P:b", "0", "1"}, "C,n,IfcSlab,,P:b,0,1", "\n"}}},
        {"a field over a CRLF break keeps the CRLF",
         "B,\"two\r\nlines\",IfcDoor,,,0,0\r\n",
         {{{"B", "two\r\nlines", "IfcDoor", "", "", "0", "0"}, "B,\"two\r\nlines\",IfcDoor,,,0,0", "\r\n"}}},
        {"a field over lone CR breaks, in a file of CR line ends",
         "B,\"two\rlines\r\",IfcDoor,,,0,0\rC,n,IfcSlab,,,0,0\r",
         {{{"B", "two\rlines\r", "IfcDoor", "", "", "0", "0"}, "B,\"two\rlines\r\",IfcDoor,,,0,0", "\r"},
          {{"C", "n", "IfcSlab", "", "", "0", "0"}, "C,n,IfcSlab,,,0,0", "\r"}}},
        {"a stray quote early that nothing closes takes in no row after it",
         "A,\"Wall,IfcWall,P:a,,0,0\nB,Door,IfcDoor,P:a,,0,0\nC,Slab \"x\",IfcSlab,P:a,,0,0\n",
         {{{"A", "\"Wall", "IfcWall", "P:a", "", "0", "0"}, "A,\"Wall,IfcWall,P:a,,0,0", "\n"},
          {{"B", "Door", "IfcDoor", "P:a", "", "0", "0"}, "B,Door,IfcDoor,P:a,,0,0", "\n"},
          {{"C", "Slab \"x\"", "IfcSlab", "P:a", "", "0", "0"}, "C,Slab \"x\",IfcSlab,P:a,,0,0", "\n"}}},
        // Two stray quotes that enclose whole lines as a quoted field are the very bytes the writer writes
        // for a name holding those lines: one record.
        {"two stray quotes that pair up as the writer quotes a name",
         "A,\"Wall,IfcWall,P:a,,0,0\nB,Door,IfcDoor,P:a,,0,0\nC,Slab\",IfcSlab,P:a,,0,0\n",
         {{{"A", "Wall,IfcWall,P:a,,0,0\nB,Door,IfcDoor,P:a,,0,0\nC,Slab", "IfcSlab", "P:a", "", "0", "0"},
           "A,\"Wall,IfcWall,P:a,,0,0\nB,Door,IfcDoor,P:a,,0,0\nC,Slab\",IfcSlab,P:a,,0,0",
           "\n"}}},
        {"a stray quote on the last line, no final line end",
         "A,a,IfcWall,,,0,0\nB,\"b,IfcWall,,,0,1",
         {{{"A", "a", "IfcWall", "", "", "0", "0"}, "A,a,IfcWall,,,0,0", "\n"},
          {{"B", "\"b", "IfcWall", "", "", "0", "1"}, "B,\"b,IfcWall,,,0,1", ""}}},
        {"a quote that closes but runs on is read as it stands",
         "\"a\"b,c\nG,\"Door\" 36,IfcDoor,,,0,0\n",
         {{{"\"a\"b", "c"}, "\"a\"b,c", "\n"},
          {{"G", "\"Door\" 36", "IfcDoor", "", "", "0", "0"}, "G,\"Door\" 36,IfcDoor,,,0,0", "\n"}}},
        {"balanced quotes at a field's start",
         "G,\"Door\",IfcDoor,,,0,0\n",
         {{{"G", "Door", "IfcDoor", "", "", "0", "0"}, "G,\"Door\",IfcDoor,,,0,0", "\n"}}},
        {"a quoted field whose second line splits into seven fields",
         "G,\"a\nH,b\",IfcWall,P,,0,0\n",
         {{{"G", "a\nH,b", "IfcWall", "P", "", "0", "0"}, "G,\"a\nH,b\",IfcWall,P,,0,0", "\n"}}},
        {"an open quote that never closes",
         "\"open,\nrest\n",
         {{{"\"open", ""}, "\"open,", "\n"}, {{"rest"}, "rest", "\n"}}},
        {"a quote that closes on a later line but runs on there",
         "A,\"x\nB,y\"z,IfcWall,,,0,0\nC,w,IfcWall,,,0,0\n",
         {{{"A", "\"x"}, "A,\"x", "\n"},
          {{"B", "y\"z", "IfcWall", "", "", "0", "0"}, "B,y\"z,IfcWall,,,0,0", "\n"},
          {{"C", "w", "IfcWall", "", "", "0", "0"}, "C,w,IfcWall,,,0,0", "\n"}}},
        {"CR-only line ends, a flag 1 before CR counts as 1",
         "A,a,IfcWall,,,0,1\rB,b,IfcWall,,,1,0\r",
         {{{"A", "a", "IfcWall", "", "", "0", "1"}, "A,a,IfcWall,,,0,1", "\r"},
          {{"B", "b", "IfcWall", "", "", "1", "0"}, "B,b,IfcWall,,,1,0", "\r"}}},
        {"mixed line ends and blank lines",
         "A,1\r\n\rB,2\n\r\nC,3\r",
         {{{"A", "1"}, "A,1", "\r\n"}, {{}, "", "\r"}, {{"B", "2"}, "B,2", "\n"}, {{}, "", "\r\n"}, {{"C", "3"}, "C,3", "\r"}}},
        {"lines that leave a quote open however they are entered, then a line that ends it badly",
         "A,\"x\na\",\"\na\",\"\nB\"q\n",
         {{{"A", "\"x"}, "A,\"x", "\n"},
          {{"a\"", "\""}, "a\",\"", "\n"},
          {{"a\"", "\""}, "a\",\"", "\n"},
          {{"B\"q"}, "B\"q", "\n"}}},
        {"a CR before a CRLF is a line end of its own",
         "A\r\r\nB",
         {{{"A"}, "A", "\r"}, {{}, "", "\r\n"}, {{"B"}, "B", ""}}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ReadRecord> records = ReadRecords(c.input);
        EXPECT_EQ(records, c.records);
        // The same input read from a stream that cannot seek must give the same records.
        EXPECT_EQ(ReadRecords(c.input, true), c.records) << "read from a one-way input";
        std::string again;
        // Joining every record's text and line end must give back the input byte for byte, so no
        // byte is dropped or read twice.
        for (const ReadRecord& r : records) again += r.text + r.end;
        EXPECT_EQ(again, c.input) << "the records' bytes give back the input";
    }
}

TEST(ResultCsv, AReaderReusesItsFieldsAndHoldsOnlyTheCurrentRecord)
{
    // Every record is split into the same array: nothing of a longer earlier record may remain.
    const char* lines[] = {"G,a long element name,IfcWall,P:a;b,,0,1", "\"q,uoted\",x", "", "\"open,", "s",
                           "G,N,IfcSlab,,,1,0"};
    // Each line ends with \n, so the empty line gives a record with no fields and the open quote
    // falls back to its own line.
    std::string input;
    for (const char* line : lines) input += std::string(line) + "\n";
    std::istringstream in(input);
    Gridmark::ResultRowReader reader(in);
    for (const char* line : lines) {
        ASSERT_TRUE(reader.Next()) << line;
        // Each record is compared with the same line read by a fresh reader, so a field left over
        // from the longer first record would show.
        EXPECT_EQ(ToVector(reader.Fields()), ReadRecords(std::string(line) + "\n").at(0).fields) << line;
    }
    EXPECT_FALSE(reader.Next());
}

TEST(ResultCsv, RecordsCutByTheReadersInputPiecesReadWhole)
{
    // The reader takes its input in pieces (4 KiB, then growing to 64 KiB): a record, a doubled quote or a
    // CRLF that a piece boundary cuts in two reads as if it were not cut. Every byte of the record is put
    // at the first boundary and at the one after five pieces.
    const std::string record = "G,\"a\"\"b\r\nc,\",IfcWall,,,0,0\r\n";
    // The record holds a doubled quote, a CRLF and a comma inside one quoted field and ends with a
    // CRLF: everything a cut could split.
    const std::vector<std::string> fields = {"G", "a\"b\r\nc,", "IfcWall", "", "", "0", "0"};
    // The second boundary is the sum of the first five pieces, 4096 + 8192 + 16384 + 32768 + 65536
    // = 126976 bytes.
    for (const std::size_t boundary : {std::size_t{4096}, std::size_t{4096 + 8192 + 16384 + 32768 + 65536}}) {
        for (std::size_t cut = 0; cut <= record.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << boundary << " - " << cut);
            // The filler line, \n included, is boundary - cut bytes long, so the first record
            // starts cut bytes before the boundary; cut 0 starts it right at the boundary, and the
            // largest cut puts the boundary just past its end.
            const std::string filler = std::string(boundary - cut - 1, 'x') + "\n";
            const std::vector<ReadRecord> records = ReadRecords(filler + record + record);
            // Three records: the filler line and two copies of the record.
            ASSERT_EQ(records.size(), 3u);
            for (std::size_t i = 1; i < 3; ++i) {
                EXPECT_EQ(records[i].fields, fields);
                EXPECT_EQ(records[i].text + records[i].end, record);
            }
        }
    }
}

TEST(ResultCsv, AQuotedFieldOverManyPiecesEndsWhereItsQuotesSay)
{
    // A quote doubled, closing or closing badly where the input's pieces (or a look ahead's) meet.
    for (const std::size_t boundary : {std::size_t{4096}, std::size_t{4096 + 65536}}) {
        for (std::size_t delta = 0; delta < 6; ++delta) {
            for (const bool closes : {true, false}) {
                SCOPED_TRACE(testing::Message() << boundary << " + " << delta << (closes ? " closing" : " breaking"));
                // head is 5 bytes, so with the body below the three quotes begin at offset
                // boundary + delta - 3 and delta 0 to 5 moves them and the byte after them across
                // the boundary.
                const std::string head = "G,\"a\n";
                const std::string body(boundary + delta - 3 - head.size(), 'y');
                // Without x the three quotes are a doubled quote followed by the closing one; with
                // x the closing quote runs on, and the reader falls back to reading line by line.
                const std::string input = head + body + "\"\"\"" + (closes ? "" : "x") + ",IfcWall,,,0,0\nH,b\n";
                for (const bool oneWay : {false, true}) {
                    const std::vector<ReadRecord> records = ReadRecords(input, oneWay);
                    if (closes) {
                        ASSERT_EQ(records.size(), 2u);
                        // The doubled quote reads as one quote at the end of the two-line field.
                        EXPECT_EQ(records[0].fields, (std::vector<std::string>{"G", "a\n" + body + "\"", "IfcWall", "", "", "0", "0"}));
                    } else {
                        ASSERT_EQ(records.size(), 3u);
                        // In the breaking case the first line reads alone, its quote kept, and the
                        // body line with its quotes and x starts the second record.
                        EXPECT_EQ(records[0].fields, (std::vector<std::string>{"G", "\"a"}));
                        EXPECT_EQ(records[1].fields.at(0), body + "\"\"\"x");
                    }
                    // Either way the plain row after it must still read as a record of its own.
                    EXPECT_EQ(records.back().fields, (std::vector<std::string>{"H", "b"}));
                }
            }
        }
    }
}

TEST(ResultCsv, AQuoteThatNeverClosesOverManyPiecesLosesNoLine)
{
    // The reader looks ahead to the end for the closing quote (from a file without keeping what it
    // reads), then reads every line after it as a row.
    std::string input = "A,\"x,IfcWall,,,0,0\n";
    // Enough rows that looking ahead for the closing quote runs through many input pieces.
    const int rows = 50000;
    for (int n = 0; n < rows; ++n) input += "G" + std::to_string(n) + ",Wall,IfcWall,P:a,,0,0\n";
    for (const bool oneWay : {false, true}) {
        SCOPED_TRACE(oneWay ? "one-way input" : "file");
        const std::vector<ReadRecord> records = ReadRecords(input, oneWay);
        // One record for the stray quote's own line, then one per row.
        ASSERT_EQ(records.size(), static_cast<std::size_t>(rows) + 1);
        EXPECT_EQ(records[0].fields, (std::vector<std::string>{"A", "\"x", "IfcWall", "", "", "0", "0"}));
        // Every 997th row is checked as a sample of the rows after the stray quote.
        for (int n = 0; n < rows; n += 997)
            EXPECT_EQ(records[static_cast<std::size_t>(n) + 1].fields,
                      (std::vector<std::string>{"G" + std::to_string(n), "Wall", "IfcWall", "P:a", "", "0", "0"}));
    }
}

TEST(ResultCsv, ReaderFieldBeyondTheRecordIsEmpty)
{
    std::istringstream in("A,one\n");
    Gridmark::ResultRowReader reader(in);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Field(1), "one");
    // An index past the last field gives an empty field, not a failure.
    EXPECT_EQ(reader.Field(6), "");
    EXPECT_FALSE(reader.Next());
}

TEST(ResultCsv, WriteResultFieldsRoundTripsThroughTheReader)
{
    const std::vector<std::vector<std::string>> rows = {
        {"G1", "Wall, \"A\"\nnext", "IfcWall", "Pset_A:p1", "", "1", "0"},
        {"G2", "Plain", "IfcDoor", "", "Pset_B:q", "0", "1"},
        {"G3", "", "", "", "", "", ""},
        {""},
        {"\r", "\n"},
    };
    std::ostringstream out;
    for (const auto& row : rows) {
        BV::Array<std::string> fields;
        for (const auto& field : row) fields.Push(field);
        Gridmark::WriteResultFields(out, fields);
    }
    // The one-field row {""} is written as "" so that it differs from a blank line, which reads
    // back with no fields; \r and \n are each quoted.
    EXPECT_EQ(out.str(), "G1,\"Wall, \"\"A\"\"\nnext\",IfcWall,Pset_A:p1,,1,0\nG2,Plain,IfcDoor,,Pset_B:q,0,1\n"
                         "G3,,,,,,\n\"\"\n\"\r\",\"\n\"\n");
    std::istringstream in(out.str());
    Gridmark::ResultRowReader reader(in);
    for (const auto& row : rows) {
        ASSERT_TRUE(reader.Next());
        // Every written row, the quoted empty field and the lone CR and LF included, must read
        // back unchanged.
        EXPECT_EQ(ToVector(reader.Fields()), row);
    }
    EXPECT_FALSE(reader.Next());
}

}  // namespace

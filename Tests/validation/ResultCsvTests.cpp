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

PropertySetTable Findings(std::initializer_list<std::pair<const char*, std::vector<const char*>>> entries)
{
    PropertySetTable table;
    for (const auto& [set, properties] : entries) {
        Gridmark::PropertyNameList& list = table[set];
        for (const char* property : properties) list.Push(property);
    }
    return table;
}

std::vector<std::string> ToVector(const BV::Array<std::string>& pieces)
{
    return {pieces.begin(), pieces.end()};
}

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
    for (const ListCase& c : cases) EXPECT_EQ(Gridmark::BuildListText(c.table).ToCStr(), c.text);
}

TEST(ResultCsv, WritesOneRowOnlyWhenThereAreFindings)
{
    EXPECT_EQ(Row("Wall 1", {}, {}), "");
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
    EXPECT_EQ(Row("", missing, {}, false), "2O2Fr$t4X7Zf8NOew3FLOH,,IfcWall,Pset_A:p1,,0,0\n");
    EXPECT_EQ(Row("", missing, {}), "2O2Fr$t4X7Zf8NOew3FLOH,,IfcWall,Pset_A:p1,,0,0\n");
    std::ostringstream out;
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
        {"Line\nbreak", "\"Line\nbreak\""},
        {"Carriage\rreturn", "\"Carriage\rreturn\""},
        {"Pset_A:p1;>x", "Pset_A:p1;>x"},
    };
    const PropertySetTable missing = Findings({{"Pset_A", {"p,1"}}});
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = Row(c.name, missing, {});
        EXPECT_EQ(line, std::string("2O2Fr$t4X7Zf8NOew3FLOH,") + c.written + ",IfcWall,\"Pset_A:p,1\",,0,0\n");
        std::istringstream in(line + line);
        Gridmark::ResultRowReader reader(in);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(reader.Next());
            EXPECT_EQ(ToVector(reader.Fields()),
                      (std::vector<std::string>{"2O2Fr$t4X7Zf8NOew3FLOH", c.name, "IfcWall", "Pset_A:p,1", "", "0",
                                                "0"}));
            EXPECT_EQ(reader.RecordText() + "\n", line);
        }
        EXPECT_FALSE(reader.Next());
    }
}

struct SplitCase {
    const char* text;
    char separator;
    std::vector<std::string> pieces;
};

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

TEST(ResultCsv, RecordsWithoutQuotesSplitAsSplitTextDoes)
{
    for (const char* text : {"a,b,c", "a,,b", ",a", "a,", "a,,", "abc", "", ",", "G,N,IfcWall,P:a;b,,0,1",
                             "a\"b,c\"", "a,b\"\""}) {
        BV::Array<std::string> fields;
        EXPECT_TRUE(Gridmark::SplitResultRecord(text, fields)) << text;
        EXPECT_EQ(ToVector(fields), ToVector(Gridmark::SplitText(text, ','))) << text;
    }
}

struct RecordCase {
    const char* text;
    bool complete;
    std::vector<std::string> fields;
};

TEST(ResultCsv, SplitsQuotedRecords)
{
    const RecordCase cases[] = {
        {"\"a,b\",c", true, {"a,b", "c"}},
        {"a,\"\"", true, {"a", ""}},
        {"\"x\"\"y\"", true, {"x\"y"}},
        {"\"two\nlines\",z", true, {"two\nlines", "z"}},
        {"\"open,", false, {"open,"}},
        {"a,\"open\nstill", false, {"a", "open\nstill"}},
        {"\"a\"b,c", true, {"ab", "c"}},  // text after a closing quote is kept
    };
    for (const RecordCase& c : cases) {
        BV::Array<std::string> fields;
        EXPECT_EQ(Gridmark::SplitResultRecord(c.text, fields), c.complete) << c.text;
        EXPECT_EQ(ToVector(fields), c.fields) << c.text;
    }
}

TEST(ResultCsv, AReusedFieldArrayHoldsOnlyTheNewRecord)
{
    // A reader splits every record into the same array: nothing of a longer earlier record may remain.
    BV::Array<std::string> reused;
    for (const char* text : {"G,a long element name,IfcWall,P:a;b,,0,1", "\"q,uoted\",x", "", "\"open,", "s",
                             "G,N,IfcSlab,,,1,0"}) {
        BV::Array<std::string> fresh;
        EXPECT_EQ(Gridmark::SplitResultRecord(text, reused), Gridmark::SplitResultRecord(text, fresh)) << text;
        EXPECT_EQ(ToVector(reused), ToVector(fresh)) << text;
    }
}

TEST(ResultCsv, ReaderTakesRecordsOverLinesAndKeepsTheirText)
{
    std::istringstream in("A,one,IfcWall,P:a,,0,0\n"
                          "\n"
                          "B,\"two\nlines\",IfcDoor,P:a,,1,0\n"
                          "C,last,IfcSlab,,P:b,0,1");
    Gridmark::ResultRowReader reader(in);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Field(1), "one");
    EXPECT_EQ(reader.RecordText(), "A,one,IfcWall,P:a,,0,0");
    ASSERT_TRUE(reader.Next());
    EXPECT_TRUE(reader.Fields().IsEmpty());
    EXPECT_EQ(reader.Field(0), "");
    EXPECT_EQ(reader.RecordText(), "");
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Fields().GetSize(), 7u);
    EXPECT_EQ(reader.Field(1), "two\nlines");
    EXPECT_EQ(reader.Field(5), "1");
    EXPECT_EQ(reader.RecordText(), "B,\"two\nlines\",IfcDoor,P:a,,1,0");
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.Field(6), "1");
    EXPECT_FALSE(reader.Next());
}

TEST(ResultCsv, ReaderKeepsAnUnclosedQuoteAtTheEnd)
{
    std::istringstream in("A,\"open\nrest,0");
    Gridmark::ResultRowReader reader(in);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(ToVector(reader.Fields()), (std::vector<std::string>{"A", "open\nrest,0"}));
    EXPECT_EQ(reader.RecordText(), "A,\"open\nrest,0");
    EXPECT_FALSE(reader.Next());
}

TEST(ResultCsv, WriteResultFieldsRoundTripsThroughTheReader)
{
    const std::vector<std::vector<std::string>> rows = {
        {"G1", "Wall, \"A\"\nnext", "IfcWall", "Pset_A:p1", "", "1", "0"},
        {"G2", "Plain", "IfcDoor", "", "Pset_B:q", "0", "1"},
    };
    std::ostringstream out;
    for (const auto& row : rows) {
        BV::Array<std::string> fields;
        for (const auto& field : row) fields.Push(field);
        Gridmark::WriteResultFields(out, fields);
    }
    EXPECT_EQ(out.str(), "G1,\"Wall, \"\"A\"\"\nnext\",IfcWall,Pset_A:p1,,1,0\nG2,Plain,IfcDoor,,Pset_B:q,0,1\n");
    std::istringstream in(out.str());
    Gridmark::ResultRowReader reader(in);
    for (const auto& row : rows) {
        ASSERT_TRUE(reader.Next());
        EXPECT_EQ(ToVector(reader.Fields()), row);
    }
    EXPECT_FALSE(reader.Next());
}

}  // namespace

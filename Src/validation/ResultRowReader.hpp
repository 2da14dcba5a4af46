#pragma once
// Reads result rows back: the one reader for every reader of the result CSV.

#include "BV/Array.hpp"

#include <cstdint>
#include <deque>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace Gridmark {

class ResultRowReader {
public:
    explicit ResultRowReader(std::istream& in) : in_(in) {}

    // Reads the next record. A line ends at "\n", "\r\n" or a lone "\r"; the line end is never part of a
    // field. Fields are split on ","; a field that begins with '"' runs to its closing quote ("" inside
    // standing for one quote) and may hold "," and line breaks, but only as the writer writes it: the
    // closing quote is followed by "," or the end of a line, and no line it takes in is itself a whole
    // row (seven fields or more when split on ","). Otherwise the line is read as it stands, split on ","
    // (a trailing "," gives no empty last field), so one stray quote never takes in a later row.
    // A line break inside a quoted field is read as "\n". A blank line is a record without fields.
    // False at the end of the stream. Cost is linear in the size of the input, whatever the quotes.
    bool Next();

    const BV::Array<std::string>& Fields() const { return fields_; }
    // The field, or an empty text when the record has fewer fields.
    const std::string& Field(std::size_t index) const;
    // The record's bytes as they stand in the input, without its final line end; a record over several
    // lines keeps its inner line ends as they stand.
    const std::string& RecordText() const { return text_; }
    // The record's final line end as it stands: "\n", "\r\n", "\r", or empty for a last line without one.
    std::string_view LineEnd() const { return end_; }

private:
    struct Line {
        std::string text;
        std::string_view end;
        std::uint64_t number = 0;
    };
    enum class LineSplit { Closed, Open, Broken };

    bool ReadLine(Line& line);
    LineSplit SplitQuoted(std::string_view line, bool continuing);
    void SplitPlain(std::string_view line);
    std::string& NextField();
    void EndFields();

    std::istream& in_;
    // The input's current "\n"-ended piece, handed out line by line at its "\r"s.
    std::string chunk_;
    std::size_t chunkAt_ = std::string::npos;
    bool chunkEnded_ = false;
    std::uint64_t linesRead_ = 0;
    // Lines read ahead for a quoted field that did not close, given out again in order.
    std::deque<Line> unread_;
    std::vector<Line> taken_;
    // A quoted field open at the end of any line before this one cannot close as the writer writes it:
    // the lines that follow were already found to end it badly. Keeps reading linear.
    std::uint64_t openFailsBefore_ = 0;

    Line line_;
    std::string text_;
    std::string_view end_;
    BV::Array<std::string> fields_;
    std::size_t used_ = 0;
};

}  // namespace Gridmark

#pragma once
// Reads result records back: the one reader for every reader of the result CSV.

#include "BV/Array.hpp"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace Gridmark {

class ResultRowReader {
public:
    explicit ResultRowReader(std::istream& in) : in_(in) {}

    // Reads the next record, as RFC 4180 defines one: fields separated by ","; a field that begins with
    // '"' runs to its closing quote ("" inside standing for one quote) and keeps every byte between,
    // "," and line breaks (LF, CR, CRLF) included; the record ends at the line end (LF, CRLF or a lone
    // CR) that follows outside quotes, or at the end of the input. A field that does not begin with '"'
    // is taken as it stands up to "," or the line end, a quote in it included. A blank line is a record
    // without fields; "a," holds two fields, the second empty.
    // A record malformed as a whole (a closing quote followed by something other than "," or the line
    // end, or a quote that never closes) is read as its first line alone, split on ",", and reading goes
    // on with the next line: a stray quote loses no line. False at the end of the input. Cost is linear
    // in the size of the input, whatever the quotes. Memory holds the record being read; a quote open
    // past its first line is followed to its end without keeping what is read when the input can be put
    // back where it was (a file), and kept otherwise.
    bool Next();

    const BV::Array<std::string>& Fields() const { return fields_; }
    // The field, or an empty text when the record has fewer fields.
    const std::string& Field(std::size_t index) const;
    // The record's bytes as they stand in the input, without its final line end; valid until the next
    // call of Next.
    std::string_view RecordText() const { return std::string_view(buffer_).substr(textStart_, textSize_); }
    // The record's final line end as it stands: "\n", "\r\n", "\r", or empty for a last line without one.
    std::string_view LineEnd() const { return end_; }
    // True when the input could not be read (not at its end, but failing).
    bool Failed() const { return in_.bad(); }

private:
    bool Fill();
    bool Has(std::size_t index);
    void Compact();
    std::size_t NextLineFeed(std::size_t from);
    std::size_t FindLineEnd(std::size_t from);
    std::size_t FindQuote(std::size_t from, std::size_t limit);
    std::size_t AfterLineEnd(std::size_t at);
    std::size_t LineStartBefore(std::size_t at) const;
    bool QuoteCloses(std::size_t from);
    bool SplitRecord(std::size_t start, std::size_t firstLineEnd, std::size_t& end);
    void SplitLine(std::size_t start, std::size_t end);
    std::string& NextField();
    void EndFields();

    std::istream& in_;
    // Input read but not yet given out as records, from buffer_[at_] on; buffer_[0] is byte base_ of the
    // input.
    std::string buffer_;
    std::size_t at_ = 0;
    std::uint64_t base_ = 0;
    bool inputEnded_ = false;
    std::size_t readSize_ = 0;
    // Where the input stood when reading began (-1: it cannot be put back), and the look ahead's buffer.
    bool originKnown_ = false;
    std::streampos origin_ = -1;
    std::string scratch_;
    // The input offsets [lineFeedFrom_, lineFeedTo_) hold no LF; lineFeedTo_ holds one when found.
    std::uint64_t lineFeedFrom_ = 0;
    std::uint64_t lineFeedTo_ = 0;
    bool lineFeedFound_ = false;
    // A record that begins before this input offset and leaves a quote open at the end of its first line
    // is malformed: an earlier record's quote, open over the same lines, was already found not to close.
    // Keeps reading linear.
    std::uint64_t openFailsBefore_ = 0;

    std::size_t textStart_ = 0;
    std::size_t textSize_ = 0;
    std::string_view end_;
    BV::Array<std::string> fields_;
    std::size_t used_ = 0;
};

}  // namespace Gridmark

#include "validation/ResultRowReader.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Gridmark {

namespace {

// Input is read in pieces that grow from the first to the largest, so that a small file costs little.
constexpr std::size_t FirstReadSize = 1 << 12;
constexpr std::size_t LargestReadSize = 1 << 16;
constexpr std::size_t NotFound = std::string::npos;
constexpr std::uint64_t EveryOffset = std::numeric_limits<std::uint64_t>::max();

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

bool ResultRowReader::Fill()
{
    if (inputEnded_) return false;
    const std::size_t before = buffer_.size();
    const std::size_t size = readSize_ == 0 ? FirstReadSize : readSize_;
    readSize_ = std::min(2 * size, LargestReadSize);
    buffer_.resize(before + size);
    in_.read(buffer_.data() + before, static_cast<std::streamsize>(size));
    const auto got = static_cast<std::size_t>(in_.gcount());
    buffer_.resize(before + got);
    if (!in_) inputEnded_ = true;
    return got > 0;
}

// Whether the input holds a byte at buffer index `index`, reading on as far as needed.
bool ResultRowReader::Has(std::size_t index)
{
    while (index >= buffer_.size()) {
        if (!Fill()) return false;
    }
    return true;
}

// Drops the records already given out once they fill half the buffer: each byte moves at most once on
// average, and a long look ahead is kept only while it is needed.
void ResultRowReader::Compact()
{
    if (at_ == 0 || at_ < buffer_.size() / 2) return;
    buffer_.erase(0, at_);
    base_ += at_;
    at_ = 0;
}

// The first line break at or after `from`, or the end of the input.
std::size_t ResultRowReader::FindLineEnd(std::size_t from)
{
    while (true) {
        const char* bytes = buffer_.data();
        for (std::size_t i = from; i < buffer_.size(); ++i) {
            if (IsLineBreak(bytes[i])) return i;
        }
        from = buffer_.size();
        if (!Fill()) return buffer_.size();
    }
}

// The first ",", line break or the end of the input at or after `from`.
std::size_t ResultRowReader::FindFieldEnd(std::size_t from)
{
    while (true) {
        const char* bytes = buffer_.data();
        for (std::size_t i = from; i < buffer_.size(); ++i) {
            const char c = bytes[i];
            if (c == ',' || IsLineBreak(c)) return i;
        }
        from = buffer_.size();
        if (!Fill()) return buffer_.size();
    }
}

// The first '"' at or after `from` and before `limit`; NotFound when there is none.
std::size_t ResultRowReader::FindQuote(std::size_t from, std::size_t limit)
{
    while (true) {
        const std::size_t stop = std::min(limit, buffer_.size());
        if (from < stop) {
            const void* quote = std::memchr(buffer_.data() + from, '"', stop - from);
            if (quote != nullptr) return static_cast<std::size_t>(static_cast<const char*>(quote) - buffer_.data());
        }
        if (stop == limit) return NotFound;
        from = stop;
        if (!Fill()) return NotFound;
    }
}

// The index after the line end at `at` (LF, CRLF or a lone CR); `at` itself at the end of the input.
std::size_t ResultRowReader::AfterLineEnd(std::size_t at)
{
    if (!Has(at)) return at;
    if (buffer_[at] == '\r' && Has(at + 1) && buffer_[at + 1] == '\n') return at + 2;
    return at + 1;
}

// The start of the line that holds `at`; a line break lies before `at` in the buffer.
std::size_t ResultRowReader::LineStartBefore(std::size_t at) const
{
    while (!IsLineBreak(buffer_[at - 1])) --at;
    return at;
}

std::string& ResultRowReader::NextField()
{
    // Field strings are reused from record to record and keep their capacity: after the first record no
    // field of the usual shape allocates.
    if (used_ == fields_.GetSize()) fields_.Push(std::string());
    std::string& field = fields_[used_++];
    field.clear();
    return field;
}

void ResultRowReader::EndFields()
{
    while (fields_.GetSize() > used_) fields_.Delete(fields_.GetSize() - 1);
}

// The line [start, end) split on "," as it stands.
void ResultRowReader::SplitLine(std::size_t start, std::size_t end)
{
    used_ = 0;
    std::size_t from = start;
    while (true) {
        const void* comma = std::memchr(buffer_.data() + from, ',', end - from);
        const std::size_t stop = comma != nullptr ? static_cast<std::size_t>(static_cast<const char*>(comma) - buffer_.data()) : end;
        NextField().assign(buffer_, from, stop - from);
        if (stop == end) return;
        from = stop + 1;
    }
}

// Splits the record that begins at `start` (its first line ends at firstLineEnd). True with `end` at the
// record's final line end when it is whole; false when it is malformed as a whole.
bool ResultRowReader::SplitRecord(std::size_t start, std::size_t firstLineEnd, std::size_t& end)
{
    used_ = 0;
    if (start == firstLineEnd) {
        end = start;
        return true;
    }
    std::size_t at = start;
    bool pastFirstLine = false;
    while (true) {
        std::string& field = NextField();
        if (Has(at) && buffer_[at] == '"') {
            ++at;
            while (true) {
                std::size_t quote = NotFound;
                if (!pastFirstLine) {
                    // Within the first line a quote is looked for only up to its end, so that a record
                    // already known to be malformed never reads further.
                    quote = FindQuote(at, firstLineEnd);
                    if (quote == NotFound) {
                        if (!Has(firstLineEnd)) return false;
                        pastFirstLine = true;
                        if (base_ + start < openFailsBefore_) return false;
                    }
                }
                if (quote == NotFound) quote = FindQuote(at, NotFound);
                if (quote == NotFound) {
                    // The quote never closes: neither does one open over any line from here on.
                    openFailsBefore_ = EveryOffset;
                    return false;
                }
                field.append(buffer_, at, quote - at);
                at = quote + 1;
                if (Has(at) && buffer_[at] == '"') {
                    field += '"';
                    ++at;
                    continue;
                }
                break;
            }
        } else {
            const std::size_t stop = FindFieldEnd(at);
            field.assign(buffer_, at, stop - at);
            at = stop;
        }
        if (!Has(at) || IsLineBreak(buffer_[at])) {
            end = at;
            return true;
        }
        if (buffer_[at] == ',') {
            ++at;
            continue;
        }
        // A closing quote followed by something else. A quote open at the end of any line before this
        // one runs into the same place.
        if (pastFirstLine) openFailsBefore_ = base_ + LineStartBefore(at);
        return false;
    }
}

bool ResultRowReader::Next()
{
    Compact();
    if (!Has(at_)) return false;
    const std::size_t start = at_;
    const std::size_t firstLineEnd = FindLineEnd(start);
    std::size_t end = firstLineEnd;
    if (!SplitRecord(start, firstLineEnd, end)) {
        end = firstLineEnd;
        SplitLine(start, end);
    }
    EndFields();
    const std::size_t next = AfterLineEnd(end);
    textStart_ = start;
    textSize_ = end - start;
    if (next == end)
        end_ = std::string_view();
    else if (next - end == 2)
        end_ = "\r\n";
    else
        end_ = buffer_[end] == '\n' ? std::string_view("\n") : std::string_view("\r");
    at_ = next;
    return true;
}

const std::string& ResultRowReader::Field(std::size_t index) const
{
    static const std::string empty;
    return index < fields_.GetSize() ? fields_[index] : empty;
}

}  // namespace Gridmark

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

std::size_t IndexOf(const void* found, const std::string& text)
{
    return static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

}  // namespace

bool ResultRowReader::Fill()
{
    if (inputEnded_) return false;
    if (!originKnown_) {
        origin_ = in_.tellg();
        originKnown_ = true;
    }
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
// average.
void ResultRowReader::Compact()
{
    if (at_ == 0 || at_ < buffer_.size() / 2) return;
    buffer_.erase(0, at_);
    base_ += at_;
    at_ = 0;
}

// The first LF at or after `from` in the buffer, or the buffer's end. Where the last search found none,
// the next one goes on from where it stopped: lines ended by lone CRs cost no search over the same bytes.
std::size_t ResultRowReader::NextLineFeed(std::size_t from)
{
    const std::uint64_t at = base_ + from;
    std::size_t searchFrom = from;
    if (lineFeedFrom_ <= at && at <= lineFeedTo_) {
        if (lineFeedFound_) return static_cast<std::size_t>(lineFeedTo_ - base_);
        searchFrom = static_cast<std::size_t>(lineFeedTo_ - base_);
    } else {
        lineFeedFrom_ = at;
    }
    const void* lineFeed = std::memchr(buffer_.data() + searchFrom, '\n', buffer_.size() - searchFrom);
    lineFeedFound_ = lineFeed != nullptr;
    lineFeedTo_ = base_ + (lineFeedFound_ ? IndexOf(lineFeed, buffer_) : buffer_.size());
    return static_cast<std::size_t>(lineFeedTo_ - base_);
}

// The first line break at or after `from`, or the end of the input.
std::size_t ResultRowReader::FindLineEnd(std::size_t from)
{
    while (true) {
        const std::size_t lineFeed = NextLineFeed(from);
        if (const void* cr = std::memchr(buffer_.data() + from, '\r', lineFeed - from)) return IndexOf(cr, buffer_);
        if (lineFeed < buffer_.size()) return lineFeed;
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
            if (const void* quote = std::memchr(buffer_.data() + from, '"', stop - from)) return IndexOf(quote, buffer_);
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

// Reads on from buffer index `from`, inside a quoted field at the start of a record's second line, as the
// record would be read: first what the buffer holds, then, without keeping it, the input beyond, which it
// puts back where the buffer ends. True when the record closes. When it does not, openFailsBefore_ takes
// the start of the line where it breaks (or every offset when the quote never closes), and the record
// need not be kept in memory to find that out: a stray quote early in a large file costs one more pass
// over it, not a copy of it. An input that cannot be put back answers true when the buffer does not tell:
// the walk then reads on and keeps what it reads.
bool ResultRowReader::QuoteCloses(std::size_t from)
{
    enum class State { InQuote, AfterQuote, AfterField, FieldStart, Unquoted };
    enum class Verdict { Open, Closes, Breaks };
    State state = State::InQuote;
    Verdict verdict = Verdict::Open;
    std::uint64_t lineStart = 0;  // of the line being read, as far as a quote's end can tell it
    const auto scan = [&](const char* bytes, std::size_t size, std::uint64_t offset) {
        std::size_t i = 0;
        while (i < size && verdict == Verdict::Open) {
            switch (state) {
            case State::InQuote: {
                const void* quote = std::memchr(bytes + i, '"', size - i);
                const std::size_t stop = quote != nullptr ? static_cast<std::size_t>(static_cast<const char*>(quote) - bytes) : size;
                for (std::size_t k = stop; k > i; --k) {
                    if (IsLineBreak(bytes[k - 1])) {
                        lineStart = offset + k;
                        break;
                    }
                }
                i = stop;
                if (quote != nullptr) {
                    ++i;
                    state = State::AfterQuote;
                }
                break;
            }
            case State::AfterQuote:
                if (bytes[i] == '"') {
                    ++i;
                    state = State::InQuote;
                } else {
                    state = State::AfterField;
                }
                break;
            case State::AfterField:
                if (bytes[i] == ',') {
                    ++i;
                    state = State::FieldStart;
                } else {
                    verdict = IsLineBreak(bytes[i]) ? Verdict::Closes : Verdict::Breaks;
                }
                break;
            case State::FieldStart:
                if (bytes[i] == '"') {
                    ++i;
                    state = State::InQuote;
                } else {
                    state = State::Unquoted;
                }
                break;
            case State::Unquoted:
                for (; i < size; ++i) {
                    if (bytes[i] == ',') {
                        ++i;
                        state = State::FieldStart;
                        break;
                    }
                    if (IsLineBreak(bytes[i])) {
                        verdict = Verdict::Closes;
                        break;
                    }
                }
                break;
            }
        }
    };

    scan(buffer_.data() + from, buffer_.size() - from, base_ + from);
    if (verdict == Verdict::Open && !inputEnded_) {
        // Beyond what the buffer holds: read on without keeping, then put the input back.
        const std::uint64_t resumeAt = base_ + buffer_.size();
        if (!originKnown_ || origin_ == std::streampos(-1) || in_.tellg() != origin_ + std::streamoff(resumeAt)) return true;
        std::uint64_t offset = resumeAt;
        scratch_.resize(LargestReadSize);
        while (verdict == Verdict::Open && in_) {
            in_.read(scratch_.data(), static_cast<std::streamsize>(scratch_.size()));
            const auto got = static_cast<std::size_t>(in_.gcount());
            scan(scratch_.data(), got, offset);
            offset += got;
        }
        // A read error leaves the input failing: nothing further is read, and the caller is told.
        if (in_.bad()) return true;
        in_.clear();
        if (!in_.seekg(origin_ + std::streamoff(resumeAt))) {
            in_.setstate(std::ios::badbit);
            return true;
        }
    }
    // At the end of the input a record ends wherever it stands, unless inside a quote.
    if (verdict == Verdict::Open && state != State::InQuote) verdict = Verdict::Closes;
    if (verdict == Verdict::Closes) return true;
    openFailsBefore_ = verdict == Verdict::Breaks ? lineStart : EveryOffset;
    return false;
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
        const std::size_t stop = comma != nullptr ? IndexOf(comma, buffer_) : end;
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
    std::size_t lineEnd = firstLineEnd;
    bool pastFirstLine = false;
    while (true) {
        std::string& field = NextField();
        if (at < lineEnd && buffer_[at] == '"') {
            ++at;
            while (true) {
                // Within the first line a quote is looked for only up to its end, so that a record already
                // known to be malformed never reads further.
                const std::size_t quote = FindQuote(at, pastFirstLine ? NotFound : firstLineEnd);
                if (quote == NotFound) {
                    if (pastFirstLine) {
                        // The quote never closes: neither does one open over any line from here on.
                        openFailsBefore_ = EveryOffset;
                        return false;
                    }
                    if (firstLineEnd == buffer_.size()) return false;
                    pastFirstLine = true;
                    if (base_ + start < openFailsBefore_ || !QuoteCloses(firstLineEnd)) return false;
                    continue;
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
            if (at > lineEnd) lineEnd = FindLineEnd(at);
        } else {
            const void* comma = std::memchr(buffer_.data() + at, ',', lineEnd - at);
            const std::size_t stop = comma != nullptr ? IndexOf(comma, buffer_) : lineEnd;
            field.assign(buffer_, at, stop - at);
            at = stop;
        }
        if (at == lineEnd) {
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

#include "validation/ResultRowReader.hpp"

#include "validation/ResultCsv.hpp"

#include <algorithm>
#include <limits>

namespace Gridmark {

namespace {

constexpr std::string_view LineFeed = "\n";
constexpr std::string_view CarriageReturnLineFeed = "\r\n";
constexpr std::string_view CarriageReturn = "\r";
constexpr std::uint64_t NoLine = std::numeric_limits<std::uint64_t>::max();

// A line that is a row on its own, as the plain format splits it: a quoted field never takes it in.
bool IsWholeRow(std::string_view line)
{
    if (line.empty()) return false;
    std::size_t fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    if (line.back() == ',') --fields;
    return fields >= ResultField::Count;
}

}  // namespace

bool ResultRowReader::ReadLine(Line& line)
{
    if (!unread_.empty()) {
        std::swap(line, unread_.front());
        unread_.pop_front();
        return true;
    }
    if (chunkAt_ == std::string::npos) {
        if (!std::getline(in_, chunk_)) return false;
        chunkEnded_ = !in_.eof();
        chunkAt_ = 0;
    }
    line.number = linesRead_++;
    const std::size_t cr = chunk_.find('\r', chunkAt_);
    if (cr == std::string::npos) {
        // The usual case, a whole "\n"-ended piece: the buffers change hands instead of copying.
        if (chunkAt_ == 0)
            line.text.swap(chunk_);
        else
            line.text.assign(chunk_, chunkAt_);
        line.end = chunkEnded_ ? LineFeed : std::string_view();
        chunkAt_ = std::string::npos;
    } else if (cr + 1 == chunk_.size() && chunkEnded_) {
        line.text.assign(chunk_, chunkAt_, cr - chunkAt_);
        line.end = CarriageReturnLineFeed;
        chunkAt_ = std::string::npos;
    } else {
        line.text.assign(chunk_, chunkAt_, cr - chunkAt_);
        line.end = CarriageReturn;
        chunkAt_ = cr + 1;
        // Only a piece without "\n" (the input's end) can end in a lone "\r".
        if (chunkAt_ == chunk_.size()) chunkAt_ = std::string::npos;
    }
    return true;
}

// Field strings are reused from record to record (and keep their capacity): after the first record no
// field of the usual shape allocates.
std::string& ResultRowReader::NextField()
{
    if (used_ == fields_.GetSize()) fields_.Push(std::string());
    std::string& field = fields_[used_++];
    field.clear();
    return field;
}

void ResultRowReader::EndFields()
{
    while (fields_.GetSize() > used_) fields_.Delete(fields_.GetSize() - 1);
}

void ResultRowReader::SplitPlain(std::string_view line)
{
    used_ = 0;
    std::size_t from = 0;
    while (from < line.size()) {
        std::size_t at = line.find(',', from);
        if (at == std::string_view::npos) at = line.size();
        NextField().assign(line.data() + from, at - from);
        from = at + 1;
    }
}

// Splits one line into fields, continuing the last field when it is a quoted field left open by the line
// before. Closed: the record ends here; Open: a quoted field runs on; Broken: a closing quote is followed
// by something other than "," or the line's end.
ResultRowReader::LineSplit ResultRowReader::SplitQuoted(std::string_view line, bool continuing)
{
    const std::size_t n = line.size();
    std::size_t i = 0;
    std::string* field = nullptr;
    bool quoted = continuing;
    if (continuing) {
        field = &fields_[used_ - 1];
        *field += '\n';
    }
    while (true) {
        if (!quoted) {
            if (i >= n) return LineSplit::Closed;
            field = &NextField();
            if (line[i] != '"') {
                std::size_t at = line.find(',', i);
                if (at == std::string_view::npos) at = n;
                field->assign(line.data() + i, at - i);
                if (at == n) return LineSplit::Closed;
                i = at + 1;
                continue;
            }
            ++i;
        }
        // Inside a quoted field.
        while (true) {
            const std::size_t quote = line.find('"', i);
            if (quote == std::string_view::npos) {
                field->append(line.data() + i, n - i);
                return LineSplit::Open;
            }
            field->append(line.data() + i, quote - i);
            i = quote + 1;
            if (i < n && line[i] == '"') {
                *field += '"';
                ++i;
                continue;
            }
            break;
        }
        quoted = false;
        if (i == n) return LineSplit::Closed;
        if (line[i] != ',') return LineSplit::Broken;
        ++i;
    }
}

bool ResultRowReader::Next()
{
    if (!ReadLine(line_)) return false;
    text_.swap(line_.text);
    end_ = line_.end;
    const std::uint64_t first = line_.number;

    used_ = 0;
    LineSplit split = SplitQuoted(text_, false);
    if (split == LineSplit::Open && first < openFailsBefore_) split = LineSplit::Broken;
    if (split == LineSplit::Open) {
        // Take in further lines while the quoted field runs on and no taken line is a row of its own.
        taken_.clear();
        std::uint64_t failedAt = NoLine;
        while (true) {
            Line& next = taken_.emplace_back();
            if (!ReadLine(next)) {
                taken_.pop_back();
                break;
            }
            if (IsWholeRow(next.text)) {
                failedAt = next.number;
                break;
            }
            split = SplitQuoted(next.text, true);
            if (split == LineSplit::Closed) break;
            if (split == LineSplit::Broken) {
                failedAt = next.number;
                break;
            }
        }
        if (split == LineSplit::Closed) {
            for (const Line& line : taken_) {
                text_.append(end_);
                text_ += line.text;
                end_ = line.end;
            }
        } else {
            split = LineSplit::Broken;
            openFailsBefore_ = failedAt;
            for (auto line = taken_.rbegin(); line != taken_.rend(); ++line) unread_.push_front(std::move(*line));
        }
        taken_.clear();
    }
    if (split == LineSplit::Broken) SplitPlain(text_);
    EndFields();
    return true;
}

const std::string& ResultRowReader::Field(std::size_t index) const
{
    static const std::string empty;
    return index < fields_.GetSize() ? fields_[index] : empty;
}

}  // namespace Gridmark

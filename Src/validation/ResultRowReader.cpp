#include "validation/ResultRowReader.hpp"

namespace Gridmark {

bool SplitResultRecord(std::string_view record, BV::Array<std::string>& fields)
{
    fields.Clear();
    const std::size_t n = record.size();
    std::size_t i = 0;
    while (i < n) {
        std::string field;
        if (record[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = record[i++];
                if (c != '"') {
                    field += c;
                } else if (i < n && record[i] == '"') {
                    field += '"';
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                fields.Push(std::move(field));
                return false;
            }
            // Text after the closing quote (a hand-edited file) is kept rather than dropped.
            while (i < n && record[i] != ',') field += record[i++];
        } else {
            std::size_t at = record.find(',', i);
            if (at == std::string_view::npos) at = n;
            field.assign(record.substr(i, at - i));
            i = at;
        }
        fields.Push(std::move(field));
        // i is at the end or at a ","; a "," at the very end closes no further field.
        ++i;
    }
    return true;
}

bool ResultRowReader::Next()
{
    std::string line;
    if (!std::getline(in_, line)) return false;
    text_ = std::move(line);
    while (!SplitResultRecord(text_, fields_)) {
        // An unclosed quote at the end of the file keeps what was read.
        if (!std::getline(in_, line)) break;
        text_ += '\n';
        text_ += line;
    }
    return true;
}

const std::string& ResultRowReader::Field(std::size_t index) const
{
    static const std::string empty;
    return index < fields_.GetSize() ? fields_[index] : empty;
}

}  // namespace Gridmark

#include "validation/ResultRowReader.hpp"

namespace Gridmark {

namespace {

// Hands out the fields of a record in turn, reusing the strings (and their capacity) the array already
// holds: a reader splits thousands of records of the same shape, so after the first no field allocates.
class FieldSlots {
public:
    explicit FieldSlots(BV::Array<std::string>& fields) : fields_(fields) {}
    ~FieldSlots()
    {
        while (fields_.GetSize() > used_) fields_.Delete(fields_.GetSize() - 1);
    }
    FieldSlots(const FieldSlots&) = delete;
    FieldSlots& operator=(const FieldSlots&) = delete;

    std::string& Next()
    {
        if (used_ == fields_.GetSize()) fields_.Push(std::string());
        std::string& field = fields_[used_++];
        field.clear();
        return field;
    }

private:
    BV::Array<std::string>& fields_;
    std::size_t used_ = 0;
};

}  // namespace

bool SplitResultRecord(std::string_view record, BV::Array<std::string>& fields)
{
    FieldSlots slots(fields);
    const std::size_t n = record.size();
    std::size_t i = 0;
    while (i < n) {
        std::string& field = slots.Next();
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
            if (!closed) return false;
            // Text after the closing quote (a hand-edited file) is kept rather than dropped.
            while (i < n && record[i] != ',') field += record[i++];
        } else {
            std::size_t at = record.find(',', i);
            if (at == std::string_view::npos) at = n;
            field.assign(record.data() + i, at - i);
            i = at;
        }
        // i is at the end or at a ","; a "," at the very end closes no further field.
        ++i;
    }
    return true;
}

bool ResultRowReader::Next()
{
    // Both buffers keep their capacity from record to record.
    if (!std::getline(in_, line_)) return false;
    text_.swap(line_);
    while (!SplitResultRecord(text_, fields_)) {
        // An unclosed quote at the end of the file keeps what was read.
        if (!std::getline(in_, line_)) break;
        text_ += '\n';
        text_ += line_;
    }
    return true;
}

const std::string& ResultRowReader::Field(std::size_t index) const
{
    static const std::string empty;
    return index < fields_.GetSize() ? fields_[index] : empty;
}

}  // namespace Gridmark

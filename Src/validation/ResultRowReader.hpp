#pragma once
// Reads result rows back: the one reader for every reader of the result CSV.

#include "BV/Array.hpp"

#include <istream>
#include <string>
#include <string_view>

namespace Gridmark {

// Splits one record into its fields. Unquoted fields are taken as they stand, split on "," exactly as
// SplitText does (a trailing "," gives no empty last field, an empty record no field); a field that
// begins with '"' runs to its closing quote, "" inside it standing for one quote, and may hold ","
// and line breaks. False when the record ends inside a quoted field; the fields then hold what was read.
bool SplitResultRecord(std::string_view record, BV::Array<std::string>& fields);

class ResultRowReader {
public:
    explicit ResultRowReader(std::istream& in) : in_(in) {}

    // Reads the next record: one line, or more while a quoted field is open. False at the end of the
    // stream. A blank line is a record without fields.
    bool Next();

    const BV::Array<std::string>& Fields() const { return fields_; }
    // The field, or an empty text when the record has fewer fields.
    const std::string& Field(std::size_t index) const;
    // The record's lines as read, joined by "\n", without the final line end: what a copy writes back.
    const std::string& RecordText() const { return text_; }

private:
    std::istream& in_;
    std::string line_;
    std::string text_;
    BV::Array<std::string> fields_;
};

}  // namespace Gridmark

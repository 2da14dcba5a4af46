#pragma once
// Sets the deleted or the issue flag of given rows of the result CSV, the only change made to the file
// after a validation run wrote it.

#include "BV/Array.hpp"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace Gridmark {

// The flag field a rewrite sets: a result row's field number.
using ResultFlagColumn = std::int8_t;
inline constexpr ResultFlagColumn DeletedFlagColumn = 5;
inline constexpr ResultFlagColumn IssueFlagColumn = 6;

// The file a rewrite writes before it replaces the CSV: the path without its last four characters
// (".csv"), then "-.csv"; a path shorter than four characters is kept whole.
std::string ResultRewritePath(const std::string& csvPath);

// Copies the records of csv to rewrite: a record whose GlobalId (field 0) equals a key is written back
// with exactly seven fields, its flag set to "1", ended as it was (by "\n" when it had no line end);
// every other record is copied byte for byte, its line end included, in order. True when every record
// was read and written.
bool CopyMarkingRows(std::istream& csv, std::ostream& rewrite, ResultFlagColumn column, const BV::Array<std::string>& keys);

// Resolves ResultFilePath, then rewrites the CSV through CopyMarkingRows. The CSV is replaced only when
// the whole copy was written; otherwise it stays as it was and the temporary file is removed. True when
// the CSV was replaced; false when it could not be read (missing, not a regular file), the copy could
// not be written or put in its place, or the column is neither 5 nor 6. No message in any case.
[[nodiscard]] bool MarkResultRows(ResultFlagColumn column, BV::Array<std::string> keys);

}  // namespace Gridmark

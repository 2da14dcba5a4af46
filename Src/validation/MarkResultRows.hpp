#pragma once
// Sets the deleted or the issue flag of given rows of the result CSV, the only change made to the file
// after a validation run wrote it.

#include "BV/Array.hpp"

#include <cstdint>
#include <string>

namespace Gridmark {

// The flag field a rewrite sets: a result row's field number.
using ResultFlagColumn = std::int8_t;
inline constexpr ResultFlagColumn DeletedFlagColumn = 5;
inline constexpr ResultFlagColumn IssueFlagColumn = 6;

// The file a rewrite writes before it replaces the CSV: the path without its last four characters
// (".csv"), then "-.csv"; a path shorter than four characters is kept whole.
std::string ResultRewritePath(const std::string& csvPath);

// Resolves ResultFilePath, then rewrites the CSV with the flag set to "1" on every row whose GlobalId
// (field 0) equals a key; a marked row is written back with exactly seven fields, every other row as it
// was read. The CSV is replaced only when the whole copy was written; otherwise it stays as it was and
// the temporary file is removed. A column other than 5 or 6 changes nothing. No message in any case.
void MarkResultRows(ResultFlagColumn column, BV::Array<std::string> keys);

}  // namespace Gridmark

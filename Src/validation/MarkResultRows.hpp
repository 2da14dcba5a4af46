#pragma once
// Sets the deleted or the issue flag of given rows of the result CSV, the only change made to the file
// after a validation run wrote it.

#include "validation/ResultRowReader.hpp"

#include "BV/Array.hpp"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Gridmark {

// The flag field a rewrite sets: a result row's field number.
using ResultFlagColumn = std::int8_t;
inline constexpr ResultFlagColumn DeletedFlagColumn = 5;
inline constexpr ResultFlagColumn IssueFlagColumn = 6;

// What a rewrite did. Keys are GlobalIds as the file holds them, compared byte for byte.
struct ResultMarking {
    // The CSV was replaced by its rewrite.
    bool replaced = false;
    // In step with the keys: whether the file now holds the flag in a record carrying that key.
    std::vector<bool> keyMarked;

    bool IsMarked(std::size_t key) const { return replaced && key < keyMarked.size() && keyMarked[key]; }
};

// The file a rewrite writes before it replaces the CSV: the path without its last four characters
// (".csv"), then "-.csv"; a path shorter than four characters is kept whole.
std::string ResultRewritePath(const std::string& csvPath);

// Copies the records of csv to rewrite: a record whose GlobalId (field 0) equals a key is written back
// with exactly seven fields, its flag set to "1", as the writer writes fields, ended as it was (by "\n"
// when it had no line end); every other record is copied byte for byte, its line end included, in order.
// keyMarked gets, for each key, whether a record carried it. True when every record was read and written.
bool CopyMarkingRows(ResultRowReader& csv, std::ostream& rewrite, ResultFlagColumn column,
                     const BV::Array<std::string>& keys, std::vector<bool>& keyMarked);

// Resolves ResultFilePath, then rewrites the CSV through CopyMarkingRows. The CSV is replaced only when
// the whole copy was written; otherwise it stays as it was and the temporary file is removed, and no key
// counts as marked. Not replaced either when the CSV cannot be read (missing, not a regular file), the
// copy cannot be written or put in its place, or the column is neither 5 nor 6. No message in any case;
// an exception (out of memory) goes on to the caller with the CSV as it was.
[[nodiscard]] ResultMarking MarkResultRows(ResultFlagColumn column, BV::Array<std::string> keys);

}  // namespace Gridmark

#pragma once
// The text of one result row's missing properties and missing values, as the comments view shows it and
// as an issue's comment carries it.

#include "BV/UniString.hpp"

#include <string>

namespace Gridmark {

// "Missing Properties:\n", then per group four blanks, the set name and ":\n", and per property eight
// blanks, the name and "\n"; then the same under "Missing Values:\n". An empty field adds nothing.
BV::UniString RowCommentText(const std::string& missingProperties, const std::string& missingValues);

}  // namespace Gridmark

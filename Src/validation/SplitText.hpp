#pragma once
// Splits a narrow text into pieces at one separator character, as a stream read up to a delimiter would.

#include "BV/Array.hpp"

#include <string>

namespace Gridmark {

// Pieces between separators, untrimmed. Two separators in a row give an empty piece, a leading separator
// an empty first piece; a trailing separator gives no empty last piece, and an empty text no piece.
BV::Array<std::string> SplitText(std::string text, char separator);

}  // namespace Gridmark

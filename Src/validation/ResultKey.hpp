#pragma once
// An element's row key in the result CSV: its GlobalId as the file holds it. Every reader finds a row's
// element by these bytes, so two elements must never be written under one key.

#include <ifcparse/IfcFile.h>

#include <optional>
#include <string>
#include <string_view>

namespace Gridmark {

// The GlobalId as the row writes it: byte for byte, up to a zero byte, which the row cannot hold. An unset
// GlobalId is written as an empty field.
std::string_view WrittenResultKey(std::string_view globalId);

// Two checked instances whose GlobalIds are written under one key.
struct ResultKeyCollision {
    std::string key;     // as written
    std::string first;   // "#12 IfcWall"
    std::string second;
};

// Looks at every instance the check walks (products and systems) when some GlobalId is not written as the
// file holds it (unset, or holding a zero byte); otherwise every key is the file's own GlobalId.
std::optional<ResultKeyCollision> FindResultKeyCollision(IfcParse::IfcFile& file);

}  // namespace Gridmark

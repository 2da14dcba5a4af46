#pragma once
// A result row's host element, found by the row's IFC GlobalId through the host's IFC object accessor.

#include "BV/UniString.hpp"
#include "SDK/API_Guid.hpp"

#include <optional>

namespace Gridmark {

// The host element of the first object carrying the GlobalId; none when the host answers an error or
// knows no such object. Asks the host afresh every time.
std::optional<API_Guid> FindRowElement(const BV::UniString& globalId);

}  // namespace Gridmark

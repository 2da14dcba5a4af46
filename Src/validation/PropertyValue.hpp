#pragma once
// Whether the value of a single-value property counts as empty.

#include "BV/StrToValue.hpp"
#include "BV/UniString.hpp"

#include <ifcparse/Ifc4.h>

#include <cstdint>

namespace Gridmark {

// The value's argument in STEP form, for IfcLabel('abc') the text 'abc' with its quotes.
BV::UniString ValueText(const Ifc4::IfcValue& value);

// True when a value whose argument is of the given kind and whose ValueText is valueText counts as empty:
// a zero number, an empty quoted text, a boolean that is neither .T. nor .F.; never for other kinds.
bool IsEmptyValue(IfcUtil::ArgumentType kind, const BV::UniString& valueText);

// The platform's integer conversion over the whole text.
bool TextToInteger(const BV::UniString& text, std::int32_t& value, BV::ToValueMode mode, BV::TrimWSMode whiteSpace);

// The answer of IsEmptyValue(kind, ValueText(value)) for a value's set argument, taken from the stored
// argument itself: writing each value out as STEP text would cost more than reading the file did.
bool IsEmptyArgument(const AttributeValue& argument);

}  // namespace Gridmark

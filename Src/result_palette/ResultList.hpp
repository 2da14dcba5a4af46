#pragma once
// How one result row becomes one row of the result palette's list.

#include "validation/ResultRowReader.hpp"

#include "TQ/ListBox.hpp"

namespace Gridmark {

// Tab fields of the result list.
namespace ListField {
constexpr short Issue = 1;
constexpr short ElementId = 2;
constexpr short IfcType = 3;
constexpr short Description = 4;
constexpr short Count = 4;
}  // namespace ListField

inline constexpr char FlagSet[] = "1";

// Fills list row `row` from the record: field 2 the element name, field 3 the IFC type, field 4 what is
// missing, field 1 the issue icon when the issue flag is set.
void ShowResultRow(TQ::ListBox& list, short row, const ResultRowReader& record);
// The same with the IFC type already made a UniString (the loader keeps it for its type list).
void ShowResultRow(TQ::ListBox& list, short row, const ResultRowReader& record, const BV::UniString& ifcType);

// A flag counts only when its field is exactly "1".
bool IsFlagSet(const std::string& field);

}  // namespace Gridmark

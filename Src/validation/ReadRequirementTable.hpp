#pragma once
// Reads the Industry Mapping workbook into the requirement table of one validation run.

#include "validation/RequirementTable.hpp"

#include "BV/UniString.hpp"

#include <cstddef>
#include <string>

namespace Gridmark {

// Rows of the workbook's third sheet (after its header row) whose discipline (column H) is the chosen
// one, or every row when "All" is chosen, except rows whose property set (column K) is "N.A".
// False, with the table left empty, when the workbook cannot be loaded or has no third sheet; whyNot (when
// given) then says why in words for the user. Running out of memory while reading is such a failure.
bool ReadRequirementTable(const BV::UniString& workbookPath, const BV::UniString& discipline, RequirementTable& table,
                          std::string* whyNot = nullptr);

// The most text, in UTF-16 units, the rows of one workbook may hold together (every cell of columns H to L
// read, taken or not). The table copies a row's texts however many rows share one string of the workbook,
// so a small file could otherwise fill memory. Tests lower it; 0 restores the default (512 MiB).
void SetRequirementTextBudget(std::size_t units);

}  // namespace Gridmark

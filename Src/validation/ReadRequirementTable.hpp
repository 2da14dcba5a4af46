#pragma once
// Reads the Industry Mapping workbook into the requirement table of one validation run.

#include "validation/RequirementTable.hpp"

#include "BV/UniString.hpp"

namespace Gridmark {

// Rows of the workbook's third sheet (after its header row) whose discipline (column H) is the chosen
// one, or every row when "All" is chosen, except rows whose property set (column K) is "N.A".
// False, with the table left empty, when the workbook cannot be loaded or has no third sheet.
bool ReadRequirementTable(const BV::UniString& workbookPath, const BV::UniString& discipline, RequirementTable& table);

}  // namespace Gridmark

#pragma once
// The Industry Mapping workbook that matches the synthetic model: requirement rows over its classes
// for the disciplines ARC, STR and MEP, plus rows the check passes over (N.A sets, classes the model
// lacks).

#include "support/WorkbookBuilder.hpp"

#include <filesystem>
#include <vector>

namespace GridmarkBench {

std::vector<GridmarkTest::MappingRow> SyntheticRequirementRows();

// Throws std::runtime_error when the file cannot be written.
void WriteSyntheticWorkbook(const std::filesystem::path& xlsxPath);

}  // namespace GridmarkBench

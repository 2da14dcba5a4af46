#pragma once
// A workbook written part by part, for layouts and damage the builder does not make: sheets S1, S2, ...
// whose parts are xl/worksheets/sheetN.xml, each given as the inner XML of its <worksheet> element, and
// the items of the shared string table when there is one.

#include <filesystem>
#include <string>
#include <vector>

namespace GridmarkTest {

// Throws std::runtime_error when the file cannot be written.
void WriteRawWorkbook(const std::filesystem::path& path, const std::vector<std::string>& sheets,
                      const std::string& sharedStrings = "");

}  // namespace GridmarkTest

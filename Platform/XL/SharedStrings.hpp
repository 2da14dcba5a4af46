#pragma once
// The workbook's shared string table (xl/sharedStrings.xml): string cells refer to it by index.

#include <string>
#include <vector>

namespace XL {

class ZipPackage;

using SharedStrings = std::vector<std::u16string>;

bool ParseSharedStrings(ZipPackage& package, const std::string& partName, SharedStrings& strings, std::string& error);

}  // namespace XL

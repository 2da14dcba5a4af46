#pragma once
// The workbook's shared string table (xl/sharedStrings.xml): string cells refer to it by index.

#include "XL/TextPool.hpp"

#include <string>

namespace XL {

class ZipPackage;

using SharedStrings = TextPool;

bool ParseSharedStrings(ZipPackage& package, const std::string& partName, SharedStrings& strings, std::string& error);

}  // namespace XL

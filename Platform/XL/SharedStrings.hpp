#pragma once
// The workbook's shared string table (xl/sharedStrings.xml): string cells refer to it by index.

#include "XL/TextPool.hpp"

#include <string>

namespace XL {

class ZipPackage;

using SharedStrings = TextPool;

// Reads the table into strings. The parser and the text being gathered are charged to budget, the one
// strings charges its texts to.
bool ParseSharedStrings(ZipPackage& package, const std::string& partName, SharedStrings& strings,
                        MemoryBudget& budget, std::string& error);

}  // namespace XL

#pragma once
// Where the parts of a workbook file are: the worksheets in the workbook's sheet order, as
// xl/workbook.xml lists them and its relationships resolve them, and the shared string table.

#include "XL/ZipPackage.hpp"

#include <string>
#include <vector>

namespace XL {

struct WorkbookLayout {
    struct SheetPart {
        std::string name;
        std::string part;
    };
    std::vector<SheetPart> sheets;
    std::string sharedStringsPart;  // empty when the workbook has none
};

bool ReadWorkbookLayout(ZipPackage& package, WorkbookLayout& layout, std::string& error);

// A relationship target resolved against the folder of the part that holds it ("xl/"), as a part name.
std::string ResolvePartName(const std::string& sourceFolder, const std::string& target);

}  // namespace XL

#pragma once
// Where the parts of a workbook file are: the worksheets in the workbook's sheet order, as
// xl/workbook.xml lists them and its relationships resolve them, and the shared string table.

#include "XL/MemoryBudget.hpp"
#include "XL/ZipPackage.hpp"

#include <deque>
#include <string>

namespace XL {

struct WorkbookLayout {
    explicit WorkbookLayout(MemoryBudget& budget) : charge(budget) {}

    struct SheetPart {
        std::string name;
        std::string part;
    };
    std::deque<SheetPart> sheets;
    std::string sharedStringsPart;  // empty when the workbook has none
    BudgetCharge charge;            // of sheets
};

// Fills an empty layout; the lists read on the way, and the layout's sheets, are charged to budget.
bool ReadWorkbookLayout(ZipPackage& package, MemoryBudget& budget, WorkbookLayout& layout, std::string& error);

// A relationship target resolved against the folder of the part that holds it ("xl/"), as a part name.
std::string ResolvePartName(const std::string& sourceFolder, const std::string& target);

}  // namespace XL

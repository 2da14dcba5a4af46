#include "XL/MemoryBudget.hpp"

#include "XL/Book.hpp"

#include <atomic>

namespace XL {

namespace {
std::atomic<std::uint64_t> workbookMemoryBudget{512ull * 1024 * 1024};
}  // namespace

std::uint64_t SetWorkbookMemoryBudget(std::uint64_t bytes) { return workbookMemoryBudget.exchange(bytes); }
std::uint64_t WorkbookMemoryBudget() { return workbookMemoryBudget.load(); }

bool MemoryBudget::TryCharge(std::uint64_t bytes)
{
    if (bytes > limit_ - used_) return false;
    used_ += bytes;
    return true;
}

namespace {
std::string MiB(std::uint64_t bytes)
{
    // Whole MiB where the figure is one, else the exact count, so small test limits still read right.
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

std::string OverBudget(const MemoryBudget& budget, const std::string& partName)
{
    return "the workbook needs more than " + MiB(budget.Limit()) + " of memory (while reading " + partName + ")";
}

}  // namespace XL

#pragma once
// What one book may hold in memory while it reads a workbook and afterwards: the cells with a value, the
// texts and their index entries, the lists of sheets and relationships, and the working memory of the
// XML parser, the text being gathered and the cell sort. Each holder charges what it holds as it grows
// and gives it back when it lets go, so the budget bounds the memory a workbook costs, whatever its
// parts expand to.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace XL {

// Raised where a charge does not fit; the reader turns it into the reason the workbook is refused.
class BudgetExceeded final : public std::exception {
public:
    const char* what() const noexcept override { return "the workbook's memory budget is spent"; }
};

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t limit) : limit_(limit) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // False, charging nothing, when the bytes do not fit.
    bool TryCharge(std::uint64_t bytes);
    void Release(std::uint64_t bytes) { used_ -= bytes; }

    std::uint64_t Limit() const { return limit_; }
    std::uint64_t Used() const { return used_; }

private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
};

// One holder's part of a budget, given back when the holder goes.
class BudgetCharge {
public:
    explicit BudgetCharge(MemoryBudget& budget) : budget_(&budget) {}
    ~BudgetCharge() { ReleaseAll(); }
    BudgetCharge(const BudgetCharge&) = delete;
    BudgetCharge& operator=(const BudgetCharge&) = delete;

    // Throws BudgetExceeded when the bytes do not fit.
    void Add(std::uint64_t bytes)
    {
        if (!TryAdd(bytes)) throw BudgetExceeded();
    }
    bool TryAdd(std::uint64_t bytes)
    {
        if (!budget_->TryCharge(bytes)) return false;
        held_ += bytes;
        return true;
    }
    void Drop(std::uint64_t bytes)
    {
        budget_->Release(bytes);
        held_ -= bytes;
    }
    void ReleaseAll() { Drop(held_); }
    std::uint64_t Held() const { return held_; }

private:
    MemoryBudget* budget_;
    std::uint64_t held_ = 0;
};

// What a std::string of this text holds, its object and its characters (charged whether or not the
// library keeps short ones inside the object).
inline std::uint64_t HeldBytes(std::string_view text) { return sizeof(std::string) + text.size() + 1; }

// The budget a book takes when it loads a workbook (SetWorkbookMemoryBudget).
std::uint64_t WorkbookMemoryBudget();

// The reason a workbook over its budget is refused.
std::string OverBudget(const MemoryBudget& budget, const std::string& partName);

}  // namespace XL

// The Book of an .xlsx file.

#include "XL/Book.hpp"

#include "XL/MemoryBudget.hpp"
#include "XL/SharedStrings.hpp"
#include "XL/WorkbookLayout.hpp"
#include "XL/Worksheet.hpp"
#include "XL/ZipPackage.hpp"

#include "BV/UniString.hpp"
#include "FW/PathMapping.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace XL {

namespace {

// The add-on reads the third worksheet; a workbook without one is not an Industry Mapping workbook.
constexpr std::size_t RequiredSheets = 3;

std::string SheetCount(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " sheet" : " sheets");
}

// The workbook layout and shared strings are read at load, with the third worksheet, which load() must
// vouch for; any other worksheet is read when first asked for. A part that several sheets name is read
// once, and a part no one asks for is never inflated. Everything one load reads shares one budget.
class XlsxBook final : public Book {
public:
    bool load(const char16_t* path, const char16_t* /*tempFile*/) override
    {
        Reset();
        if (path == nullptr || *path == u'\0') return Failed("no workbook path given");
        const std::string hostPath = BV::Utf::ToUtf8(path);
        const std::string nativePath = FW::ToNativePath(hostPath);

        opened_ = std::make_unique<Opened>(WorkbookMemoryBudget());
        Opened& opened = *opened_;
        std::string error;
        if (!opened.package.Open(nativePath, error)) return Failed(error);
        if (!ReadWorkbookLayout(opened.package, opened.budget, opened.layout, error)) return Failed(error);
        if (opened.layout.sheets.size() < RequiredSheets) {
            return Failed("the workbook has " + SheetCount(opened.layout.sheets.size()) +
                          "; the requirements are read from the third");
        }
        if (!opened.layout.sharedStringsPart.empty() &&
            !ParseSharedStrings(opened.package, opened.layout.sharedStringsPart, opened.shared, opened.budget, error)) {
            return Failed(error);
        }
        if (SheetAt(RequiredSheets - 1) == nullptr) return Failed(error_);
        return true;
    }

    Sheet* getSheet(int index) override
    {
        return index >= 0 ? SheetAt(static_cast<std::size_t>(index)) : nullptr;
    }

    const char* errorMessage() const override { return error_.c_str(); }

    void release() override { delete this; }

private:
    // What one load holds; the budget outlives every charge made to it.
    struct Opened {
        explicit Opened(std::uint64_t budgetLimit) : budget(budgetLimit), layout(budget), shared(budget) {}
        MemoryBudget budget;
        ZipPackage package;
        WorkbookLayout layout;
        SharedStrings shared;
        std::unordered_map<std::string, std::unique_ptr<Worksheet>> parsed;
    };

    Worksheet* SheetAt(std::size_t index)
    {
        if (opened_ == nullptr || index >= opened_->layout.sheets.size()) return nullptr;
        Opened& opened = *opened_;
        const WorkbookLayout::SheetPart& entry = opened.layout.sheets[index];
        if (const auto read = opened.parsed.find(entry.part); read != opened.parsed.end()) return read->second.get();
        auto sheet = std::make_unique<Worksheet>(opened.shared, opened.budget);
        std::string error;
        if (!sheet->Parse(opened.package, entry.part, error)) {
            error_ = "worksheet \"" + entry.name + "\": " + error;
            return nullptr;
        }
        return opened.parsed.emplace(entry.part, std::move(sheet)).first->second.get();
    }

    void Reset()
    {
        opened_.reset();
        error_ = "ok";
    }

    bool Failed(std::string reason)
    {
        Reset();
        error_ = std::move(reason);
        return false;
    }

    std::unique_ptr<Opened> opened_;
    std::string error_ = "ok";
};

}  // namespace

}  // namespace XL

XL::Book* xlCreateXMLBookW() { return new XL::XlsxBook(); }

// The Book of an .xlsx file.

#include "XL/Book.hpp"

#include "XL/SharedStrings.hpp"
#include "XL/WorkbookLayout.hpp"
#include "XL/Worksheet.hpp"
#include "XL/ZipPackage.hpp"

#include "BV/UniString.hpp"
#include "FW/PathMapping.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
// once, and a part no one asks for is never inflated.
class XlsxBook final : public Book {
public:
    bool load(const char16_t* path, const char16_t* /*tempFile*/) override
    {
        Reset();
        if (path == nullptr || *path == u'\0') return Failed("no workbook path given");
        const std::string hostPath = BV::Utf::ToUtf8(path);
        const std::string nativePath = FW::ToNativePath(hostPath);

        package_ = std::make_unique<ZipPackage>();
        std::string error;
        if (!package_->Open(nativePath, error)) return Failed(error);
        WorkbookLayout layout;
        if (!ReadWorkbookLayout(*package_, layout, error)) return Failed(error);
        if (layout.sheets.size() < RequiredSheets) {
            return Failed("the workbook has " + SheetCount(layout.sheets.size()) +
                          "; the requirements are read from the third");
        }
        if (!layout.sharedStringsPart.empty() &&
            !ParseSharedStrings(*package_, layout.sharedStringsPart, shared_, error)) {
            return Failed(error);
        }
        sheets_ = std::move(layout.sheets);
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
    Worksheet* SheetAt(std::size_t index)
    {
        if (package_ == nullptr || index >= sheets_.size()) return nullptr;
        const WorkbookLayout::SheetPart& entry = sheets_[index];
        if (const auto read = parsed_.find(entry.part); read != parsed_.end()) return read->second.get();
        auto sheet = std::make_unique<Worksheet>(shared_);
        std::string error;
        if (!sheet->Parse(*package_, entry.part, error)) {
            error_ = "worksheet \"" + entry.name + "\": " + error;
            return nullptr;
        }
        return parsed_.emplace(entry.part, std::move(sheet)).first->second.get();
    }

    void Reset()
    {
        parsed_.clear();
        sheets_.clear();
        shared_.clear();
        package_.reset();
        error_ = "ok";
    }

    bool Failed(std::string reason)
    {
        Reset();
        error_ = std::move(reason);
        return false;
    }

    std::unique_ptr<ZipPackage> package_;
    SharedStrings shared_;
    std::vector<WorkbookLayout::SheetPart> sheets_;
    std::unordered_map<std::string, std::unique_ptr<Worksheet>> parsed_;
    std::string error_ = "ok";
};

}  // namespace

}  // namespace XL

XL::Book* xlCreateXMLBookW() { return new XL::XlsxBook(); }

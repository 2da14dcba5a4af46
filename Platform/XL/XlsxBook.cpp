// The Book of an .xlsx file: everything is read at load, so the sheets answer from memory.

#include "XL/Book.hpp"

#include "XL/SharedStrings.hpp"
#include "XL/WorkbookLayout.hpp"
#include "XL/Worksheet.hpp"
#include "XL/ZipPackage.hpp"

#include "BV/UniString.hpp"
#include "FW/PathMapping.hpp"

#include <memory>
#include <string>
#include <vector>

namespace XL {

namespace {

// The add-on reads the third worksheet; a workbook without one is not an Industry Mapping workbook.
constexpr std::size_t RequiredSheets = 3;

class XlsxBook final : public Book {
public:
    bool load(const char16_t* path, const char16_t* /*tempFile*/) override
    {
        Reset();
        if (path == nullptr || *path == u'\0') return Failed("no workbook path given");
        const std::string hostPath = BV::Utf::ToUtf8(path);
        const std::string nativePath = FW::ToNativePath(hostPath);

        ZipPackage package;
        std::string error;
        if (!package.Open(nativePath, error)) return Failed(error);
        WorkbookLayout layout;
        if (!ReadWorkbookLayout(package, layout, error)) return Failed(error);
        if (layout.sheets.size() < RequiredSheets) {
            return Failed("the workbook has " + std::to_string(layout.sheets.size()) +
                          " worksheet(s); at least three are needed");
        }
        if (!layout.sharedStringsPart.empty()) {
            std::string xml;
            if (!package.Read(layout.sharedStringsPart, xml, error) ||
                !ParseSharedStrings(xml, layout.sharedStringsPart, shared_, error)) {
                return Failed(error);
            }
        }
        for (const auto& entry : layout.sheets) {
            std::string xml;
            auto sheet = std::make_unique<Worksheet>(shared_);
            if (!package.Read(entry.part, xml, error) || !sheet->Parse(xml, entry.part, error)) {
                return Failed("worksheet \"" + entry.name + "\": " + error);
            }
            sheets_.push_back(std::move(sheet));
        }
        return true;
    }

    Sheet* getSheet(int index) override
    {
        return index >= 0 && static_cast<std::size_t>(index) < sheets_.size() ? sheets_[index].get() : nullptr;
    }

    const char* errorMessage() const override { return error_.c_str(); }

    void release() override { delete this; }

private:
    void Reset()
    {
        sheets_.clear();
        shared_.clear();
        error_ = "ok";
    }

    bool Failed(std::string reason)
    {
        sheets_.clear();
        shared_.clear();
        error_ = std::move(reason);
        return false;
    }

    SharedStrings shared_;
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::string error_ = "ok";
};

}  // namespace

}  // namespace XL

XL::Book* xlCreateXMLBookW() { return new XL::XlsxBook(); }

/*
 * Reads the workbook's shared string table. ParseSharedStrings empties the pool and streams the
 * part through SharedStringsHandler. The handler passes everything inside each <si> to one
 * StringItem and adds its text when the <si> ends, so text number N is the Nth item, the index
 * string cells use.
 */
#include "XL/SharedStrings.hpp"

#include "XL/StringItem.hpp"
#include "XL/XmlReader.hpp"

namespace XL {

namespace {

class SharedStringsHandler final : public XmlHandler {
public:
    SharedStringsHandler(SharedStrings& strings, MemoryBudget& budget) : strings_(strings), item_(budget) {}

    void StartElement(std::string_view name, const char** /*attributes*/) override
    {
        if (inItem_) {
            item_.StartElement(name);
        } else if (name == "si") {
            inItem_ = true;
        }
    }

    void EndElement(std::string_view name) override
    {
        if (!inItem_) return;
        if (name == "si") {
            item_.AddTo(strings_);
            inItem_ = false;
        } else {
            item_.EndElement(name);
        }
    }

    void Text(std::string_view text) override
    {
        if (inItem_) item_.Text(text);
    }

private:
    SharedStrings& strings_;
    StringItem item_;
    bool inItem_ = false;
};

}  // namespace

bool ParseSharedStrings(ZipPackage& package, const std::string& partName, SharedStrings& strings,
                        MemoryBudget& budget, std::string& error)
{
    // Emptied first so numbering starts at 0 even when the pool held texts before.
    strings.clear();
    SharedStringsHandler handler(strings, budget);
    return ParseXmlPart(package, partName, handler, budget, error);
}

}  // namespace XL

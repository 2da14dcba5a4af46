#include "XL/SharedStrings.hpp"

#include "XL/StringItem.hpp"
#include "XL/XmlReader.hpp"

namespace XL {

namespace {

class SharedStringsHandler final : public XmlHandler {
public:
    explicit SharedStringsHandler(SharedStrings& strings) : strings_(strings) {}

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
            strings_.Add(item_.Take());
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

bool ParseSharedStrings(ZipPackage& package, const std::string& partName, SharedStrings& strings, std::string& error)
{
    strings.clear();
    SharedStringsHandler handler(strings);
    return ParseXmlPart(package, partName, handler, error);
}

}  // namespace XL

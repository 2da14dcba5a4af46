#pragma once
// Streams one XML part of a workbook through expat to a handler. Names are handed over without their
// namespace prefix ("x:row" and "row" alike), as workbook writers differ in the prefixes they use.

#include <string>
#include <string_view>

namespace XL {

class ZipPackage;

class XmlHandler {
public:
    virtual void StartElement(std::string_view name, const char** attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void Text(std::string_view text) = 0;

    // A handler that finds the content unusable says why here; parsing then stops.
    void Fail(std::string reason)
    {
        if (failure_.empty()) failure_ = std::move(reason);
    }
    const std::string& Failure() const { return failure_; }

protected:
    ~XmlHandler() = default;

private:
    std::string failure_;
};

// False with a reason when the document is not well-formed or the handler failed. An exception the
// handler raises (std::bad_alloc, say) stops the parser and leaves this call unchanged.
bool ParseXml(const std::string& document, const std::string& partName, XmlHandler& handler, std::string& error);
// The same for a part of the package, parsed while it is inflated.
bool ParseXmlPart(ZipPackage& package, const std::string& partName, XmlHandler& handler, std::string& error);

std::string_view LocalName(const char* qualifiedName);
// Value of the attribute with the given local name, null when absent.
const char* FindAttribute(const char** attributes, std::string_view localName);

}  // namespace XL

#pragma once
// Streams one XML part of a workbook through expat to a handler. Names are handed over without their
// namespace prefix ("x:row" and "row" alike), as workbook writers differ in the prefixes they use.

#include <string>
#include <string_view>

namespace XL {

class MemoryBudget;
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

// Streams the part through the handler while it is inflated. False with a reason when the part cannot be
// read, is not well-formed, the handler failed, or the parser and what the handler keeps need more than
// the budget allows. Any other exception the handler raises (std::bad_alloc, say) stops the parser and
// leaves this call unchanged.
bool ParseXmlPart(ZipPackage& package, const std::string& partName, XmlHandler& handler, MemoryBudget& budget,
                  std::string& error);

std::string_view LocalName(const char* qualifiedName);
// Value of the attribute with the given local name, null when absent.
const char* FindAttribute(const char** attributes, std::string_view localName);

}  // namespace XL

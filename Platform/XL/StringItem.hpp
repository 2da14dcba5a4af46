#pragma once
// The text of one string item: a shared string (<si>) or an inline string (<is>). Plain text (<t>) and
// rich text runs (<r><t>) are joined; phonetic hints (<rPh>) are not part of the text.

#include <string>
#include <string_view>

namespace XL {

class StringItem {
public:
    // Called for the elements and text inside the item, not for the item element itself.
    void StartElement(std::string_view name);
    void EndElement(std::string_view name);
    void Text(std::string_view text);

    // The item's text as UTF-16; the collector is empty again afterwards.
    std::u16string Take();

private:
    std::string utf8_;
    int phoneticDepth_ = 0;
    int textDepth_ = 0;
};

// Excel writes characters that XML cannot carry as _xHHHH_; _x005F_ escapes a literal underscore.
std::u16string DecodeEscapes(std::u16string text);

}  // namespace XL

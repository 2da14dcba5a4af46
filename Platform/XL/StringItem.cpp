#include "XL/StringItem.hpp"

#include "BV/UniString.hpp"

namespace XL {

void StringItem::StartElement(std::string_view name)
{
    if (name == "rPh") ++phoneticDepth_;
    else if (name == "t" && phoneticDepth_ == 0) ++textDepth_;
}

void StringItem::EndElement(std::string_view name)
{
    if (name == "rPh" && phoneticDepth_ > 0) --phoneticDepth_;
    else if (name == "t" && phoneticDepth_ == 0 && textDepth_ > 0) --textDepth_;
}

void StringItem::Text(std::string_view text)
{
    if (textDepth_ > 0) utf8_.append(text);
}

std::u16string StringItem::Take()
{
    std::u16string text = BV::Utf::FromUtf8(utf8_);
    utf8_.clear();
    phoneticDepth_ = 0;
    textDepth_ = 0;
    if (text.find(u"_x") != std::u16string::npos) text = DecodeEscapes(std::move(text));
    return text;
}

namespace {
int HexValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}
}  // namespace

std::u16string DecodeEscapes(std::u16string text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 7 <= text.size() && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int value = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6 && hex; ++k) {
                const int digit = HexValue(text[k]);
                hex = digit >= 0;
                value = value * 16 + digit;
            }
            if (hex) {
                out.push_back(static_cast<char16_t>(value));
                i += 7;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace XL

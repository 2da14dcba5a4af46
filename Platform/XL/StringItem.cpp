/*
 * Gathers the text of one string item from parser callbacks and adds it to a TextPool as UTF-16.
 * Depth counters let only text inside <t> and outside any <rPh> reach the collector. AddTo
 * converts the gathered UTF-8 through AddCellText and resets the item for the next one.
 * AddCellText decodes into room taken from the pool and rewrites _xHHHH_ escapes only when "_x"
 * occurs.
 */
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
    if (textDepth_ > 0) utf8_.Append(text);
}

std::size_t StringItem::AddTo(TextPool& pool)
{
    const std::size_t number = AddCellText(pool, utf8_.Text());
    // Clear also resets both depths, so unbalanced elements in one item do not carry over into the
    // next.
    Clear();
    return number;
}

void StringItem::Clear()
{
    utf8_.Clear();
    phoneticDepth_ = 0;
    textDepth_ = 0;
}

namespace {

int HexValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

// Decodes the escapes where the text lies (each one shortens it); returns the new length.
std::size_t DecodeEscapes(char16_t* text, std::size_t length)
{
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < length) {
        // An escape is exactly seven units: '_', 'x', four hex digits and '_'. Anything else, such
        // as "_x12G4_", is copied unchanged.
        if (i + 7 <= length && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int value = 0;
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6 && hex; ++k) {
                const int digit = HexValue(text[k]);
                hex = digit >= 0;
                value = value * 16 + digit;
            }
            if (hex) {
                // Each escape writes one unit for seven read, so out never passes i and unread
                // text is not overwritten. Scanning resumes after the escape, so in
                // "_x005F_x0041_" only the first escape is decoded.
                text[out++] = static_cast<char16_t>(value);
                i += 7;
                continue;
            }
        }
        text[out++] = text[i++];
    }
    return out;
}

}  // namespace

std::size_t AddCellText(TextPool& pool, std::string_view utf8)
{
    // No byte sequence gives more UTF-16 units than it has bytes.
    char16_t* units = pool.Begin(utf8.size());
    std::size_t length = BV::Utf::DecodeUtf8(utf8, units);
    // The search on the UTF-8 text spares the second pass for the many texts with no escape.
    if (utf8.find("_x") != std::string_view::npos) length = DecodeEscapes(units, length);
    return pool.Commit(length);
}

}  // namespace XL

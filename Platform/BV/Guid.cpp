/*
 * Converts between the GUID's fields, its 16 bytes and its text. Bytes map to fields big-endian,
 * so the text's hex pairs read in order: ConvertFromString parses pairs into bytes and calls
 * FromBytes, and ConvertToString calls ToBytes and prints pairs.
 */
#include "BV/Guid.hpp"

namespace BV {

namespace {

// -1 marks a character that is not a hexadecimal digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid::Guid(std::string_view text) { ConvertFromString(text); }

Guid::Guid(const UniString& text) { ConvertFromString(text.ToCStr()); }

Guid Guid::FromBytes(const std::array<std::uint8_t, 16>& bytes)
{
    Guid guid;
    // Byte 0 is the most significant: bytes 01 23 45 67 give data1 0x01234567.
    guid.data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
    guid.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) guid.data4[i] = bytes[8 + i];
    return guid;
}

std::array<std::uint8_t, 16> Guid::ToBytes() const
{
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = static_cast<std::uint8_t>(data1 >> 24);
    bytes[1] = static_cast<std::uint8_t>(data1 >> 16);
    bytes[2] = static_cast<std::uint8_t>(data1 >> 8);
    bytes[3] = static_cast<std::uint8_t>(data1);
    bytes[4] = static_cast<std::uint8_t>(data2 >> 8);
    bytes[5] = static_cast<std::uint8_t>(data2);
    bytes[6] = static_cast<std::uint8_t>(data3 >> 8);
    bytes[7] = static_cast<std::uint8_t>(data3);
    for (int i = 0; i < 8; ++i) bytes[8 + i] = data4[i];
    return bytes;
}

bool Guid::IsNull() const { return *this == NULLGuid; }

bool Guid::ConvertFromString(std::string_view text)
{
    // A 38-character text in braces is cut to its inner 36.
    if (text.size() == TextLength + 2 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, TextLength);
    if (text.size() != TextLength) return false;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t byte = 0;
    // Hyphens must sit at 8, 13, 18 and 23; every other position starts a pair of digits, giving
    // 32 digits and 16 bytes.
    for (std::size_t i = 0; i < TextLength;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return false;
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    *this = FromBytes(bytes);
    return true;
}

void Guid::ConvertToString(char* buffer) const
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto bytes = ToBytes();
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens go before bytes 4, 6, 8 and 10, giving groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) buffer[at++] = '-';
        buffer[at++] = Digits[bytes[i] >> 4];
        buffer[at++] = Digits[bytes[i] & 0x0F];
    }
    buffer[at] = '\0';
}

std::string Guid::ToString() const
{
    char buffer[TextLength + 1];
    ConvertToString(buffer);
    return buffer;
}

UniString Guid::ToUniString() const { return UniString(ToString()); }

}  // namespace BV

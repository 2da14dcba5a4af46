#include "model/IfcGuid.hpp"

namespace HostSim {

namespace {

constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

int Digit(char c)
{
    const auto at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

// The first character holds the top 2 bits, each later one 6 more: 2 + 21 * 6 = 128.
bool ExpandIfcGuid(std::string_view globalId, GuidBytes& bytes)
{
    if (globalId.size() != 22) return false;
    unsigned __int128 value = 0;
    for (std::size_t i = 0; i < globalId.size(); ++i) {
        const int d = Digit(globalId[i]);
        if (d < 0 || (i == 0 && d > 3)) return false;
        value = (value << 6) | static_cast<unsigned>(d);
    }
    for (int i = 15; i >= 0; --i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return true;
}

std::string CompressIfcGuid(const GuidBytes& bytes)
{
    unsigned __int128 value = 0;
    for (const std::uint8_t b : bytes) value = (value << 8) | b;
    std::string text(22, '0');
    for (int i = 21; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = Alphabet[static_cast<std::size_t>(value & 0x3F)];
        value >>= 6;
    }
    return text;
}

}  // namespace HostSim

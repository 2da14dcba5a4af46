#pragma once
// The platform's 128-bit identifier. Text form: 8-4-4-4-12 upper-case hexadecimal digits.

#include "BV/UniString.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace BV {

class Guid {
public:
    static constexpr std::size_t TextLength = 36;

    constexpr Guid() = default;
    // The null GUID when the text is not a GUID.
    explicit Guid(std::string_view text);
    explicit Guid(const char* text) : Guid(std::string_view(text != nullptr ? text : "")) {}
    explicit Guid(const UniString& text);

    // The 16 bytes in the order the text form shows them.
    static Guid FromBytes(const std::array<std::uint8_t, 16>& bytes);
    std::array<std::uint8_t, 16> ToBytes() const;

    bool IsNull() const;
    void Clear() { *this = Guid(); }

    // Accepts the text form, optionally in braces, either letter case. False leaves the GUID unchanged.
    bool ConvertFromString(std::string_view text);
    // Writes the text form and a terminating zero: buffer must hold TextLength + 1 characters.
    void ConvertToString(char* buffer) const;
    std::string ToString() const;
    UniString ToUniString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};

static_assert(sizeof(Guid) == 16);

inline constexpr Guid NULLGuid{};

}  // namespace BV

template <>
struct std::hash<BV::Guid> {
    std::size_t operator()(const BV::Guid& guid) const noexcept
    {
        const auto bytes = guid.ToBytes();
        std::size_t h = 1469598103934665603ull;
        for (const auto b : bytes) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

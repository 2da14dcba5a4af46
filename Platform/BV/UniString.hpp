#pragma once
// The platform's string: UTF-16 code units inside. Narrow text in the default code page is UTF-8 here.
// Header-only on purpose: every allocation of a string happens in the module that uses it, so the
// module's memory manager sees both ends of each block.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace BV {

enum class CharCode { Default, UTF8 };

namespace Utf {

inline void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Malformed input becomes U+FFFD, one per offending byte, so nothing is silently dropped.
inline std::u16string FromUtf8(std::string_view in)
{
    std::u16string out;
    out.reserve(in.size());
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
        else { out.push_back(0xFFFD); ++i; continue; }
        if (i + static_cast<std::size_t>(extra) >= n) { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

inline void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A lone surrogate becomes U+FFFD.
inline std::string ToUtf8(std::u16string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace Utf

// 16 bytes, as the host's records lay a string out: one pointer to the heap-held units (null while the
// string is empty) and one reserved word.
class UniString {
public:
    static constexpr std::size_t MaxIndex = std::u16string::npos;

    UniString() noexcept = default;
    UniString(const char* text, CharCode = CharCode::Default) { Assign(text ? Utf::FromUtf8(text) : std::u16string()); }
    UniString(std::string_view text, CharCode = CharCode::Default) { Assign(Utf::FromUtf8(text)); }
    UniString(const std::string& text, CharCode = CharCode::Default) { Assign(Utf::FromUtf8(text)); }
    UniString(const char16_t* text) { Assign(text ? std::u16string(text) : std::u16string()); }
    UniString(const char16_t* text, std::size_t length) { Assign(std::u16string(text, length)); }
    explicit UniString(std::u16string units) { Assign(std::move(units)); }

    UniString(const UniString& other) { Assign(other.Units()); }
    UniString(UniString&& other) noexcept : units_(other.units_) { other.units_ = nullptr; }
    UniString& operator=(const UniString& other)
    {
        if (this != &other) Assign(other.Units());
        return *this;
    }
    UniString& operator=(UniString&& other) noexcept
    {
        if (this != &other) {
            delete units_;
            units_ = other.units_;
            other.units_ = nullptr;
        }
        return *this;
    }
    ~UniString() { delete units_; }

    std::size_t GetLength() const { return Units().size(); }
    bool IsEmpty() const { return Units().empty(); }
    char16_t operator[](std::size_t index) const { return Units()[index]; }
    const char16_t* ToUStr() const { return Units().c_str(); }
    const std::u16string& Units() const { return units_ != nullptr ? *units_ : EmptyUnits(); }

    // Narrow text in the given code page; the result owns its bytes.
    std::string ToCStr(CharCode = CharCode::Default) const { return Utf::ToUtf8(Units()); }

    UniString& Append(const UniString& other)
    {
        if (!other.IsEmpty()) Mutable() += other.Units();
        return *this;
    }
    UniString& operator+=(const UniString& other) { return Append(other); }
    UniString& operator+=(const char* text) { return Append(UniString(text)); }
    UniString& operator+=(char16_t unit) { Mutable().push_back(unit); return *this; }
    friend UniString operator+(UniString left, const UniString& right) { return left.Append(right); }

    bool BeginsWith(const UniString& prefix) const
    {
        const auto& units = Units();
        const auto& other = prefix.Units();
        return units.size() >= other.size() && units.compare(0, other.size(), other) == 0;
    }
    bool EndsWith(const UniString& suffix) const
    {
        const auto& units = Units();
        const auto& other = suffix.Units();
        return units.size() >= other.size() && units.compare(units.size() - other.size(), other.size(), other) == 0;
    }
    bool Contains(const UniString& part) const { return Units().find(part.Units()) != std::u16string::npos; }
    bool Contains(char16_t unit) const { return Units().find(unit) != std::u16string::npos; }
    std::size_t FindFirst(const UniString& part) const { return Units().find(part.Units()); }
    std::size_t FindLast(const UniString& part) const { return Units().rfind(part.Units()); }

    // Leading and trailing white space (blanks, tabs, line breaks, no-break spaces) removed.
    UniString& Trim()
    {
        const auto& units = Units();
        std::size_t begin = 0;
        std::size_t end = units.size();
        while (begin < end && IsWhiteSpace(units[begin])) ++begin;
        while (end > begin && IsWhiteSpace(units[end - 1])) --end;
        if (begin != 0 || end != units.size()) Assign(units.substr(begin, end - begin));
        return *this;
    }

    bool ReplaceFirst(const UniString& what, const UniString& with)
    {
        if (what.IsEmpty()) return false;
        const auto at = Units().find(what.Units());
        if (at == std::u16string::npos) return false;
        Mutable().replace(at, what.GetLength(), with.Units());
        return true;
    }
    bool ReplaceLast(const UniString& what, const UniString& with)
    {
        if (what.IsEmpty()) return false;
        const auto at = Units().rfind(what.Units());
        if (at == std::u16string::npos) return false;
        Mutable().replace(at, what.GetLength(), with.Units());
        return true;
    }
    std::size_t ReplaceAll(const UniString& what, const UniString& with)
    {
        if (what.IsEmpty() || IsEmpty()) return 0;
        std::u16string& units = Mutable();
        std::size_t count = 0;
        std::size_t at = 0;
        while ((at = units.find(what.Units(), at)) != std::u16string::npos) {
            units.replace(at, what.GetLength(), with.Units());
            at += with.GetLength();
            ++count;
        }
        return count;
    }
    UniString GetSubstring(std::size_t from, std::size_t length = MaxIndex) const
    {
        return from >= GetLength() ? UniString() : UniString(Units().substr(from, length));
    }
    void Clear()
    {
        delete units_;
        units_ = nullptr;
    }

    friend bool operator==(const UniString& a, const UniString& b) { return a.Units() == b.Units(); }
    friend bool operator==(const UniString& a, const char* b) { return a == UniString(b); }
    friend auto operator<=>(const UniString& a, const UniString& b) { return a.Units() <=> b.Units(); }

    static bool IsWhiteSpace(char16_t unit)
    {
        return unit == u' ' || (unit >= 0x09 && unit <= 0x0D) || unit == 0xA0 || unit == 0x2007 ||
               unit == 0x202F || unit == 0x3000 || unit == 0xFEFF;
    }

private:
    static const std::u16string& EmptyUnits()
    {
        static const std::u16string empty;
        return empty;
    }
    std::u16string& Mutable()
    {
        if (units_ == nullptr) units_ = new std::u16string();
        return *units_;
    }
    void Assign(std::u16string units)
    {
        if (units.empty()) {
            Clear();
        } else if (units_ != nullptr) {
            *units_ = std::move(units);
        } else {
            units_ = new std::u16string(std::move(units));
        }
    }

    std::u16string* units_ = nullptr;
    std::uint64_t reserved_ = 0;
};

static_assert(sizeof(UniString) == 16);

}  // namespace BV

template <>
struct std::hash<BV::UniString> {
    std::size_t operator()(const BV::UniString& s) const noexcept { return std::hash<std::u16string>()(s.Units()); }
};

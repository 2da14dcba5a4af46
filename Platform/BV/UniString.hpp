/*
 * Holds UTF-16 text in one heap block per string and converts to and from UTF-8 through the
 * helpers in Utf. Narrow constructors decode through DecodeUtf8, and ToCStr encodes back through
 * ToUtf8. Every change of content goes through Assign, AssignUtf8 or AppendUnits, which allocate
 * blocks; Clear, the destructor and move assignment release them. Each block keeps its units
 * null-terminated, and an empty string has no block at all. Editing methods build the new text
 * before assigning it, so arguments that alias the string's own units stay readable.
 */
#pragma once
// The platform's string: UTF-16 code units inside. Narrow text in the default code page is UTF-8 here.
// Header-only on purpose: every allocation of a string happens in the module that uses it, so the
// module's memory manager sees both ends of each block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace BV {

// Taken by the narrow constructors and ToCStr but never read: every code page is decoded and
// encoded as UTF-8.
enum class CharCode { Default, UTF8 };

namespace Utf {

// Below 0x10000 one unit is appended, otherwise a surrogate pair; e.g. for U+1F600, 0x1F600 -
// 0x10000 = 0xF600, whose top ten bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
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

// Malformed input becomes U+FFFD, one per offending byte, so nothing is silently dropped. Writes the
// units to `out`, which has room for in.size() of them (no byte sequence gives more units than bytes),
// and returns how many it wrote.
inline std::size_t DecodeUtf8(std::string_view in, char16_t* out)
{
    char16_t* const start = out;
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        // Bytes below 0x80 are ASCII and map to one unit each.
        if (b0 < 0x80) {
            *out++ = b0;
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        // The lead byte fixes how many continuation bytes follow and the smallest code point that
        // length may encode; a stray continuation byte or a lead of 0xF8 and above falls to the
        // else and becomes U+FFFD.
        if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
        else { *out++ = 0xFFFD; ++i; continue; }
        // A sequence that would run past the end yields U+FFFD for its lead alone; the bytes after
        // it are read again as leads on later passes.
        if (i + static_cast<std::size_t>(extra) >= n) { *out++ = 0xFFFD; ++i; continue; }
        bool ok = true;
        // Each continuation byte must look like 10xxxxxx and adds six bits; e.g. E2 82 AC gives
        // 0x2, then 0x82, then 0x20AC.
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, values past U+10FFFF and encoded surrogates are refused, and only the
        // lead is consumed, so C0 80 gives two U+FFFD: one for C0 and one for the stray 80.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            *out++ = 0xFFFD;
            ++i;
            continue;
        }
        if (cp < 0x10000) {
            *out++ = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    // The pointer difference is the number of units written.
    return static_cast<std::size_t>(out - start);
}

inline std::u16string FromUtf8(std::string_view in)
{
    // Sized to one unit per byte, the most DecodeUtf8 can write, then shrunk to the count it
    // returns.
    std::u16string out(in.size(), u'\0');
    out.resize(DecodeUtf8(in, out.data()));
    return out;
}

// The code point's range picks one to four bytes; e.g. U+00E9 becomes 0xC0|3 = C3 and 0x80|0x29 =
// A9.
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
    // One byte per unit is exact for ASCII; wider text grows the string past it.
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, and the low unit is skipped.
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

// 16 bytes, as the host's records lay a string out: one pointer to a single heap block holding the
// length, the capacity and the units (null while the string is empty), and one reserved word. One block
// per string, not a string object plus its buffer: a list of thousands of rows makes thousands of them.
class UniString {
public:
    // Equal to npos, so GetSubstring's default length runs to the end.
    static constexpr std::size_t MaxIndex = std::u16string::npos;

    UniString() noexcept = default;
    // A null pointer gives an empty string, like empty text does.
    UniString(const char* text, CharCode = CharCode::Default) { AssignUtf8(text ? std::string_view(text) : std::string_view()); }
    UniString(std::string_view text, CharCode = CharCode::Default) { AssignUtf8(text); }
    UniString(const std::string& text, CharCode = CharCode::Default) { AssignUtf8(text); }
    UniString(const char16_t* text) { Assign(text ? std::u16string_view(text) : std::u16string_view()); }
    // Exactly length units are copied, null units inside included.
    UniString(const char16_t* text, std::size_t length) { Assign(std::u16string_view(text, length)); }
    explicit UniString(const std::u16string& units) { Assign(units); }

    // The copy gets a block sized to the other's length, not to its capacity.
    UniString(const UniString& other) { Assign(other.Units()); }
    // The source is left with no block, so its destructor frees nothing.
    UniString(UniString&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    UniString& operator=(const UniString& other)
    {
        if (this != &other) Assign(other.Units());
        return *this;
    }
    UniString& operator=(UniString&& other) noexcept
    {
        if (this != &other) {
            // The old block is freed before taking the other's; nulling the other's pointer keeps
            // the block from being freed twice.
            Release(block_);
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }
    ~UniString() { Release(block_); }

    // A null block stands for length zero.
    std::size_t GetLength() const { return block_ != nullptr ? block_->length : 0; }
    bool IsEmpty() const { return GetLength() == 0; }
    // Reads Data() without a null-block check, so it needs a non-empty string and index <
    // GetLength().
    char16_t operator[](std::size_t index) const { return Data()[index]; }
    // An empty string answers a static literal, so the pointer is always null-terminated.
    const char16_t* ToUStr() const { return block_ != nullptr ? Data() : u""; }
    std::u16string_view Units() const { return std::u16string_view(ToUStr(), GetLength()); }

    // Narrow text in the given code page; the result owns its bytes.
    std::string ToCStr(CharCode = CharCode::Default) const { return Utf::ToUtf8(Units()); }

    UniString& Append(const UniString& other)
    {
        // Units of `other` may be this string's own: they are copied before the old block goes.
        if (!other.IsEmpty()) AppendUnits(other.Units());
        return *this;
    }
    UniString& operator+=(const UniString& other) { return Append(other); }
    UniString& operator+=(const char* text) { return Append(UniString(text)); }
    UniString& operator+=(char16_t unit) { return AppendUnits(std::u16string_view(&unit, 1)); }
    // left is taken by value, so the copy is appended to and returned.
    friend UniString operator+(UniString left, const UniString& right) { return left.Append(right); }

    // An empty prefix or suffix always matches, as the view functions define.
    bool BeginsWith(const UniString& prefix) const { return Units().starts_with(prefix.Units()); }
    bool EndsWith(const UniString& suffix) const { return Units().ends_with(suffix.Units()); }
    bool Contains(const UniString& part) const { return Units().find(part.Units()) != std::u16string_view::npos; }
    bool Contains(char16_t unit) const { return Units().find(unit) != std::u16string_view::npos; }
    // Both answer npos when absent; an empty part is found at 0 by FindFirst and at GetLength() by
    // FindLast.
    std::size_t FindFirst(const UniString& part) const { return Units().find(part.Units()); }
    std::size_t FindLast(const UniString& part) const { return Units().rfind(part.Units()); }

    // Leading and trailing white space (blanks, tabs, line breaks, no-break spaces) removed.
    UniString& Trim()
    {
        const std::u16string_view units = Units();
        std::size_t begin = 0;
        std::size_t end = units.size();
        while (begin < end && IsWhiteSpace(units[begin])) ++begin;
        while (end > begin && IsWhiteSpace(units[end - 1])) --end;
        // Only reassigns when something was cut; the kept middle is moved down inside the same
        // block, e.g. "  ab " gives begin 2, end 4 and "ab".
        if (begin != 0 || end != units.size()) Assign(units.substr(begin, end - begin));
        return *this;
    }

    bool ReplaceFirst(const UniString& what, const UniString& with)
    {
        // An empty pattern would match everywhere, so nothing is replaced.
        if (what.IsEmpty()) return false;
        const std::size_t at = Units().find(what.Units());
        if (at == std::u16string_view::npos) return false;
        // The edit is made on a copy, so `what` or `with` may be this very string.
        std::u16string units(Units());
        units.replace(at, what.GetLength(), with.Units());
        Assign(units);
        return true;
    }
    bool ReplaceLast(const UniString& what, const UniString& with)
    {
        if (what.IsEmpty()) return false;
        const std::size_t at = Units().rfind(what.Units());
        if (at == std::u16string_view::npos) return false;
        std::u16string units(Units());
        units.replace(at, what.GetLength(), with.Units());
        Assign(units);
        return true;
    }
    std::size_t ReplaceAll(const UniString& what, const UniString& with)
    {
        if (what.IsEmpty() || IsEmpty()) return 0;
        std::u16string units(Units());
        std::size_t count = 0;
        std::size_t at = 0;
        while ((at = units.find(what.Units(), at)) != std::u16string::npos) {
            units.replace(at, what.GetLength(), with.Units());
            // The search resumes after the inserted text, so it is never rescanned; replacing "a"
            // by "aa" in "aa" gives "aaaa" and count 2.
            at += with.GetLength();
            ++count;
        }
        // With no match the block is left untouched.
        if (count > 0) Assign(units);
        return count;
    }
    UniString GetSubstring(std::size_t from, std::size_t length = MaxIndex) const
    {
        // A start at or past the end gives an empty string; substr clips the length, e.g. "abcdef"
        // from 2 for 3 gives "cde", and from 4 by default "ef".
        if (from >= GetLength()) return UniString();
        const std::u16string_view part = Units().substr(from, length);
        return UniString(part.data(), part.size());
    }
    void Clear()
    {
        Release(block_);
        block_ = nullptr;
    }

    // Comparison is by UTF-16 code unit value, not by locale; the char* form decodes its side from
    // UTF-8 first.
    friend bool operator==(const UniString& a, const UniString& b) { return a.Units() == b.Units(); }
    friend bool operator==(const UniString& a, const char* b) { return a == UniString(b); }
    friend auto operator<=>(const UniString& a, const UniString& b) { return a.Units() <=> b.Units(); }

    static bool IsWhiteSpace(char16_t unit)
    {
        // 0x09 to 0x0D covers tab, line feed, vertical tab, form feed and carriage return; 0xA0,
        // 0x2007 and 0x202F are no-break spaces.
        return unit == u' ' || (unit >= 0x09 && unit <= 0x0D) || unit == 0xA0 || unit == 0x2007 ||
               unit == 0x202F || unit == 0x3000 || unit == 0xFEFF;
    }

private:
    // The units follow the header, null-terminated, with room for `capacity` of them before the null.
    struct Block {
        // Always at most capacity, leaving room for the terminator.
        std::size_t length;
        std::size_t capacity;
    };
    // The units start right after the header, so its alignment must also suit char16_t.
    static_assert(alignof(Block) >= alignof(char16_t));

    static Block* Allocate(std::size_t capacity)
    {
        // One unit more than the capacity holds the terminator; on a 64-bit target capacity 5
        // takes 16 + 12 bytes.
        auto* block = static_cast<Block*>(::operator new(sizeof(Block) + (capacity + 1) * sizeof(char16_t)));
        block->length = 0;
        block->capacity = capacity;
        return block;
    }
    // Deleting a null pointer does nothing, so releasing an empty string's block is harmless.
    static void Release(Block* block) noexcept { ::operator delete(block); }
    static char16_t* UnitsOf(Block* block) { return reinterpret_cast<char16_t*>(block + 1); }
    const char16_t* Data() const { return reinterpret_cast<const char16_t*>(block_ + 1); }

    // Writes the terminator too, so it needs length at most capacity.
    void SetLength(std::size_t length)
    {
        block_->length = length;
        UnitsOf(block_)[length] = u'\0';
    }
    // `units` may lie inside this string's own block.
    void Assign(std::u16string_view units)
    {
        // Empty input frees the block instead of keeping an empty one, keeping the rule that empty
        // strings own no block.
        if (units.empty()) {
            Clear();
        } else if (block_ != nullptr && block_->capacity >= units.size()) {
            // move, not copy, because the units may overlap this block, as in Trim.
            std::char_traits<char16_t>::move(UnitsOf(block_), units.data(), units.size());
            SetLength(units.size());
        } else {
            // The new block is filled before the old one is freed, so units lying in the old block
            // are still readable while copied.
            Block* fresh = Allocate(units.size());
            std::char_traits<char16_t>::copy(UnitsOf(fresh), units.data(), units.size());
            Release(block_);
            block_ = fresh;
            SetLength(units.size());
        }
    }
    void AssignUtf8(std::string_view text)
    {
        if (text.empty()) {
            Clear();
            return;
        }
        // UTF-8 never takes fewer bytes than UTF-16 takes units.
        Block* fresh = Allocate(text.size());
        // The capacity counts bytes and may exceed the decoded length; "é" takes 2 bytes and so
        // gives capacity 2, length 1.
        const std::size_t length = Utf::DecodeUtf8(text, UnitsOf(fresh));
        Release(block_);
        block_ = fresh;
        SetLength(length);
    }
    UniString& AppendUnits(std::u16string_view units)
    {
        const std::size_t length = GetLength();
        const std::size_t total = length + units.size();
        // Fits in place: move, since `units` may be this string's own, as in appending the string
        // to itself.
        if (block_ != nullptr && block_->capacity >= total) {
            std::char_traits<char16_t>::move(UnitsOf(block_) + length, units.data(), units.size());
        } else {
            // Geometric growth keeps a string built unit by unit linear.
            Block* fresh = Allocate(std::max(total, 2 * length));
            // Both copies read from the old block before it is freed, so `units` may point into
            // it; a length of 10 plus one unit gives capacity 20.
            std::char_traits<char16_t>::copy(UnitsOf(fresh), Data(), length);
            std::char_traits<char16_t>::copy(UnitsOf(fresh) + length, units.data(), units.size());
            Release(block_);
            block_ = fresh;
        }
        // Sets the terminator on both paths.
        SetLength(total);
        return *this;
    }

    // Null while the string is empty.
    Block* block_ = nullptr;
    [[maybe_unused]] std::uint64_t reserved_ = 0;
};

// Pins the layout to two 8-byte words, the host's record size.
static_assert(sizeof(UniString) == 16);

}  // namespace BV

template <>
struct std::hash<BV::UniString> {
    // Hashes the same units that operator== compares, so equal strings hash alike.
    std::size_t operator()(const BV::UniString& s) const noexcept { return std::hash<std::u16string_view>()(s.Units()); }
};

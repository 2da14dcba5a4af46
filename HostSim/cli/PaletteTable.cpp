#include "cli/PaletteTable.hpp"

#include "cli/OneLine.hpp"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <array>

namespace HostSim {

namespace {

// The UTF-8 locale the C library measures display cells in; null when the system has none.
locale_t Utf8Locale()
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return utf8;
}

// Terminal cells the text takes: wide characters (CJK) two, combining marks none. A byte that starts no
// valid UTF-8 sequence takes one (a terminal shows a replacement character).
std::size_t DisplayWidth(const std::string& text)
{
    const locale_t utf8 = Utf8Locale();
    if (utf8 == static_cast<locale_t>(nullptr))
        return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    const locale_t previous = uselocale(utf8);
    std::size_t width = 0;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < text.size();) {
        wchar_t wide = 0;
        const std::size_t length = mbrtowc(&wide, text.data() + at, text.size() - at, &state);
        if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2)) {
            state = std::mbstate_t{};
            ++width;
            ++at;
            continue;
        }
        const int cells = wcwidth(wide);
        width += cells > 0 ? static_cast<std::size_t>(cells) : 0;
        at += length == 0 ? 1 : length;
    }
    uselocale(previous);
    return width;
}

std::string Field(const TQ::ListRowView& row, std::size_t field)
{
    return field < row.texts.size() ? OneLine(row.texts[field], Backslashes::Double) : std::string();
}

}  // namespace

std::string FormatPaletteRows(const std::vector<TQ::ListRowView>& rows)
{
    if (rows.empty()) return "(no rows)\n";
    std::vector<std::array<std::string, 5>> lines;
    lines.push_back({"#", "Element ID", "IFC Type", "Description", "Issue"});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TQ::ListRowView& row = rows[i];
        const bool issue = !row.icons.empty() && row.icons[0] == IssueRowIcon;
        lines.push_back({(row.selected ? ">" : "") + std::to_string(i + 1), Field(row, 1), Field(row, 2), Field(row, 3),
                         issue ? "issue" : ""});
    }
    std::array<std::size_t, 5> widths{};
    for (const auto& line : lines)
        for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));

    std::string text;
    for (const auto& line : lines) {
        std::string out;
        for (std::size_t c = 0; c < line.size(); ++c) {
            // The number column is right-aligned, the others left-aligned.
            const std::string pad(widths[c] - DisplayWidth(line[c]), ' ');
            out += c == 0 ? pad + line[c] : line[c] + pad;
            if (c + 1 < line.size()) out += "  ";
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        text += out + "\n";
    }
    return text;
}

}  // namespace HostSim

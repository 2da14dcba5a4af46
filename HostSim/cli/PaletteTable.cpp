#include "cli/PaletteTable.hpp"

#include <algorithm>
#include <array>

namespace HostSim {

namespace {

// Columns are padded by characters, not bytes, so names in other scripts stay aligned.
std::size_t DisplayWidth(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Field(const TQ::ListRowView& row, std::size_t field)
{
    return field < row.texts.size() ? row.texts[field] : std::string();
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

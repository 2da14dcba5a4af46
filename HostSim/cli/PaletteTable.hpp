#pragma once
// The result palette's list as the command line prints it: a table of row number, "Element ID",
// "IFC Type", "Description" and an issue mark.

#include "TQ/Driver.hpp"

#include <string>
#include <vector>

namespace HostSim {

// The list's icon of a row with an issue (the host's "Create Issue" icon).
inline constexpr std::int32_t IssueRowIcon = 24006;

// Aligned columns, one line per row (each ending in "\n"); selected rows are marked with ">" before their
// number. A line break, tab or other control character in a cell is shown escaped ("\n", "\t", "\x1B"),
// and columns are as wide as their texts take terminal cells. "(no rows)" for an empty list.
std::string FormatPaletteRows(const std::vector<TQ::ListRowView>& rows);

}  // namespace HostSim

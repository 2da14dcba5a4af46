#pragma once
// What a user of the simulated host sees at one moment (the result palette, the session report and
// alerts, the model's selection and issues), and the description of what changed between two moments.

#include "cli/CliSession.hpp"

#include <string>
#include <vector>

namespace HostSim {

struct PopUpSnapshot {
    bool visible = false;
    std::vector<std::string> choices;
    short selected = -1;
    bool operator==(const PopUpSnapshot&) const = default;
};

struct SessionSnapshot {
    bool paletteVisible = false;
    std::vector<std::string> rowLines;  // texts and issue mark of each row
    std::vector<short> selectedRows;
    std::vector<std::string> enabledButtons;
    PopUpSnapshot typeFilter;
    PopUpSnapshot propertyFilter;
    std::size_t events = 0;
    std::vector<std::string> selection;  // GlobalIds
    std::vector<std::string> issues;     // one line per issue
};

SessionSnapshot TakeSnapshot(const CliSession& session);

// Lines ending in "\n"; empty when nothing changed.
std::string DescribeChanges(const SessionSnapshot& before, const SessionSnapshot& after, const CliSession& session);

// The palette's action buttons as the shell names them, with their item numbers.
struct PaletteButton {
    const char* name;
    short item;
};
inline constexpr PaletteButton PaletteButtons[] = {{"create-issue", 1}, {"delete", 2}, {"select", 6}, {"comments", 7}};

std::string FormatIssues(const CliSession& session);
std::string FormatSelection(const CliSession& session);

}  // namespace HostSim

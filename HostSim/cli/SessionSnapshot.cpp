/*
 * Captures what a user could see of a session so that DescribeChanges can compare two snapshots
 * taken around one action and print only what differs. A snapshot holds the palette's rows,
 * selected rows, enabled buttons and two filter pop-ups, plus the event count, the host selection
 * and the issues. New events are found by index, since the session only ever appends to its event
 * list. Rows are kept as raw tab-joined lines for comparison and are formatted as a table only
 * when printed.
 */
#include "cli/SessionSnapshot.hpp"

#include "cli/PaletteTable.hpp"

#include "BV/Guid.hpp"

namespace HostSim {

namespace {

constexpr short TypeFilterItem = 4;
constexpr short PropertyFilterItem = 5;

PopUpSnapshot ReadPopUp(const TQ::Panel& palette, short item)
{
    const TQ::ItemView view = TQ::Driver().Read(palette, item);
    PopUpSnapshot snapshot;
    snapshot.visible = view.visible;
    for (const auto& choice : view.choices) snapshot.choices.push_back(choice.text);
    snapshot.selected = view.selectedChoice;
    return snapshot;
}

std::string DescribePopUp(const char* title, const PopUpSnapshot& popUp)
{
    // A hidden pop-up lists no choices. Example: with choices "All" and "IfcWall" and the 1-based
    // choice 2 selected, this prints "IFC Type Filter: 1 All, [2 IfcWall]".
    if (!popUp.visible) return std::string(title) + ": hidden\n";
    std::string text = std::string(title) + ":";
    for (std::size_t i = 0; i < popUp.choices.size(); ++i)
        text += (i == 0 ? " " : ", ") + std::string(static_cast<short>(i + 1) == popUp.selected ? "[" : "") +
                std::to_string(i + 1) + " " + popUp.choices[i] + (static_cast<short>(i + 1) == popUp.selected ? "]" : "");
    if (popUp.choices.empty()) text += " (empty)";
    return text + "\n";
}

std::string JoinNumbers(const std::vector<short>& numbers)
{
    std::string text;
    // Example: {2, 5} gives "2 5", and an empty list gives "none".
    for (const short n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text.empty() ? "none" : text;
}

std::string JoinTexts(const std::vector<std::string>& texts)
{
    std::string text;
    for (const auto& t : texts) text += (text.empty() ? "" : ", ") + t;
    return text.empty() ? "none" : text;
}

std::vector<std::string> IssueLines(const CliSession& session)
{
    std::vector<std::string> lines;
    const ModelHost& host = session.Host();
    for (const Issue& issue : host.Issues()) {
        std::string line = "issue \"" + issue.name + "\": elements ";
        std::vector<std::string> elements;
        // Each element is named by its GlobalId where the model has one, otherwise by its GUID
        // text.
        for (const API_Guid& element : issue.elements) elements.push_back(session.GlobalIdOf(element));
        line += JoinTexts(elements);
        for (const std::string& comment : issue.comments) line += "; comment \"" + comment + "\"";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> SelectionIds(const CliSession& session)
{
    std::vector<std::string> ids;
    for (const API_Guid& element : session.Host().Selection()) ids.push_back(session.GlobalIdOf(element));
    return ids;
}

}  // namespace

SessionSnapshot TakeSnapshot(const CliSession& session)
{
    SessionSnapshot snapshot;
    // Without a palette, its fields keep their defaults, so the palette's first appearance shows
    // up as a change.
    if (const TQ::Panel* palette = session.Palette()) {
        snapshot.paletteVisible = session.PaletteVisible();
        const std::vector<TQ::ListRowView> rows = session.PaletteRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string line;
            for (const auto& text : rows[i].texts) line += text + "\t";
            // The issue mark is part of the line, so a row gaining or losing it counts as a row
            // change.
            line += !rows[i].icons.empty() && rows[i].icons[0] == IssueRowIcon ? "issue" : "";
            snapshot.rowLines.push_back(line);
            if (rows[i].selected) snapshot.selectedRows.push_back(static_cast<short>(i + 1));
        }
        for (const PaletteButton& button : PaletteButtons)
            if (TQ::Driver().Read(*palette, button.item).enabled) snapshot.enabledButtons.push_back(button.name);
        snapshot.typeFilter = ReadPopUp(*palette, TypeFilterItem);
        snapshot.propertyFilter = ReadPopUp(*palette, PropertyFilterItem);
    }
    snapshot.events = session.Events().size();
    snapshot.selection = SelectionIds(session);
    snapshot.issues = IssueLines(session);
    return snapshot;
}

std::string DescribeChanges(const SessionSnapshot& before, const SessionSnapshot& after, const CliSession& session)
{
    std::string text;
    if (before.paletteVisible != after.paletteVisible) text += after.paletteVisible ? "palette: shown\n" : "palette: hidden\n";
    // A row change reprints the whole table, which already marks selected rows with ">", so the
    // separate selected-rows line is skipped.
    if (before.rowLines != after.rowLines) {
        text += "rows:\n" + FormatPaletteRows(session.PaletteRows());
    } else if (before.selectedRows != after.selectedRows) {
        text += "selected rows: " + JoinNumbers(after.selectedRows) + "\n";
    }
    if (before.enabledButtons != after.enabledButtons) text += "buttons enabled: " + JoinTexts(after.enabledButtons) + "\n";
    if (before.typeFilter != after.typeFilter) text += DescribePopUp("IFC Type Filter", after.typeFilter);
    if (before.propertyFilter != after.propertyFilter) text += DescribePopUp("Properties Filter", after.propertyFilter);
    // Only the events added since the before snapshot are printed.
    for (std::size_t i = before.events; i < after.events; ++i) text += FormatEvent(session.Events()[i]) + "\n";
    if (before.selection != after.selection) text += "selection: " + JoinTexts(after.selection) + "\n";
    // Issues are compared position by position; each line that is new or differs from the one at
    // its place before is printed.
    for (std::size_t i = 0; i < after.issues.size(); ++i)
        if (i >= before.issues.size() || before.issues[i] != after.issues[i]) text += after.issues[i] + "\n";
    return text;
}

std::string FormatIssues(const CliSession& session)
{
    std::string text;
    for (const std::string& line : IssueLines(session)) text += line + "\n";
    return text.empty() ? "no issues\n" : text;
}

std::string FormatSelection(const CliSession& session) { return "selection: " + JoinTexts(SelectionIds(session)) + "\n"; }

}  // namespace HostSim

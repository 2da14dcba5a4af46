/*
 * Runs the shell's commands one line at a time against a CliSession. SplitWords breaks each line
 * into words, and ShellSession::Run sends each command either straight to the session (validate,
 * results, report and the like) or, for palette commands, through Act, which drives the shown
 * result palette with a new TQ::Driver. For every command except help and quit, Execute takes a
 * SessionSnapshot before and after the command, prints the change lines first and then the
 * command's own text. A CommandError, or any other std::exception, ends only the current line;
 * RunShell keeps reading until quit, exit or the end of the input.
 */
#include "cli/Shell.hpp"

#include "cli/PaletteTable.hpp"
#include "cli/SessionSnapshot.hpp"

#include <charconv>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace HostSim {

namespace {

// help prints this text verbatim, and no code checks it against the commands Run accepts, so both
// have to be changed together.
const char* const HelpText =
    "commands:\n"
    "  validate [--workbook FILE.xlsx] [--edition 1|2] [--discipline TEXT] [--view TEXT] [--translator TEXT]\n"
    "                          menu \"Gridmark Validator...\", the setup dialog, \"Check\" and the run\n"
    "  results                 menu \"Gridmark Validation Results...\"\n"
    "  rows                    the palette's rows (> marks selected rows)\n"
    "  select N...             select these list rows (none: clear the selection)\n"
    "  button create-issue|delete|comments|select\n"
    "                          click a palette button\n"
    "  double-click N          double-click list row N\n"
    "  split filter|reset      choose an item of \"Filter Options\"\n"
    "  type N                  choose item N of the IFC Type Filter\n"
    "  property N              choose item N of the Properties Filter\n"
    "  resize DW DH            resize the palette by DW, DH\n"
    "  close                   close the palette\n"
    "  report                  the session report\n"
    "  alerts                  the alerts shown\n"
    "  selection               the elements selected in the model\n"
    "  issues                  the issues of the model\n"
    "  help                    this text\n"
    "  quit                    end the session\n";

// Item numbers in the result palette that the commands address; the button commands take their
// item numbers from PaletteButtons instead.
constexpr short ResultList = 8;
constexpr short FilterSplitButton = 3;
constexpr short TypeFilter = 4;
constexpr short PropertyFilter = 5;

// The error for a malformed or impossible command; RunShell prints its message after "error: ", as
// it does for any std::exception.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each quote toggles quoting and is dropped, so a"b c"d gives the single word "ab cd", and ""
// gives one empty word because a quote starts a word. Outside quotes only blank, tab and CR
// separate words, and an unclosed quote throws before any word is returned.
std::vector<std::string> SplitWords(const std::string& line)
{
    // Double quotes keep blanks inside one word: --view "Level 1".
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) throw CommandError("a quote is not closed");
    if (inWord) words.push_back(word);
    return words;
}

short Number(const std::string& text)
{
    short value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) throw CommandError("\"" + text + "\" is not a number");
    return value;
}

// What a resize moves: the palette's size, every item's rectangle and the list's column bounds.
struct PaletteLayout {
    TQ::PanelView panel;
    std::vector<TQ::ItemView> items;
};

// Reads items 1 through itemCount in order, so items[i] holds item i+1; DescribeLayout compares
// the before and after layouts by that index.
PaletteLayout ReadLayout(const TQ::Driver& driver, const TQ::Panel& palette)
{
    PaletteLayout layout;
    layout.panel = driver.ReadPanel(palette);
    for (short item = 1; item <= layout.panel.itemCount; ++item) layout.items.push_back(driver.Read(palette, item));
    return layout;
}

std::string Rectangle(const TQ::ItemView& item)
{
    return std::to_string(item.x) + "," + std::to_string(item.y) + " " + std::to_string(item.width) + "x" + std::to_string(item.height);
}

// Starts with a blank so the line reads "columns: 0-120 "Name", ...". It answers " none" when
// there are no tab fields, so the result is never empty.
std::string Columns(const TQ::ItemView& list)
{
    std::string text;
    for (const TQ::TabFieldView& field : list.tabFields) {
        text += (text.empty() ? " " : ", ") + std::to_string(field.begin) + "-" + std::to_string(field.end);
        if (!field.headerText.empty()) text += " \"" + field.headerText + "\"";
    }
    return text.empty() ? " none" : text;
}

// One line for the palette, one per item (x,y width x height; "was" where it changed) and one for the
// list's columns.
std::string DescribeLayout(const PaletteLayout& before, const PaletteLayout& after)
{
    auto size = [](const TQ::PanelView& panel) { return std::to_string(panel.width) + "x" + std::to_string(panel.height); };
    std::string text = "palette: " + size(after.panel);
    if (size(after.panel) != size(before.panel)) text += " (was " + size(before.panel) + ")";
    text += "\n";
    // Column lines are gathered apart and placed after every item line. The "(was ...)" note for
    // columns appears only when the before layout had an item at the same index, because `was` is
    // empty only in that case.
    std::string columns;
    for (std::size_t i = 0; i < after.items.size(); ++i) {
        const TQ::ItemView& item = after.items[i];
        text += "item " + std::to_string(item.number) + " " + std::string(TQ::ItemTypeName(item.type)) + ": " + Rectangle(item);
        if (i < before.items.size() && Rectangle(before.items[i]) != Rectangle(item)) text += " (was " + Rectangle(before.items[i]) + ")";
        text += "\n";
        if (item.type == TQ::ItemType::MultiSelList) {
            const std::string was = i < before.items.size() ? Columns(before.items[i]) : "";
            columns += "item " + std::to_string(item.number) + " columns:" + Columns(item);
            if (!was.empty() && was != Columns(item)) columns += " (was" + was + ")";
            columns += "\n";
        }
    }
    return text + columns;
}

// Holds references to the session and the output stream, so it must not outlive either.
class ShellSession {
public:
    ShellSession(CliSession& session, std::ostream& out) : session_(session), out_(out) {}

    // False for "quit".
    bool Execute(const std::vector<std::string>& words)
    {
        const std::string& command = words[0];
        const std::vector<std::string> args(words.begin() + 1, words.end());
        if (command == "quit" || command == "exit") return false;
        if (command == "help") {
            out_ << HelpText;
            return true;
        }
        // If Run throws, nothing is printed here for this command and the exception goes on to
        // RunShell; otherwise the change lines come before the command's own text.
        const SessionSnapshot before = TakeSnapshot(session_);
        std::string afterward = Run(command, args);
        out_ << DescribeChanges(before, TakeSnapshot(session_), session_) << afterward;
        return true;
    }

private:
    // Runs one command; what to print after the changes.
    std::string Run(const std::string& command, const std::vector<std::string>& args)
    {
        if (command == "validate") return Validate(args);
        if (command == "results") {
            NoArguments(command, args);
            session_.ShowResults();
            const std::string csv = ResultCsvLine(session_);
            // rfind(prefix, 0) == 0 tests for the prefix. results adds no text of its own when the
            // CSV line starts with "result CSV: "; any other answer is printed.
            return csv.rfind("result CSV: ", 0) == 0 ? "" : csv;
        }
        if (command == "rows") {
            NoArguments(command, args);
            return FormatPaletteRows(session_.PaletteRows());
        }
        if (command == "report") {
            NoArguments(command, args);
            return Events(false);
        }
        if (command == "alerts") {
            NoArguments(command, args);
            return Events(true);
        }
        if (command == "selection") {
            NoArguments(command, args);
            return FormatSelection(session_);
        }
        if (command == "issues") {
            NoArguments(command, args);
            return FormatIssues(session_);
        }
        if (command == "select") {
            // With no numbers the row list is empty, which the help text describes as clearing the
            // selection.
            std::vector<short> rows;
            for (const std::string& arg : args) rows.push_back(Number(arg));
            return Act("select", [&](TQ::Driver& d, TQ::Panel& p) { return d.SelectListRows(p, ResultList, rows); });
        }
        if (command == "button") {
            if (args.size() != 1) throw CommandError("button takes one of create-issue, delete, comments, select");
            // Act runs the lambda before it returns, so capturing the loop's `button` by reference
            // stays valid for that one call.
            for (const PaletteButton& button : PaletteButtons)
                if (args[0] == button.name)
                    return Act("button " + args[0], [&](TQ::Driver& d, TQ::Panel& p) { return d.Click(p, button.item); });
            throw CommandError("no button \"" + args[0] + "\" (create-issue, delete, comments, select)");
        }
        if (command == "double-click") {
            const short row = OneNumber(command, args);
            return Act(command, [&](TQ::Driver& d, TQ::Panel& p) { return d.DoubleClickListRow(p, ResultList, row); });
        }
        if (command == "split") {
            if (args.size() != 1 || (args[0] != "filter" && args[0] != "reset")) throw CommandError("split takes filter or reset");
            // "filter" chooses split item 1 and "reset" chooses item 2.
            const short item = args[0] == "filter" ? 1 : 2;
            return Act(command, [&](TQ::Driver& d, TQ::Panel& p) { return d.ChooseSplitItem(p, FilterSplitButton, item); });
        }
        if (command == "type" || command == "property") {
            const short item = OneNumber(command, args);
            const short popUp = command == "type" ? TypeFilter : PropertyFilter;
            return Act(command, [&](TQ::Driver& d, TQ::Panel& p) { return d.ChoosePopUpItem(p, popUp, item); });
        }
        if (command == "resize") {
            if (args.size() != 2) throw CommandError("resize takes DW DH");
            // The first argument changes the width and the second the height; either may be
            // negative.
            const short dh = Number(args[0]);
            const short dv = Number(args[1]);
            std::string layout;
            // The lambda always answers true, so resize never reports "nothing happened". Act
            // throws before running it when the palette is hidden, so `layout` stays empty only in
            // that case, which never gets returned.
            Act(command, [&](TQ::Driver& d, TQ::Panel& p) {
                const PaletteLayout before = ReadLayout(d, p);
                d.Resize(p, dh, dv);
                layout = DescribeLayout(before, ReadLayout(d, p));
                return true;
            });
            return layout;
        }
        if (command == "close") {
            NoArguments(command, args);
            return Act(command, [](TQ::Driver& d, TQ::Panel& p) { return d.Close(p); });
        }
        throw CommandError("unknown command \"" + command + "\"; try help");
    }

    std::string Validate(const std::vector<std::string>& args)
    {
        // These options are fixed when the shell starts, so they are refused before any parsing is
        // done.
        for (const std::string& arg : args)
            if (arg == "--data-dir" || arg == "--model-desc" || arg == "--drive-root")
                throw CommandError(arg + " is given when the shell starts");
        DialogChoices choices;
        try {
            choices = ParseDialogChoices(args);
        } catch (const UsageError& error) {
            throw CommandError(error.what());
        }
        // A dialog problem is reported before the run's success is looked at: a cancelled dialog
        // wins over "ended without a result".
        const CliSession::Outcome outcome = session_.Validate(choices);
        if (!outcome.dialog.problem.empty()) return "the setup dialog was cancelled: " + outcome.dialog.problem + "\n";
        if (!outcome.succeeded) return "the run ended without a result\n";
        return ResultCsvLine(session_);
    }

    std::string Act(const std::string& what, const std::function<bool(TQ::Driver&, TQ::Panel&)>& action)
    {
        // Each action gets a new TQ::Driver. A std::logic_error from the driver becomes a
        // CommandError, and an answer of false means the driver did nothing.
        TQ::Panel* palette = session_.Palette();
        if (palette == nullptr || !session_.PaletteVisible()) throw CommandError("the result palette is not shown");
        TQ::Driver driver;
        bool done = false;
        try {
            done = action(driver, *palette);
        } catch (const std::logic_error& error) {
            throw CommandError(error.what());
        }
        return done ? "" : what + ": nothing happened (disabled, hidden or no such entry)\n";
    }

    std::string Events(bool alertsOnly) const
    {
        std::string text;
        for (const SessionEvent& event : session_.Events()) {
            // alerts lists every event whose kind is not Report, while report lists every event
            // except those of kind Alert.
            const bool isAlert = event.kind != SessionEvent::Kind::Report;
            if (alertsOnly && !isAlert) continue;
            // The session report holds its alert lines too; the dialog library's alerts are not in it.
            if (!alertsOnly && event.kind == SessionEvent::Kind::Alert) continue;
            text += FormatEvent(event) + "\n";
        }
        return text.empty() ? (alertsOnly ? "no alerts\n" : "the session report is empty\n") : text;
    }

    static void NoArguments(const std::string& command, const std::vector<std::string>& args)
    {
        if (!args.empty()) throw CommandError(command + " takes no arguments");
    }
    static short OneNumber(const std::string& command, const std::vector<std::string>& args)
    {
        if (args.size() != 1) throw CommandError(command + " takes one number");
        return Number(args[0]);
    }

    CliSession& session_;
    std::ostream& out_;
};

}  // namespace

// In interactive use it prints a banner and a prompt. When scripted, it echoes each line as ">
// line" so the output shows which command produced it. Blank lines and lines whose first word
// starts with '#' are skipped and not echoed. A quoted empty first word is not skipped and fails
// as an unknown command.
int RunShell(CliSession& session, std::istream& in, std::ostream& out, bool interactive)
{
    ShellSession shell(session, out);
    if (interactive) out << "Gridmark host shell on " << session.ModelPath() << "; type help for the commands.\n";
    std::string line;
    while (true) {
        if (interactive) out << "gridmark> " << std::flush;
        if (!std::getline(in, line)) break;
        std::vector<std::string> words;
        try {
            words = SplitWords(line);
            if (words.empty() || (!words[0].empty() && words[0].front() == '#')) continue;
            if (!interactive) out << "> " << line << "\n";
            if (!shell.Execute(words)) break;
        } catch (const std::exception& error) {
            // The session goes on: a command's error (or one the add-on let escape) ends only that line.
            out << "error: " << error.what() << "\n";
        }
        // Flushes after every line, including lines that failed, so the output keeps pace with the
        // input.
        out << std::flush;
    }
    // The end of the input arrives while the prompt is still open, so this newline ends that line.
    if (interactive) out << "\n";
    // Always answers 0; each failed command was already reported on its own line.
    return 0;
}

}  // namespace HostSim

// The command line of the simulated host: runs the real add-on module over a model, as a user of the
// host application would through its menus, setup dialog and result palette.
#include "cli/CliOptions.hpp"
#include "cli/CliSession.hpp"
#include "cli/PaletteTable.hpp"
#include "cli/Shell.hpp"
#include "cli/WorkbookInstall.hpp"

#include "FW/PathMapping.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace HostSim;

// Code 2 is for usage errors and for a dialog choice that is not known; code 1 is for a failed run
// or any other error.
constexpr int ExitSuccess = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const char* const UsageText =
    "usage: gridmark validate MODEL.ifc [--workbook FILE.xlsx] [--edition 1|2] [--discipline TEXT]\n"
    "                         [--view TEXT] [--translator TEXT] [--data-dir DIR] [--model-desc FILE.json]\n"
    "                         [--drive-root DIR]\n"
    "       gridmark results MODEL.ifc [--data-dir DIR] [--model-desc FILE.json] [--drive-root DIR]\n"
    "       gridmark shell MODEL.ifc [--data-dir DIR] [--model-desc FILE.json] [--drive-root DIR]\n"
    "       gridmark demo [--data-dir DIR]\n";

void PrintEvents(const CliSession& session)
{
    for (const SessionEvent& event : session.Events()) std::cout << FormatEvent(event) << "\n";
}

void PrintRows(const CliSession& session)
{
    std::cout << FormatPaletteRows(session.PaletteRows());
}

// Spots dialog options by comparing them with their defaults, so "--edition 1" or "--discipline
// All" pass unnoticed.
HostOptions ParseHostOnly(const std::vector<std::string>& args)
{
    HostOptions host;
    const DialogChoices choices = ParseDialogChoices(args, &host);
    if (!choices.workbook.empty() || !choices.view.empty() || !choices.translator.empty() || choices.edition != 1 ||
        choices.discipline != "All")
        throw UsageError("the dialog's options belong to validate");
    return host;
}

int Validate(const HostOptions& host, const DialogChoices& choices)
{
    // Checked before the session is built, so a missing workbook is a usage error raised before
    // the model loads or the module starts.
    if (!choices.workbook.empty() && !std::filesystem::is_regular_file(choices.workbook))
        throw UsageError("no workbook file " + choices.workbook);
    CliSession session(host, GRIDMARK_MODULE_PATH);
    const CliSession::Outcome outcome = session.Validate(choices);
    if (!outcome.dialog.problem.empty()) {
        std::cout << "the setup dialog was cancelled: " << outcome.dialog.problem << "\n";
        PrintEvents(session);
        // An unknown choice in the dialog counts as a usage error; any other cancellation counts
        // as a failed run.
        return outcome.dialog.unknownChoice ? ExitUsage : ExitFailed;
    }
    // The workbook line shows the dialog's edition next to the installed file path of the edition
    // that was asked for.
    std::cout << "model:      " << session.ModelPath() << "\n"
              << "workbook:   " << outcome.dialog.edition << " (" << FW::ToNativePath(EditionWorkbookPath(choices.edition)) << ")\n"
              << "view:       " << outcome.dialog.view << "\n"
              << "translator: " << outcome.dialog.translator << "\n"
              << "discipline: " << outcome.dialog.discipline << "\n";
    if (outcome.succeeded) {
        PrintRows(session);
        std::cout << "result CSV: " << session.ResultCsvPath() << "\n";
    } else {
        std::cout << "no result: the run ended with an alert\n";
    }
    // Events print last, in the order they came, whether or not the run succeeded.
    PrintEvents(session);
    return outcome.succeeded ? ExitSuccess : ExitFailed;
}

int Results(const HostOptions& host)
{
    CliSession session(host, GRIDMARK_MODULE_PATH);
    session.ShowResults();
    // Results always exits with 0, whether or not the palette opened.
    if (session.PaletteVisible()) PrintRows(session);
    else std::cout << "the result palette did not open\n";
    std::cout << ResultCsvLine(session);
    PrintEvents(session);
    return ExitSuccess;
}

int Shell(const HostOptions& host)
{
    CliSession session(host, GRIDMARK_MODULE_PATH);
    // The last argument is true only when standard input is a terminal.
    return RunShell(session, std::cin, std::cout, isatty(STDIN_FILENO) != 0);
}

int Demo(const std::vector<std::string>& args)
{
    HostOptions host = ParseHostOnly(args);
    // ParseHostOnly accepts a positional model and --model-desc, so the demo rejects them itself;
    // it always uses the bundled sample model.
    if (!host.model.empty() || !host.modelDescription.empty()) throw UsageError("demo takes only --data-dir and --drive-root");
    host.model = GRIDMARK_SAMPLE_MODEL;
    // The demo keeps its files apart, so its sample workbook never replaces one the user installed.
    if (host.dataDir.empty()) host.dataDir = DefaultDataDir() + "/demo";
    DialogChoices choices;
    choices.workbook = GRIDMARK_SAMPLE_WORKBOOK;
    std::cout << "Demo: the bundled sample model, validated against the bundled SAMPLE workbook\n"
              << "(" << GRIDMARK_SAMPLE_WORKBOOK << "; it is not the real IFC+SG Industry Mapping).\n";
    return Validate(host, choices);
}

int Run(const std::vector<std::string>& words)
{
    if (words.empty()) throw UsageError("no command given");
    const std::string& command = words[0];
    // Everything after the command word goes to the parsers.
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (command == "validate") {
        HostOptions host;
        const DialogChoices choices = ParseDialogChoices(args, &host);
        if (host.model.empty()) throw UsageError("validate needs a model");
        return Validate(host, choices);
    }
    if (command == "results" || command == "shell") {
        const HostOptions host = ParseHostOnly(args);
        if (host.model.empty()) throw UsageError(command + " needs a model");
        return command == "results" ? Results(host) : Shell(host);
    }
    if (command == "demo") return Demo(args);
    // Help is recognised only as the first word; "validate --help" fails as an unknown option.
    if (command == "-h" || command == "--help" || command == "help") {
        std::cout << UsageText;
        return ExitSuccess;
    }
    throw UsageError("unknown command \"" + command + "\"");
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "gridmark: " << error.what() << "\n" << UsageText;
        return ExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "gridmark: " << error.what() << "\n";
        return ExitFailed;
    }
}

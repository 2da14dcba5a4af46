/*
 * Turns command-line words into the setup dialog's choices. When a HostOptions is passed, it also
 * fills in the host's settings and the model path. DefaultDataDir gives the data folder used when
 * none is given.
 */
#include "cli/CliOptions.hpp"

#include <cstdlib>

namespace HostSim {

DialogChoices ParseDialogChoices(const std::vector<std::string>& args, HostOptions* host)
{
    DialogChoices choices;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A word that does not start with "--" is the model. It is allowed once, and only when
        // host options are being read.
        if (arg.rfind("--", 0) != 0) {
            if (host == nullptr) throw UsageError("unexpected argument \"" + arg + "\"");
            if (!host->model.empty()) throw UsageError("more than one model given (\"" + host->model + "\", \"" + arg + "\")");
            host->model = arg;
            continue;
        }
        // Every option takes the next word as its value, whatever that word looks like: "--view
        // --edition" sets the view to "--edition". A repeated option keeps its last value.
        if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--workbook") {
            choices.workbook = value;
        } else if (arg == "--edition") {
            if (value != "1" && value != "2") throw UsageError("--edition is 1 or 2, not \"" + value + "\"");
            choices.edition = value == "1" ? 1 : 2;
        } else if (arg == "--discipline") {
            choices.discipline = value;
        } else if (arg == "--view") {
            choices.view = value;
        } else if (arg == "--translator") {
            choices.translator = value;
        } else if (host != nullptr && arg == "--data-dir") {
            host->dataDir = value;
        } else if (host != nullptr && arg == "--model-desc") {
            host->modelDescription = value;
        } else if (host != nullptr && arg == "--drive-root") {
            host->driveRoot = value;
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
    return choices;
}

std::string DefaultDataDir()
{
    // An unset or empty HOME gives "./.gridmark".
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr && *home != '\0' ? home : ".") + "/.gridmark";
}

}  // namespace HostSim

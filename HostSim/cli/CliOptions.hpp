#pragma once
// The command line's options: where the host keeps its files, the model, and the choices the setup
// dialog is driven to.

#include <stdexcept>
#include <string>
#include <vector>

namespace HostSim {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The choices of one validation; empty texts leave the dialog's own choice.
struct DialogChoices {
    std::string workbook;  // installed as the edition's file before the run
    int edition = 1;
    std::string discipline = "All";
    std::string view;        // empty: the first view
    std::string translator;  // empty: the dialog's preselection
};

struct HostOptions {
    std::string model;
    std::string modelDescription;
    std::string dataDir;    // special folder 4
    std::string driveRoot;  // empty: <data dir>/drive
};

// Reads the dialog options of `args`; with `host` set also the host options (the first argument that is
// no option is then the model). Throws UsageError.
DialogChoices ParseDialogChoices(const std::vector<std::string>& args, HostOptions* host = nullptr);

// The data dir when none is given: $HOME/.gridmark (the current folder's .gridmark without a home).
std::string DefaultDataDir();

}  // namespace HostSim

#pragma once
// One session of the simulated host as the command line runs it: the model loaded, the add-on module
// started, the data folder and drive root set, and the user's side of the menus, the setup dialog and the
// result palette. Session-report lines and alerts are kept in the order they came.

#include "cli/CliOptions.hpp"
#include "cli/SetupDialogDriving.hpp"

#include "core/ModelHost.hpp"
#include "BV/Guid.hpp"
#include "TQ/Driver.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace HostSim {

struct SessionEvent {
    enum class Kind { Report, ReportAlert, Alert };
    Kind kind = Kind::Report;
    std::string text;
};

// Prints an event as "report: ..." or "alert: ...", its text on one line as the rows table shows a cell.
std::string FormatEvent(const SessionEvent& event);

class CliSession;
// "result CSV: PATH", or "no result CSV for this model yet" when the work folder holds none.
std::string ResultCsvLine(const CliSession& session);

class CliSession {
public:
    inline static constexpr short ResultPaletteId = 32601;
    inline static constexpr short ResultListItem = 8;

    // Throws UsageError when the model or its description is missing, std::runtime_error when either
    // cannot be read ("cannot read the model FILE: why") or the module does not start.
    CliSession(const HostOptions& options, const std::string& modulePath);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    struct Outcome {
        DialogResult dialog;     // what was chosen, or why the dialog was cancelled
        bool succeeded = false;  // the run returned a result: the palette came to the front
    };
    // Menu "Gridmark Validator...", the dialog driven to the choices, "Check", the run and the palette.
    // Throws std::runtime_error when the workbook cannot be installed.
    Outcome Validate(const DialogChoices& choices);
    // Menu "Gridmark Validation Results...".
    void ShowResults();

    // The result palette, once created; null before.
    TQ::Panel* Palette() const;
    bool PaletteVisible() const;
    std::vector<TQ::ListRowView> PaletteRows() const;

    // The result CSV the last run wrote, else the one of the model's work folder.
    std::string ResultCsvPath() const;

    const std::vector<SessionEvent>& Events() const { return events_; }
    // An element's IFC GlobalId, or its GUID text when the model has no such element.
    std::string GlobalIdOf(const API_Guid& element) const;

    HostSim::ModelHost& Host() { return *host_; }
    const HostSim::ModelHost& Host() const { return *host_; }
    const std::string& DataDir() const { return dataDir_; }
    const std::string& DriveRoot() const { return driveRoot_; }
    const std::string& ModelPath() const { return modelPath_; }

private:
    class RecordingHost;

    std::string modelPath_;
    std::string dataDir_;
    std::string driveRoot_;
    std::vector<SessionEvent> events_;
    std::unique_ptr<HostSim::ModelHost> host_;
    std::unordered_map<BV::Guid, std::size_t> elementIndex_;  // host element to its place in the model
};

}  // namespace HostSim

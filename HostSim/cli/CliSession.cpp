/*
 * Runs one host session for the command line. The constructor resolves the folders, loads the
 * model, builds a RecordingHost that copies report lines into events_, installs a process-wide
 * alert hook that adds alerts, and starts the add-on module. Validate installs a workbook, scripts
 * the modal setup dialog and sends the validator menu command. It judges success by whether the
 * result palette moved to the front. The other methods read the palette, the result CSV's location
 * and element GlobalIds from that host, and the destructor clears the process-wide hook and
 * script.
 */
#include "cli/CliSession.hpp"

#include "cli/OneLine.hpp"

#include "cli/SetupDialogDriving.hpp"
#include "cli/WorkbookInstall.hpp"

#include "BV/Guid.hpp"
#include "FW/PathMapping.hpp"

#include <filesystem>
#include <map>
#include <stdexcept>

namespace HostSim {

namespace {

constexpr std::int16_t ValidatorMenu = 32510;
constexpr std::int16_t ResultsMenu = 32520;
constexpr char ResultFileName[] = "GridmarkValidatorResult.csv";

// An empty path stays empty, so callers can still tell "not given". Example: "a/../m.ifc" run from
// /w becomes "/w/m.ifc".
std::string Absolute(const std::string& path)
{
    return path.empty() ? path : std::filesystem::absolute(path).lexically_normal().string();
}

}  // namespace

std::string FormatEvent(const SessionEvent& event)
{
    // Both ReportAlert and Alert print as "alert: ".
    return (event.kind == SessionEvent::Kind::Report ? "report: " : "alert: ") + OneLine(event.text);
}

// Keeps the session-report lines in the session's event list, beside the dialog library's alerts.
class CliSession::RecordingHost : public ModelHost {
public:
    RecordingHost(HostModel model, std::vector<SessionEvent>& events) : ModelHost(std::move(model)), events_(events) {}

protected:
    // Records the line first, then forwards it, so the base host still handles the line as before.
    HostErrorCode WriteSessionReport(const std::string& line, bool withAlert) override
    {
        events_.push_back({withAlert ? SessionEvent::Kind::ReportAlert : SessionEvent::Kind::Report, line});
        return ModelHost::WriteSessionReport(line, withAlert);
    }

private:
    std::vector<SessionEvent>& events_;
};

CliSession::CliSession(const HostOptions& options, const std::string& modulePath)
{
    if (options.model.empty()) throw UsageError("no model given");
    modelPath_ = Absolute(options.model);
    if (!std::filesystem::is_regular_file(modelPath_)) throw UsageError("no model file " + options.model);
    const std::string description = Absolute(options.modelDescription);
    if (!description.empty() && !std::filesystem::is_regular_file(description))
        throw UsageError("no model description " + options.modelDescription);

    // A model or description that cannot be read is no usage error: the command line was right.
    HostModel model;
    try {
        model = LoadHostModel(modelPath_, description);
    } catch (const ModelDescriptionError&) {
        throw;
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot read the model " + options.model + ": " + error.what());
    }
    // The command line's data dir wins over the description's, which wins over the default.
    dataDir_ = Absolute(!options.dataDir.empty() ? options.dataDir : !model.dataFolder.empty() ? model.dataFolder : DefaultDataDir());
    driveRoot_ = Absolute(!options.driveRoot.empty() ? options.driveRoot : dataDir_ + "/drive");
    // The host gets the resolved folder, not the description's own value.
    model.dataFolder = dataDir_;
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(driveRoot_);
    FW::SetDriveRoot(driveRoot_);

    // Set before the host is built, so alerts raised while it loads or starts are recorded too.
    TQ::Driver::SetAlertHook([this](const TQ::AlertRecord& alert) { events_.push_back({SessionEvent::Kind::Alert, alert.texts[0]}); });
    try {
        host_ = std::make_unique<RecordingHost>(std::move(model), events_);
    } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
    }
    // The object accessor of the host finds elements by their GlobalIds.
    const HostModel& loaded = host_->LoadedModel();
    // Bounded by the shorter list, so elements without a GlobalId get no entry and GlobalIdOf
    // falls back to their GUID text.
    for (std::size_t i = 0; i < loaded.elements.size() && i < loaded.globalIds.size(); ++i) {
        host_->Model().elementsByGlobalId[loaded.globalIds[i]] = ModelHost::ToAPIGuid(loaded.elements[i]);
        elementIndex_.emplace(BV::Guid::FromBytes(loaded.elements[i]), i);
    }
    if (!host_->Start(modulePath)) {
        const std::string why = host_->LoadError().empty() ? "an entry point failed" : host_->LoadError();
        throw std::runtime_error("the add-on module " + modulePath + " did not start: " + why);
    }
}

CliSession::~CliSession()
{
    // A script left by an interrupted Validate is dropped first. The hook is cleared only after
    // Finish, so alerts raised while the module ends still land in events_.
    TQ::Driver::ClearModalScript();
    if (host_ && host_->IsLoaded()) host_->Finish();
    host_.reset();
    TQ::Driver::SetAlertHook({});
}

CliSession::Outcome CliSession::Validate(const DialogChoices& choices)
{
    if (!choices.workbook.empty()) InstallEditionWorkbook(choices.edition, Absolute(choices.workbook));

    const TQ::Panel* before = Palette();
    // Zero when the palette does not exist yet, so any front order it gets during the run counts
    // as newer.
    const std::uint64_t frontBefore = before != nullptr ? TQ::Driver().ReadPanel(*before).frontOrder : 0;

    Outcome outcome;
    TQ::Driver::SetModalScript([&](TQ::Driver& driver, TQ::Panel& dialog) {
        outcome.dialog = DriveSetupDialog(driver, dialog, choices, host_->LoadedModel().viewMapRoot);
    });
    // Clears the script however DeliverMenuCommand ends, even on an exception. This way no later
    // dialog runs a script that refers to this call's local outcome.
    struct ScriptCleared {
        ~ScriptCleared() { TQ::Driver::ClearModalScript(); }
    } scriptCleared;
    host_->DeliverMenuCommand(ValidatorMenu, 1);

    // The palette comes to the front only after a run that returned a result.
    const TQ::Panel* after = Palette();
    outcome.succeeded = outcome.dialog.problem.empty() && after != nullptr && TQ::Driver().ReadPanel(*after).frontOrder > frontBefore;
    return outcome;
}

void CliSession::ShowResults() { host_->DeliverMenuCommand(ResultsMenu, 1); }

TQ::Panel* CliSession::Palette() const { return TQ::Driver::FindPanel(ResultPaletteId); }

bool CliSession::PaletteVisible() const
{
    const TQ::Panel* palette = Palette();
    return palette != nullptr && TQ::Driver().ReadPanel(*palette).visible;
}

std::vector<TQ::ListRowView> CliSession::PaletteRows() const
{
    const TQ::Panel* palette = Palette();
    if (palette == nullptr) return {};
    return TQ::Driver().Read(*palette, ResultListItem).rows;
}

std::string CliSession::ResultCsvPath() const
{
    if (!host_->Exports().empty()) {
        const std::string& target = host_->Exports().back().targetPath;
        // The last export's folder, in native form, wins over the computed work folder.
        if (!target.empty()) return (std::filesystem::path(FW::ToNativePath(target)).parent_path() / ResultFileName).string();
    }
    // The work folder is named after the top of the first element's containment chain.
    const HostModel& model = host_->LoadedModel();
    std::string folder;
    if (!model.elements.empty()) {
        std::map<GuidBytes, GuidBytes> containerOf;
        for (const auto& [element, container] : model.containment) containerOf.emplace(element, container);
        GuidBytes current = model.elements.front();
        // Takes at most one step per containment entry, so a cycle cannot loop forever. Example:
        // if the first element A is in B and B is in C, the folder is C's GUID text.
        for (std::size_t steps = 0; steps <= containerOf.size(); ++steps) {
            const auto found = containerOf.find(current);
            if (found == containerOf.end()) break;
            current = found->second;
        }
        folder = BV::Guid::FromBytes(current).ToUniString().ToCStr();
    }
    return (std::filesystem::path(dataDir_) / "Gridmark Validator" / folder / ResultFileName).string();
}

std::string ResultCsvLine(const CliSession& session)
{
    const std::string path = session.ResultCsvPath();
    // The error_code overload turns a filesystem error into "no result CSV" rather than an
    // exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return "no result CSV for this model yet\n";
    return "result CSV: " + path + "\n";
}

std::string CliSession::GlobalIdOf(const API_Guid& element) const
{
    const auto found = elementIndex_.find(APIGuidToGuid(element));
    if (found != elementIndex_.end()) return host_->LoadedModel().globalIds[found->second];
    return APIGuidToGuid(element).ToString();
}

}  // namespace HostSim

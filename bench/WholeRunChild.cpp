/*
 * Runs the benchmark's child-process workloads and turns a whole validation run into one
 * measurement report. WriteHostModel parses an IFC file into the host's model and stores it in a
 * host model file. RunWholeRun reads that file into a TimedHost, starts the module and installs
 * the workbook, and then registers a modal script that drives the setup dialog. Only then does it
 * deliver the menu command, check what the run left behind, and report its phases ending with the
 * SaveTag field. TimedHost adds up the time spent in the host calls it overrides, and
 * SaveSecondsOf and WithoutSaveSeconds split that trailing field back out of a report's detail.
 */
#include "WholeRunChild.hpp"

#include "BenchTiming.hpp"
#include "ChildMeasurement.hpp"
#include "HostModelFile.hpp"
#include "ResultPaletteItems.hpp"

#include "cli/SetupDialogDriving.hpp"
#include "cli/WorkbookInstall.hpp"
#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"

#include "FW/PathMapping.hpp"
#include "TQ/Driver.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace GridmarkBench {

namespace {

namespace fs = std::filesystem;

// The command passed to DeliverMenuCommand, with item 1, to start the run.
constexpr std::int16_t ValidatorMenu = 32510;
// The run must leave this file in the folder the model was saved to.
constexpr char ResultFileName[] = "GridmarkValidatorResult.csv";
// The run must have removed this file from that same folder by the time it ends.
constexpr char ExportedFileName[] = "Gridmark.ifc";
// The leading space keeps the tag apart from the closing parenthesis of the phases; it is appended
// last and found again with rfind.
constexpr char SaveTag[] = " save=";

// The model host with the time of the host's own work during a run taken: the SAVE (a file copy here)
// and the element list and translator relations the add-on asks for.
class TimedHost : public HostSim::ModelHost {
public:
    using ModelHost::ModelHost;

    // These totals add up across every call, so several exports or list requests in one run sum
    // together.
    double saveSeconds = 0.0;
    double otherHostSeconds = 0.0;
    // The end of the latest export; it stays default-constructed if nothing was exported.
    Clock::time_point saveEnd;

protected:
    // The clock stops only after the base copy returns, so the SAVE time covers the whole copy and
    // the time after SAVE starts right where it ends.
    HostErrorCode ExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters) override
    {
        const auto start = Clock::now();
        const HostErrorCode code = ModelHost::ExportModelToFile(save, parameters);
        saveEnd = Clock::now();
        saveSeconds += std::chrono::duration<double>(saveEnd - start).count();
        return code;
    }
    // This time is reported as its own phase; it overlaps the before- and after-SAVE phases and is
    // not subtracted from them.
    HostErrorCode GetElementList(const API_ElemType& type, BV::Array<API_Guid>& elements) override
    {
        const auto start = Clock::now();
        const HostErrorCode code = ModelHost::GetElementList(type, elements);
        otherHostSeconds += SecondsSince(start);
        return code;
    }
    HostErrorCode GetTranslatorRelations(const API_IFCTranslatorIdentifier& translator,
                                         TranslatorRelations& relations) override
    {
        const auto start = Clock::now();
        const HostErrorCode code = ModelHost::GetTranslatorRelations(translator, relations);
        otherHostSeconds += SecondsSince(start);
        return code;
    }
};

}  // namespace

// loadSeconds covers the parse alone, since it is taken before the file is written.
int WriteHostModel(const std::string& ifcPath, const std::string& hostModelPath, int reportFd)
{
    const auto start = WorkloadStart::Now();
    const HostSim::HostModel model = HostSim::LoadHostModel(ifcPath);
    const double loadSeconds = SecondsSince(start.wall);
    WriteHostModelFile(model, hostModelPath);
    ReportMeasurement(reportFd, start, std::to_string(model.elements.size()) + " host elements (" +
                                           Phase("loader", loadSeconds) + ")");
    return 0;
}

// The set-up before the click (the host's model open, the module loaded, the workbook installed where the
// add-on looks for it) is not timed.
int RunWholeRun(const std::string& hostModelPath, const std::string& xlsxPath, const std::string& discipline,
                const std::string& dataDir, int reportFd)
{
    const auto setupStart = Clock::now();
    // The drive root is set before any path is mapped, so the model and exports resolve under
    // dataDir.
    FW::SetDriveRoot(dataDir + "/drive");
    HostSim::HostModel model = ReadHostModelFile(hostModelPath);
    model.dataFolder = dataDir;
    TimedHost host(std::move(model));
    const HostSim::HostModel& loaded = host.LoadedModel();
    // Pairs are matched by index and stop at the shorter list; with a duplicate global id, the
    // later element wins.
    for (std::size_t i = 0; i < loaded.elements.size() && i < loaded.globalIds.size(); ++i)
        host.Model().elementsByGlobalId[loaded.globalIds[i]] = HostSim::ModelHost::ToAPIGuid(loaded.elements[i]);
    if (!host.Start(GRIDMARK_MODULE_PATH)) throw std::runtime_error("the module did not start: " + host.LoadError());
    // Edition 1 here matches choices.edition below, so the dialog finds the installed workbook.
    HostSim::InstallEditionWorkbook(1, xlsxPath);
    const double setupSeconds = SecondsSince(setupStart);
    // The peak is restarted after setup, so the peak reported covers only the run.
    if (!ResetPeakMemory()) throw std::runtime_error("cannot restart the peak memory measurement");

    HostSim::DialogChoices choices;
    choices.edition = 1;
    choices.discipline = discipline;
    HostSim::DialogResult dialog;
    // The dialog's own work until it is shown (its view tree) and the user's part in it, timed apart.
    Clock::time_point shown, clicked;
    // The script runs while the menu command shows the dialog, so it has to be set before
    // DeliverMenuCommand and cleared afterwards.
    TQ::Driver::SetModalScript([&](TQ::Driver& driver, TQ::Panel& panel) {
        shown = Clock::now();
        dialog = HostSim::DriveSetupDialog(driver, panel, choices, loaded.viewMapRoot);
        clicked = Clock::now();
    });
    const auto start = WorkloadStart::Now();
    host.DeliverMenuCommand(ValidatorMenu, 1);
    // This is taken before runSeconds, so the two are read almost together; e.g. a run of 10 s
    // with 3 s after SAVE and a 2 s copy leaves 5 s before SAVE.
    const double afterSave = SecondsSince(host.saveEnd);
    const double runSeconds = SecondsSince(start.wall);
    TQ::Driver::ClearModalScript();

    // A run that ended in an alert, or left no result, measured nothing worth a ratio.
    if (!dialog.problem.empty()) throw std::runtime_error("the setup dialog: " + dialog.problem);
    if (!TQ::Driver::Alerts().empty()) throw std::runtime_error("the run ended with the alert \"" + TQ::Driver::Alerts().front().texts[0] + "\"");
    if (host.Exports().empty()) throw std::runtime_error("the run saved no model");
    // The work folder is found from the last export's target, turned into a native path.
    const fs::path workFolder = fs::path(FW::ToNativePath(host.Exports().back().targetPath)).parent_path();
    if (!fs::is_regular_file(workFolder / ResultFileName)) throw std::runtime_error("the run wrote no result CSV");
    if (fs::exists(workFolder / ExportedFileName)) throw std::runtime_error("the run left the exported model behind");
    const TQ::Panel* palette = TQ::Driver::FindPanel(ResultPaletteId);
    if (palette == nullptr || !TQ::Driver().ReadPanel(*palette).visible) throw std::runtime_error("no result palette shown");
    const std::size_t listed = TQ::Driver().Read(*palette, ResultListItem).rows.size();

    ReportMeasurement(
        reportFd, start,
        std::to_string(listed) + " rows listed (" + Phase("setup, not timed", setupSeconds) + ", " +
            Phase("until the dialog is shown", std::chrono::duration<double>(shown - start.wall).count()) + ", " +
            Phase("choices made", std::chrono::duration<double>(clicked - shown).count()) + ", " +
            Phase("before SAVE", runSeconds - afterSave - host.saveSeconds) + ", " + Phase("SAVE copy", host.saveSeconds) +
            ", " + Phase("after SAVE", afterSave) + ", " + Phase("host lists", host.otherHostSeconds) + ")" +
            SaveTag + std::to_string(host.saveSeconds));
    // Finish is reached only when every check above has passed; a throw skips it.
    host.Finish();
    return 0;
}

// The last tag is the one used; sizeof counts the terminating zero, hence the minus one. For
// example, "... save=1.25" gives 1.25, and text that is not a number after the tag makes stod
// throw.
double SaveSecondsOf(const std::string& detail)
{
    const auto at = detail.rfind(SaveTag);
    return at == std::string::npos ? 0.0 : std::stod(detail.substr(at + sizeof SaveTag - 1));
}

// With no tag, rfind gives npos, and the substring is the whole detail.
std::string WithoutSaveSeconds(const std::string& detail) { return detail.substr(0, detail.rfind(SaveTag)); }

}  // namespace GridmarkBench

// gridmark_run_bench [N] [--reps R] [--discipline D] [--seed S] [--keep FOLDER]
//
// Generates the synthetic IFC4 model of N building elements (default 200000) and its workbook, then
// times, each run in a process of its own and alternately, the baseline (IfcOpenShell opens the file
// and reads every product's property sets and properties) and the user's whole validation run: the real
// module in the simulated host, menu "Gridmark Validator...", the setup dialog driven to edition 1, the
// discipline and the first view, "Check", and everything up to the result palette in front (the host's
// SAVE copying the model into the work folder, workbook, IFC parse, the three passes, result CSV, the
// exported file's removal, the palette's list). Prints the medians and the run-to-baseline ratios with
// and without the host's own SAVE.

#include "BaselineRead.hpp"
#include "ChildMeasurement.hpp"
#include "HostModelFile.hpp"
#include "ModelGenerator.hpp"
#include "WorkbookGenerator.hpp"

#include "cli/SetupDialogDriving.hpp"
#include "cli/WorkbookInstall.hpp"
#include "core/ModelHost.hpp"
#include "model/HostModel.hpp"
#include "support/TempFolder.hpp"

#include "FW/PathMapping.hpp"
#include "TQ/Driver.hpp"

#include <ifcparse/IfcFile.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double TimeGoal = 1.15;
constexpr std::int16_t ValidatorMenu = 32510;
constexpr int ResultPaletteId = 32601;
constexpr short ResultListItem = 8;
constexpr char ResultFileName[] = "GridmarkValidatorResult.csv";
constexpr char ExportedFileName[] = "Gridmark.ifc";

struct Options {
    std::size_t elements = 200000;
    int repetitions = 3;
    std::string discipline = "All";
    std::uint64_t seed = GridmarkBench::ModelOptions().seed;
    std::optional<fs::path> keepFolder;
};

[[noreturn]] void Usage(const char* problem)
{
    std::fprintf(stderr, "gridmark_run_bench: %s\n"
                         "usage: gridmark_run_bench [N] [--reps R] [--discipline D] [--seed S] [--keep FOLDER]\n",
                 problem);
    std::exit(2);
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage(("missing value after " + arg).c_str());
            return argv[++i];
        };
        try {
            if (arg == "--reps") options.repetitions = std::stoi(value());
            else if (arg == "--discipline") options.discipline = value();
            else if (arg == "--seed") options.seed = std::stoull(value());
            else if (arg == "--keep") options.keepFolder = fs::path(value());
            else if (!arg.empty() && arg[0] != '-') options.elements = std::stoul(arg);
            else Usage(("unknown option " + arg).c_str());
        } catch (const std::logic_error&) {
            Usage(("not a number: " + arg).c_str());
        }
    }
    if (options.elements == 0 || options.repetitions < 1) Usage("N and R must be positive");
    return options;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string Phase(const char* name, double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %.2f s", name, seconds);
    return text;
}

// Child: the baseline workload, as gridmark_bench runs it.
int RunBaseline(const std::string& ifcPath, int reportFd)
{
    const auto start = GridmarkBench::WorkloadStart::Now();
    auto mark = start.wall;
    auto lap = [&mark]() {
        const double seconds = SecondsSince(mark);
        mark = Clock::now();
        return seconds;
    };
    GridmarkBench::BaselineTally tally;
    std::string phases;
    {
        IfcParse::IfcFile file(ifcPath);
        if (!file.good()) throw std::runtime_error("IfcOpenShell cannot open " + ifcPath);
        phases = Phase("open", lap());
        tally = GridmarkBench::ReadAllProductProperties(file);
        phases += ", " + Phase("read", lap());
    }
    phases += ", " + Phase("close", lap());
    GridmarkBench::ReportMeasurement(reportFd, start,
                                     std::to_string(tally.products) + " products, " +
                                         std::to_string(tally.properties) + " properties read (" + phases + ")");
    return 0;
}

// The model host with the time of the host's own work during a run taken: the SAVE (a file copy here)
// and the element list and translator relations the add-on asks for.
class TimedHost : public HostSim::ModelHost {
public:
    using ModelHost::ModelHost;

    double saveSeconds = 0.0;
    double otherHostSeconds = 0.0;
    Clock::time_point saveEnd;

protected:
    HostErrorCode ExportModelToFile(const FileSaveRecord& save, const IFCSaveParameters& parameters) override
    {
        const auto start = Clock::now();
        const HostErrorCode code = ModelHost::ExportModelToFile(save, parameters);
        saveEnd = Clock::now();
        saveSeconds += std::chrono::duration<double>(saveEnd - start).count();
        return code;
    }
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

// Child, once: the host's model of the IFC file (elements, containment, translators, view map), kept in
// a file for the run children.
int WriteHostModel(const std::string& ifcPath, const std::string& hostModelPath, int reportFd)
{
    const auto start = GridmarkBench::WorkloadStart::Now();
    const HostSim::HostModel model = HostSim::LoadHostModel(ifcPath);
    GridmarkBench::WriteHostModelFile(model, hostModelPath);
    GridmarkBench::ReportMeasurement(reportFd, start, std::to_string(model.elements.size()) + " host elements");
    return 0;
}

// Child: the user's whole run. The set-up before the click (the host's model open, the module loaded,
// the workbook installed where the add-on looks for it) is not timed.
int RunWholeRun(const std::string& hostModelPath, const std::string& xlsxPath, const std::string& discipline,
                const std::string& dataDir, int reportFd)
{
    const auto setupStart = Clock::now();
    FW::SetDriveRoot(dataDir + "/drive");
    HostSim::HostModel model = GridmarkBench::ReadHostModelFile(hostModelPath);
    model.dataFolder = dataDir;
    TimedHost host(std::move(model));
    const HostSim::HostModel& loaded = host.LoadedModel();
    for (std::size_t i = 0; i < loaded.elements.size() && i < loaded.globalIds.size(); ++i)
        host.Model().elementsByGlobalId[loaded.globalIds[i]] = HostSim::ModelHost::ToAPIGuid(loaded.elements[i]);
    if (!host.Start(GRIDMARK_MODULE_PATH)) throw std::runtime_error("the module did not start: " + host.LoadError());
    HostSim::InstallEditionWorkbook(1, xlsxPath);
    const double setupSeconds = SecondsSince(setupStart);
    if (!GridmarkBench::ResetPeakMemory()) throw std::runtime_error("cannot restart the peak memory measurement");

    HostSim::DialogChoices choices;
    choices.edition = 1;
    choices.discipline = discipline;
    HostSim::DialogResult dialog;
    TQ::Driver::SetModalScript([&](TQ::Driver& driver, TQ::Panel& panel) {
        dialog = HostSim::DriveSetupDialog(driver, panel, choices);
    });
    const auto start = GridmarkBench::WorkloadStart::Now();
    host.DeliverMenuCommand(ValidatorMenu, 1);
    const double afterSave = std::chrono::duration<double>(Clock::now() - host.saveEnd).count();
    const double runSeconds = SecondsSince(start.wall);
    TQ::Driver::ClearModalScript();

    // A run that ended in an alert, or left no result, measured nothing worth a ratio.
    if (!dialog.problem.empty()) throw std::runtime_error("the setup dialog: " + dialog.problem);
    if (!TQ::Driver::Alerts().empty()) throw std::runtime_error("the run ended with the alert \"" + TQ::Driver::Alerts().front().texts[0] + "\"");
    if (host.Exports().empty()) throw std::runtime_error("the run saved no model");
    const fs::path workFolder = fs::path(FW::ToNativePath(host.Exports().back().targetPath)).parent_path();
    if (!fs::is_regular_file(workFolder / ResultFileName)) throw std::runtime_error("the run wrote no result CSV");
    if (fs::exists(workFolder / ExportedFileName)) throw std::runtime_error("the run left the exported model behind");
    const TQ::Panel* palette = TQ::Driver::FindPanel(ResultPaletteId);
    if (palette == nullptr || !TQ::Driver().ReadPanel(*palette).visible) throw std::runtime_error("no result palette shown");
    const std::size_t listed = TQ::Driver().Read(*palette, ResultListItem).rows.size();

    GridmarkBench::ReportMeasurement(
        reportFd, start,
        std::to_string(listed) + " rows listed (" + Phase("setup, not timed", setupSeconds) + ", " +
            Phase("before SAVE", runSeconds - afterSave - host.saveSeconds) + ", " + Phase("SAVE copy", host.saveSeconds) +
            ", " + Phase("after SAVE", afterSave) + ", " + Phase("host lists", host.otherHostSeconds) + ")" +
            " save=" + std::to_string(host.saveSeconds));
    host.Finish();
    return 0;
}

int RunChild(int argc, char** argv)
{
    const int reportFd = GridmarkBench::ReportFdArgument(argc, argv);
    const std::string mode = argc > 2 ? argv[2] : "";
    if (reportFd < 0) Usage("a child needs --report-fd");
    if (mode == "baseline" && argc >= 4) return RunBaseline(argv[3], reportFd);
    if (mode == "hostmodel" && argc >= 5) return WriteHostModel(argv[3], argv[4], reportFd);
    if (mode == "run" && argc >= 7) return RunWholeRun(argv[3], argv[4], argv[5], argv[6], reportFd);
    Usage("unknown child workload");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double MiB(double kib) { return kib / 1024.0; }

// The SAVE time the run child appends to its detail as " save=SECONDS".
double SaveSecondsOf(const std::string& detail)
{
    const auto at = detail.rfind(" save=");
    return at == std::string::npos ? 0.0 : std::stod(detail.substr(at + 6));
}

struct Series {
    std::vector<double> wall, cpu, peak, save;
};

int RunBenchmark(const Options& options, const std::string& self)
{
    std::optional<GridmarkTest::TempFolder> temp;
    fs::path folder;
    if (options.keepFolder) {
        folder = *options.keepFolder;
        fs::create_directories(folder);
    } else {
        temp.emplace();
        folder = temp->Path();
    }
    const fs::path ifcPath = folder / "Synthetic.ifc";
    const fs::path xlsxPath = folder / "Synthetic Industry Mapping.xlsx";
    const fs::path dataDir = folder / "data";
    const fs::path hostModelPath = folder / "host-model.tsv";

    std::printf("Gridmark whole validation run benchmark\n");
    const auto generationStart = Clock::now();
    GridmarkBench::ModelOptions modelOptions;
    modelOptions.elementCount = options.elements;
    modelOptions.seed = options.seed;
    const auto model = GridmarkBench::WriteSyntheticModel(ifcPath, modelOptions);
    GridmarkBench::WriteSyntheticWorkbook(xlsxPath);
    std::printf("model:     %zu building elements, %zu STEP instances, %.1f MiB (written in %.1f s)\n", model.elements,
                model.instances, static_cast<double>(model.bytes) / (1024.0 * 1024.0), SecondsSince(generationStart));
    std::printf("workbook:  %zu requirement rows; discipline \"%s\"; edition 1, the first view\n",
                GridmarkBench::SyntheticRequirementRows().size(), options.discipline.c_str());
    const auto hostModel = GridmarkBench::MeasureInChild(self, {"--child", "hostmodel", ifcPath.string(), hostModelPath.string()});
    std::printf("host:      the simulator's model of the file, %s (made in %.1f s)\n", hostModel.detail.c_str(), hostModel.seconds);
    std::printf("runs:      %d of each, alternating, each in a process of its own\n\n", options.repetitions);
    std::printf("%-4s %-9s %9s %9s %11s  %s\n", "run", "workload", "wall (s)", "cpu (s)", "peak (MiB)", "phases");

    Series base, run;
    std::string baseDetail, runDetail;
    for (int rep = 1; rep <= options.repetitions; ++rep) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool baselineTurn = (turn == 0) == (rep % 2 == 1);
            GridmarkBench::Measurement m;
            Series& series = baselineTurn ? base : run;
            if (baselineTurn) {
                m = GridmarkBench::MeasureInChild(self, {"--child", "baseline", ifcPath.string()});
                baseDetail = m.detail;
            } else {
                // Every run finds the same state: no work folder yet.
                fs::remove_all(dataDir / "Gridmark Validator");
                m = GridmarkBench::MeasureInChild(self, {"--child", "run", hostModelPath.string(), xlsxPath.string(),
                                                         options.discipline, dataDir.string()});
                runDetail = m.detail.substr(0, m.detail.rfind(" save="));
                series.save.push_back(SaveSecondsOf(m.detail));
            }
            series.wall.push_back(m.seconds);
            series.cpu.push_back(m.workloadCpuSeconds);
            series.peak.push_back(static_cast<double>(m.peakKiB));
            const auto phases = m.detail.find('(');
            const auto phasesEnd = m.detail.rfind(')');
            std::printf("%-4d %-9s %9.3f %9.3f %11.1f  %s\n", rep, baselineTurn ? "baseline" : "run", m.seconds,
                        m.workloadCpuSeconds, MiB(static_cast<double>(m.peakKiB)),
                        phases == std::string::npos ? "" : m.detail.substr(phases, phasesEnd - phases + 1).c_str());
            std::fflush(stdout);
        }
    }

    const double baseTime = Median(base.wall), runTime = Median(run.wall);
    const double save = Median(run.save);
    // Without the SAVE: each run's own time less its own copy, then the median.
    std::vector<double> runWithoutSave;
    for (std::size_t i = 0; i < run.wall.size(); ++i) runWithoutSave.push_back(run.wall[i] - run.save[i]);
    const double addOnTime = Median(runWithoutSave);
    const double baseMem = Median(base.peak), runMem = Median(run.peak);
    std::printf("\nbaseline:  %s\n", baseDetail.c_str());
    std::printf("run:       %s\n\n", runDetail.c_str());
    std::printf("median     baseline %8.3f s wall %8.3f s cpu %9.1f MiB peak\n", baseTime, Median(base.cpu), MiB(baseMem));
    std::printf("median     run      %8.3f s wall %8.3f s cpu %9.1f MiB peak (SAVE copy %.3f s)\n", runTime,
                Median(run.cpu), MiB(runMem), save);
    std::printf("ratio run/baseline: time %.3fx (goal <= %.2fx, %s); without the host's SAVE %.3fx (%s); "
                "peak memory %.3fx; cpu time %.3fx\n",
                runTime / baseTime, TimeGoal, runTime / baseTime <= TimeGoal ? "met" : "MISSED", addOnTime / baseTime,
                addOnTime / baseTime <= TimeGoal ? "met" : "MISSED", runMem / baseMem, Median(run.cpu) / Median(base.cpu));
    // Noise from other processes only ever adds time, so the fastest runs are a second, steadier view.
    const double fastestBase = *std::min_element(base.wall.begin(), base.wall.end());
    const double fastestRun = *std::min_element(run.wall.begin(), run.wall.end());
    std::printf("fastest runs: baseline %.3f s, run %.3f s, ratio %.3fx\n", fastestBase, fastestRun, fastestRun / fastestBase);
    if (options.keepFolder) std::printf("files kept in %s\n", folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
        const Options options = ParseOptions(argc, argv);
        return RunBenchmark(options, fs::canonical("/proc/self/exe").string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gridmark_run_bench: %s\n", error.what());
        return 1;
    }
}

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
#include "BenchFolder.hpp"
#include "BenchMain.hpp"
#include "BenchSummary.hpp"
#include "BenchTiming.hpp"
#include "ChildMeasurement.hpp"
#include "SyntheticInputs.hpp"
#include "WholeRunChild.hpp"
#include "WorkbookGenerator.hpp"

#include <ifcparse/IfcFile.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using GridmarkBench::Lap;
using GridmarkBench::Median;
using GridmarkBench::MiB;
using GridmarkBench::Phase;
namespace fs = std::filesystem;

constexpr char ProgramName[] = "gridmark_run_bench";
constexpr double TimeGoal = 1.15;

// Child: the baseline workload, as gridmark_bench runs it.
int RunBaseline(const std::string& ifcPath, int reportFd)
{
    const auto start = GridmarkBench::WorkloadStart::Now();
    auto mark = start.wall;
    GridmarkBench::BaselineTally tally;
    std::string phases;
    {
        IfcParse::IfcFile file(ifcPath);
        if (!file.good()) throw std::runtime_error("IfcOpenShell cannot open " + ifcPath);
        phases = Phase("open", Lap(mark));
        tally = GridmarkBench::ReadAllProductProperties(file);
        phases += ", " + Phase("read", Lap(mark));
    }
    phases += ", " + Phase("close", Lap(mark));
    GridmarkBench::ReportMeasurement(reportFd, start,
                                     std::to_string(tally.products) + " products, " +
                                         std::to_string(tally.properties) + " properties read (" + phases + ")");
    return 0;
}

int RunChild(int argc, char** argv)
{
    const int reportFd = GridmarkBench::ReportFdArgument(argc, argv);
    const std::string mode = argc > 2 ? argv[2] : "";
    if (reportFd < 0) GridmarkBench::ExitWithUsage(ProgramName, "a child needs --report-fd");
    if (mode == "baseline" && argc >= 4) return RunBaseline(argv[3], reportFd);
    if (mode == "hostmodel" && argc >= 5) return GridmarkBench::WriteHostModel(argv[3], argv[4], reportFd);
    if (mode == "run" && argc >= 7) return GridmarkBench::RunWholeRun(argv[3], argv[4], argv[5], argv[6], reportFd);
    GridmarkBench::ExitWithUsage(ProgramName, "unknown child workload");
}

struct Series {
    std::vector<double> wall, cpu, peak, save;
};

int RunBenchmark(const GridmarkBench::BenchOptions& options, const std::string& self)
{
    const GridmarkBench::BenchFolder benchFolder(options.keepFolder);
    const fs::path& folder = benchFolder.Path();
    const fs::path ifcPath = folder / "Synthetic.ifc";
    const fs::path xlsxPath = folder / "Synthetic Industry Mapping.xlsx";
    const fs::path dataDir = folder / "data";
    const fs::path hostModelPath = folder / "host-model.tsv";

    std::printf("Gridmark whole validation run benchmark\n");
    const auto inputs = GridmarkBench::WriteSyntheticInputs(options, ifcPath, xlsxPath);
    const auto& model = inputs.model;
    std::printf("model:     %zu building elements, %zu STEP instances, %.1f MiB (written in %.1f s)\n", model.elements,
                model.instances, static_cast<double>(model.bytes) / (1024.0 * 1024.0), inputs.seconds);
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
                runDetail = GridmarkBench::WithoutSaveSeconds(m.detail);
                series.save.push_back(GridmarkBench::SaveSecondsOf(m.detail));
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
    char saveNote[48];
    std::snprintf(saveNote, sizeof saveNote, " (SAVE copy %.3f s)", save);
    GridmarkBench::PrintMedians("baseline", baseTime, Median(base.cpu), baseMem);
    GridmarkBench::PrintMedians("run", runTime, Median(run.cpu), runMem, saveNote);
    std::printf("ratio run/baseline: time %.3fx (goal <= %.2fx, %s); without the host's SAVE %.3fx (%s); "
                "peak memory %.3fx; cpu time %.3fx\n",
                runTime / baseTime, TimeGoal, runTime / baseTime <= TimeGoal ? "met" : "MISSED", addOnTime / baseTime,
                addOnTime / baseTime <= TimeGoal ? "met" : "MISSED", runMem / baseMem, Median(run.cpu) / Median(base.cpu));
    GridmarkBench::PrintFastestRuns("run", base.wall, run.wall);
    if (options.keepFolder) std::printf("files kept in %s\n", folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return GridmarkBench::RunBenchMain(ProgramName, argc, argv, RunChild, RunBenchmark);
}

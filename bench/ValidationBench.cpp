// gridmark_bench [N] [--reps R] [--discipline D] [--seed S] [--keep FOLDER]
//
// Generates a synthetic IFC4 model of N building elements (default 200000) and its workbook, then
// times, each run in a process of its own and alternately, the baseline (IfcOpenShell opens the file
// and reads every product's property sets and properties) and the validation core (workbook, open,
// three passes, result CSV). Prints the medians and the core-to-baseline ratios.

#include "BaselineRead.hpp"
#include "BenchFolder.hpp"
#include "BenchMain.hpp"
#include "BenchSummary.hpp"
#include "BenchTiming.hpp"
#include "ChildMeasurement.hpp"
#include "SyntheticInputs.hpp"
#include "WorkbookGenerator.hpp"

#include "validation/ElementCheck.hpp"
#include "validation/ReadRequirementTable.hpp"
#include "validation/RequirementTable.hpp"

#include <ifcparse/IfcFile.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using GridmarkBench::Clock;
using GridmarkBench::Lap;
using GridmarkBench::Median;
using GridmarkBench::MiB;
using GridmarkBench::Phase;
namespace fs = std::filesystem;

// The name used in usage messages from the child dispatcher.
constexpr char ProgramName[] = "gridmark_bench";
// The core's median wall time may be at most 1.15 times the baseline's before the summary prints
// MISSED.
constexpr double TimeGoal = 1.15;
// The same kind of limit, applied to the ratio of median peak memory (in KiB) between core and
// baseline.
constexpr double MemoryGoal = 1.2;

// Throws rather than returning a file that failed to open, so both workloads stop early with a
// message that includes the path.
std::unique_ptr<IfcParse::IfcFile> OpenModel(const std::string& path)
{
    auto file = std::make_unique<IfcParse::IfcFile>(path);
    if (!file->good()) throw std::runtime_error("IfcOpenShell cannot open " + path);
    return file;
}

// Child: the baseline workload.
int RunBaseline(const std::string& ifcPath, int reportFd)
{
    // mark moves forward with each Lap, so each Phase records only the time since the previous
    // step.
    const auto start = Clock::now();
    auto mark = start;
    GridmarkBench::BaselineTally tally;
    std::string phases;
    {
        // The file is destroyed at the closing brace, so the close phase measures the time spent
        // freeing the parsed model.
        const auto file = OpenModel(ifcPath);
        phases = Phase("open", Lap(mark));
        tally = GridmarkBench::ReadAllProductProperties(*file);
        phases += ", " + Phase("read", Lap(mark));
    }
    phases += ", " + Phase("close", Lap(mark));
    GridmarkBench::ReportMeasurement(reportFd, start,
                                     std::to_string(tally.products) + " products, " +
                                         std::to_string(tally.propertySets) + " property sets, " +
                                         std::to_string(tally.properties) + " properties read (" + phases + ")");
    return 0;
}

// Child: the validation core's workload, as a validation run does it after the export.
int RunCore(const std::string& ifcPath, const std::string& xlsxPath, const std::string& discipline,
            const std::string& csvPath, int reportFd)
{
    const auto start = Clock::now();
    auto mark = start;
    std::size_t keys = 0;
    std::string phases;
    {
        // The steps run in the same order as a validation run: load the requirement table for the
        // discipline, open the model, then check it into the CSV. A workbook that fails to load
        // throws before the model is opened.
        Gridmark::RequirementTable table;
        if (!Gridmark::ReadRequirementTable(BV::UniString(xlsxPath), BV::UniString(discipline), table))
            throw std::runtime_error("the workbook does not load: " + xlsxPath);
        keys = table.GetSize();
        phases = Phase("workbook", Lap(mark));
        const auto file = OpenModel(ifcPath);
        phases += ", " + Phase("open", Lap(mark));
        // The result stream is truncated, and it is closed and its state tested before the check
        // phase is recorded, so a failed write ends the child with an error instead of a timing.
        std::ofstream result(csvPath, std::ios::trunc);
        Gridmark::CheckModelElements(*file, table, result);
        result.close();
        if (!result) throw std::runtime_error("cannot write " + csvPath);
        phases += ", " + Phase("check", Lap(mark));
    }
    phases += ", " + Phase("close", Lap(mark));
    GridmarkBench::ReportMeasurement(reportFd, start, std::to_string(keys) + " class keys (" + phases + ")");
    return 0;
}

// Child command line layout: argv[1] is "--child", argv[2] is the mode, and the workload's paths
// follow from argv[3]. A negative report descriptor means it is missing, and the child stops with
// a usage message.
int RunChild(int argc, char** argv)
{
    const int reportFd = GridmarkBench::ReportFdArgument(argc, argv);
    const std::string mode = argc > 2 ? argv[2] : "";
    if (reportFd < 0) GridmarkBench::ExitWithUsage(ProgramName, "a child needs --report-fd");
    if (mode == "baseline" && argc >= 4) return RunBaseline(argv[3], reportFd);
    if (mode == "core" && argc >= 7) return RunCore(argv[3], argv[4], argv[5], argv[6], reportFd);
    GridmarkBench::ExitWithUsage(ProgramName, "unknown child workload");
}

// Reads the file in 64 KiB chunks and counts '\n' bytes. The final partial chunk is still counted,
// because the loop continues while gcount() is positive even after read() fails. A last line
// without a newline is not counted, and a file that cannot be opened gives 0.
std::size_t CountLines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::size_t lines = 0;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        lines += static_cast<std::size_t>(std::count(buffer, buffer + in.gcount(), '\n'));
    }
    return lines;
}

// Writes the inputs once, then runs each workload options.repetitions times, each in its own child
// process. Medians, rather than means, feed the ratios.
int RunBenchmark(const GridmarkBench::BenchOptions& options, const std::string& self)
{
    const GridmarkBench::BenchFolder benchFolder(options.keepFolder);
    const fs::path& folder = benchFolder.Path();
    const fs::path ifcPath = folder / "Synthetic.ifc";
    const fs::path xlsxPath = folder / "Synthetic Industry Mapping.xlsx";
    const fs::path csvPath = folder / "GridmarkValidatorResult.csv";

    std::printf("Gridmark validation core benchmark\n");
    const auto inputs = GridmarkBench::WriteSyntheticInputs(options, ifcPath, xlsxPath);
    const auto& model = inputs.model;
    std::printf("model:     %zu building elements, %zu systems, %zu storeys; %zu property and quantity sets, "
                "%zu properties; %zu STEP instances, %.1f MiB (model and workbook written in %.1f s)\n",
                model.elements, model.systems, model.storeys, model.propertySets, model.properties,
                model.instances, static_cast<double>(model.bytes) / (1024.0 * 1024.0), inputs.seconds);
    std::printf("workbook:  %zu requirement rows; discipline \"%s\"\n",
                GridmarkBench::SyntheticRequirementRows().size(), options.discipline.c_str());
    std::printf("runs:      %d of each, alternating, each in a process of its own\n\n", options.repetitions);
    std::printf("%-4s %-9s %9s %9s %11s %11s\n", "run", "workload", "wall (s)", "cpu (s)", "peak (MiB)",
                "wait4 (MiB)");

    std::vector<double> baseTimes, baseMemory, baseCpu, coreTimes, coreMemory, coreCpu;
    std::string baseDetail, coreDetail;
    std::size_t csvRows = 0;
    for (int rep = 1; rep <= options.repetitions; ++rep) {
        // Alternate which goes first, so neither always runs right after generation or the other.
        for (int turn = 0; turn < 2; ++turn) {
            // Odd repetitions run the baseline first and even ones run the core first. For
            // example, rep 1 runs baseline then core, and rep 2 runs core then baseline.
            const bool baselineTurn = (turn == 0) == (rep % 2 == 1);
            GridmarkBench::Measurement m;
            if (baselineTurn) {
                m = GridmarkBench::MeasureInChild(self, {"--child", "baseline", ifcPath.string()});
                baseTimes.push_back(m.seconds);
                baseCpu.push_back(m.cpuSeconds);
                baseMemory.push_back(static_cast<double>(m.peakKiB));
                baseDetail = m.detail;
            } else {
                // The old CSV is removed so that CountLines only ever sees the output of the core
                // run just measured.
                fs::remove(csvPath);
                m = GridmarkBench::MeasureInChild(
                    self, {"--child", "core", ifcPath.string(), xlsxPath.string(), options.discipline, csvPath.string()});
                coreTimes.push_back(m.seconds);
                coreCpu.push_back(m.cpuSeconds);
                coreMemory.push_back(static_cast<double>(m.peakKiB));
                coreDetail = m.detail;
                // Holds the newline count of the last core run's CSV, which is printed once with
                // the summary.
                csvRows = CountLines(csvPath);
            }
            // Prints the detail from its first '(' onward, which is the phase list, or nothing if
            // the detail has no parenthesis.
            const auto phases = m.detail.find('(');
            std::printf("%-4d %-9s %9.3f %9.3f %11.1f %11.1f  %s\n", rep, baselineTurn ? "baseline" : "core",
                        m.seconds, m.cpuSeconds, MiB(static_cast<double>(m.peakKiB)), MiB(static_cast<double>(m.waitPeakKiB)),
                        phases == std::string::npos ? "" : m.detail.substr(phases).c_str());
            std::fflush(stdout);
        }
    }

    const double baseTime = Median(baseTimes), coreTime = Median(coreTimes);
    const double baseCpuTime = Median(baseCpu), coreCpuTime = Median(coreCpu);
    const double baseMem = Median(baseMemory), coreMem = Median(coreMemory);
    // Each ratio is core over baseline. For example, medians of 2.3 s and 2.0 s give 1.15x, which
    // just meets TimeGoal.
    const double timeRatio = coreTime / baseTime, memoryRatio = coreMem / baseMem;
    std::printf("\nbaseline:  %s\n", baseDetail.c_str());
    std::printf("core:      %s; %zu result CSV rows\n\n", coreDetail.c_str(), csvRows);
    GridmarkBench::PrintMedians("baseline", baseTime, baseCpuTime, baseMem);
    GridmarkBench::PrintMedians("core", coreTime, coreCpuTime, coreMem);
    std::printf("ratio core/baseline: time %.3fx (goal <= %.2fx, %s), peak memory %.3fx (goal <= %.2fx, %s); "
                "cpu time %.3fx\n",
                timeRatio, TimeGoal, timeRatio <= TimeGoal ? "met" : "MISSED", memoryRatio, MemoryGoal,
                memoryRatio <= MemoryGoal ? "met" : "MISSED", coreCpuTime / baseCpuTime);
    // Reports the fastest runs next to the medians, using all the baseline and core wall times
    // collected above.
    GridmarkBench::PrintFastestRuns("core", baseTimes, coreTimes);
    if (options.keepFolder) std::printf("files kept in %s\n", folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Parsing of options and dispatch to RunChild or RunBenchmark are handed to RunBenchMain,
    // which receives this program's name.
    return GridmarkBench::RunBenchMain(ProgramName, argc, argv, RunChild, RunBenchmark);
}

// gridmark_reader_bench [N] [--reps R] [--seed S] [--keep FOLDER]
//
// Generates the synthetic IFC4 model of N building elements (default 200000), then times, each run in a
// process of its own and in turn, the exchange structure reader alone (ExchangeStructure::ReadFile, with
// the schema catalogue it makes on first use, as a validation run pays both) against getting the file's
// bytes alone: read() through a reused 1 MiB buffer, and mapping the file and touching every page. Prints the medians and
// the reader-to-read ratios; the whole run's time to hold the reader against comes from
// gridmark_run_bench on the same model. --discipline is accepted and not used.

#include "BenchFolder.hpp"
#include "BenchMain.hpp"
#include "BenchSummary.hpp"
#include "BenchTiming.hpp"
#include "ChildMeasurement.hpp"
#include "PlainFileRead.hpp"
#include "SyntheticInputs.hpp"

#include "ExchangeStructure/ExchangeStructureReader.hpp"
#include "ExchangeStructure/SchemaCatalogue.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using GridmarkBench::Clock;
using GridmarkBench::Lap;
using GridmarkBench::Median;
using GridmarkBench::MiB;
using GridmarkBench::Phase;
namespace fs = std::filesystem;

constexpr char ProgramName[] = "gridmark_reader_bench";

// Child: the reader as a validation run calls it, in a process that has not made the catalogue yet.
int RunReader(const std::string& ifcPath, int reportFd)
{
    const auto start = GridmarkBench::WorkloadStart::Now();
    auto mark = start.wall;
    if (ExchangeStructure::SchemaCatalogue::Find("IFC4") == nullptr)
        throw std::runtime_error("IfcOpenShell holds no IFC4 schema");
    std::string phases = Phase("catalogue", Lap(mark));
    const ExchangeStructure::Reading reading = ExchangeStructure::ReadFile(ifcPath);
    phases += ", " + Phase("read", Lap(mark));
    if (reading.outcome != ExchangeStructure::Reading::Outcome::Read)
        throw std::runtime_error("the reader refuses the synthetic model: " + ExchangeStructure::Describe(reading));
    GridmarkBench::ReportMeasurement(reportFd, start, "schema " + reading.schema + " (" + phases + ")");
    return 0;
}

int RunBytes(const std::string& mode, const std::string& ifcPath, int reportFd)
{
    const auto start = GridmarkBench::WorkloadStart::Now();
    const std::uint64_t sum = mode == "read" ? GridmarkBench::ReadFileInChunks(ifcPath)
                                             : GridmarkBench::TouchMappedFile(ifcPath);
    GridmarkBench::ReportMeasurement(reportFd, start, "page sum " + std::to_string(sum));
    return 0;
}

int RunChild(int argc, char** argv)
{
    const int reportFd = GridmarkBench::ReportFdArgument(argc, argv);
    const std::string mode = argc > 2 ? argv[2] : "";
    if (reportFd < 0) GridmarkBench::ExitWithUsage(ProgramName, "a child needs --report-fd");
    if (mode == "reader" && argc >= 4) return RunReader(argv[3], reportFd);
    if ((mode == "read" || mode == "map") && argc >= 4) return RunBytes(mode, argv[3], reportFd);
    GridmarkBench::ExitWithUsage(ProgramName, "unknown child workload");
}

struct Workload {
    const char* mode;   // the child's workload
    const char* label;  // as printed
    std::vector<double> wall, cpu, peak;
    std::string detail;
};

int RunBenchmark(const GridmarkBench::BenchOptions& options, const std::string& self)
{
    const GridmarkBench::BenchFolder benchFolder(options.keepFolder);
    const fs::path& folder = benchFolder.Path();
    const fs::path ifcPath = folder / "Synthetic.ifc";
    const fs::path xlsxPath = folder / "Synthetic Industry Mapping.xlsx";

    std::printf("Gridmark exchange structure reader benchmark\n");
    const auto inputs = GridmarkBench::WriteSyntheticInputs(options, ifcPath, xlsxPath);
    const auto& model = inputs.model;
    const double modelMiB = static_cast<double>(model.bytes) / (1024.0 * 1024.0);
    std::printf("model:     %zu building elements, %zu STEP instances, %.1f MiB (written in %.1f s)\n", model.elements,
                model.instances, modelMiB, inputs.seconds);
    std::printf("runs:      %d of each, in turn, each in a process of its own\n\n", options.repetitions);
    std::printf("%-4s %-8s %9s %9s %11s  %s\n", "run", "workload", "wall (s)", "cpu (s)", "peak (MiB)", "detail");

    std::array<Workload, 3> workloads{{{"read", "read()", {}, {}, {}, {}},
                                       {"map", "mmap", {}, {}, {}, {}},
                                       {"reader", "reader", {}, {}, {}, {}}}};
    for (int rep = 0; rep < options.repetitions; ++rep) {
        // Each workload takes each place in the order in turn, so none always follows the same one.
        for (std::size_t turn = 0; turn < workloads.size(); ++turn) {
            Workload& w = workloads[(turn + static_cast<std::size_t>(rep)) % workloads.size()];
            const GridmarkBench::Measurement m = GridmarkBench::MeasureInChild(self, {"--child", w.mode, ifcPath.string()});
            w.wall.push_back(m.seconds);
            w.cpu.push_back(m.workloadCpuSeconds);
            w.peak.push_back(static_cast<double>(m.peakKiB));
            w.detail = m.detail;
            std::printf("%-4d %-8s %9.4f %9.4f %11.1f  %s\n", rep + 1, w.label, m.seconds, m.workloadCpuSeconds,
                        MiB(static_cast<double>(m.peakKiB)), m.detail.c_str());
            std::fflush(stdout);
        }
    }

    std::printf("\n");
    for (const Workload& w : workloads) {
        const double wall = Median(w.wall);
        char note[64];
        std::snprintf(note, sizeof note, " (%.0f MiB/s)", modelMiB / wall);
        GridmarkBench::PrintMedians(w.label, wall, Median(w.cpu), Median(w.peak), note);
    }
    const Workload& read = workloads[0];
    const Workload& map = workloads[1];
    const Workload& reader = workloads[2];
    std::printf("ratio reader/read(): time %.1fx, cpu %.1fx; reader/mmap: time %.1fx\n",
                Median(reader.wall) / Median(read.wall), Median(reader.cpu) / Median(read.cpu),
                Median(reader.wall) / Median(map.wall));
    GridmarkBench::PrintFastestRuns("reader", read.wall, reader.wall);
    std::printf("(the fastest runs' baseline is read())\n");
    if (options.keepFolder) std::printf("files kept in %s\n", folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return GridmarkBench::RunBenchMain(ProgramName, argc, argv, RunChild, RunBenchmark);
}

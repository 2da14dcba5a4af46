// gridmark_shapes_bench [--reps R] [--shape repeated|shared|storeys [--n N]...] [--keep FOLDER]
//
// The whole validation run on models shaped to defeat a check or loader that multiplies what the file
// repeats: one column listed N times in one relation whose set lists one property N times (N = 30,000 and
// 100,000), one set of N properties shared by N columns (10,000 and 30,000), N storeys under one building
// (8,000 and 40,000); first a tiny model (one column, one property) for the run's fixed cost. Each size is
// timed R times (default 3), each time in a process of its own and in turn: IfcOpenShell parsing the file
// (open, parse, free: the baseline), the host simulator's model loader alone (HostSim::LoadHostModel), and
// the whole run through the real module as gridmark_run_bench times it. Prints the medians, the ratios to
// the baseline (goal: at most 2x) and how each grows from the smaller N to the larger (goal: linear).
// --n (with --shape) times that shape at the sizes given instead, to see how a cost grows.

#include "AdversarialShapes.hpp"
#include "BenchFolder.hpp"
#include "BenchSummary.hpp"
#include "BenchTiming.hpp"
#include "ChildMeasurement.hpp"
#include "WholeRunChild.hpp"

#include "model/HostModel.hpp"
#include "support/WorkbookBuilder.hpp"

#include <ifcparse/IfcFile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using GridmarkBench::Lap;
using GridmarkBench::Median;
using GridmarkBench::MiB;
using GridmarkBench::Phase;
using GridmarkBench::Shape;
namespace fs = std::filesystem;

constexpr char ProgramName[] = "gridmark_shapes_bench";
constexpr char Discipline[] = "All";
constexpr double TimeGoal = 2.0;

struct Case {
    Shape shape;
    std::size_t n;
    bool fixedCost = false;  // the tiny model: what any run costs
};

const std::vector<Case> Cases = {
    {Shape::RepeatedEntries, 1, true},
    {Shape::RepeatedEntries, 30000},  {Shape::RepeatedEntries, 100000},
    {Shape::SharedSet, 10000},        {Shape::SharedSet, 30000},
    {Shape::Storeys, 8000},           {Shape::Storeys, 40000},
};

[[noreturn]] void Usage(const char* problem)
{
    std::fprintf(stderr, "%s: %s\nusage: %s [--reps R] [--shape repeated|shared|storeys [--n N]...] [--keep FOLDER]\n",
                 ProgramName, problem, ProgramName);
    std::exit(2);
}

// Child: IfcOpenShell opens and parses the file, then frees it.
int ParseChild(const std::string& ifcPath, int reportFd)
{
    const auto start = GridmarkBench::WorkloadStart::Now();
    auto mark = start.wall;
    std::string phases;
    std::size_t instances = 0;
    {
        IfcParse::IfcFile file(ifcPath);
        if (file.good() != IfcParse::file_open_status::SUCCESS) throw std::runtime_error("IfcOpenShell cannot open " + ifcPath);
        instances = static_cast<std::size_t>(std::distance(file.begin(), file.end()));
        phases = Phase("open", Lap(mark));
    }
    phases += ", " + Phase("close", Lap(mark));
    GridmarkBench::ReportMeasurement(reportFd, start, std::to_string(instances) + " instances (" + phases + ")");
    return 0;
}

// Child: the host's loader alone, then its model freed.
int LoaderChild(const std::string& ifcPath, int reportFd)
{
    const auto start = GridmarkBench::WorkloadStart::Now();
    std::size_t elements = 0, storeys = 0;
    {
        const HostSim::HostModel model = HostSim::LoadHostModel(ifcPath);
        elements = model.elements.size();
        for (const auto& top : model.viewMapRoot.children)
            for (const auto& item : top.children) storeys += item.children.size();
    }
    GridmarkBench::ReportMeasurement(reportFd, start,
                                     std::to_string(elements) + " elements, " + std::to_string(storeys) + " storeys in the view map");
    return 0;
}

int RunChild(int argc, char** argv)
{
    const int reportFd = GridmarkBench::ReportFdArgument(argc, argv);
    const std::string mode = argc > 2 ? argv[2] : "";
    if (reportFd < 0) Usage("a child needs --report-fd");
    if (mode == "parse" && argc >= 4) return ParseChild(argv[3], reportFd);
    if (mode == "loader" && argc >= 4) return LoaderChild(argv[3], reportFd);
    if (mode == "hostmodel" && argc >= 5) return GridmarkBench::WriteHostModel(argv[3], argv[4], reportFd);
    if (mode == "run" && argc >= 7) return GridmarkBench::RunWholeRun(argv[3], argv[4], argv[5], argv[6], reportFd);
    Usage("unknown child workload");
}

struct Figures {
    Case what;
    std::uintmax_t bytes = 0;
    double parse = 0.0, loader = 0.0, run = 0.0;  // medians of the wall times
    double parseFastest = 0.0, loaderFastest = 0.0, runFastest = 0.0;
};

double Fastest(const std::vector<double>& values)
{
    double best = values.front();
    for (const double v : values) best = v < best ? v : best;
    return best;
}

std::string Phases(const std::string& detail)
{
    const auto open = detail.find('(');
    const auto close = detail.rfind(')');
    return open == std::string::npos || close == std::string::npos ? detail : detail.substr(open, close - open + 1);
}

Figures Measure(const Case& what, const fs::path& folder, const fs::path& xlsxPath, int repetitions, const std::string& self)
{
    const std::string name = std::string(GridmarkBench::ShapeName(what.shape)) + "-" + std::to_string(what.n);
    const fs::path ifcPath = folder / (name + ".ifc");
    const fs::path hostModelPath = folder / (name + ".host.tsv");
    const fs::path dataDir = folder / ("data-" + name);
    const auto writeStart = GridmarkBench::Clock::now();
    const GridmarkBench::ShapeModel model = GridmarkBench::WriteShapeModel(ifcPath, what.shape, what.n);
    std::printf("\n%s N = %zu%s: %zu STEP instances, %.0f KB (written in %.2f s)\n", GridmarkBench::ShapeName(what.shape),
                what.n, what.fixedCost ? " (the fixed cost)" : "", model.instances, static_cast<double>(model.bytes) / 1000.0,
                GridmarkBench::SecondsSince(writeStart));
    const auto host = GridmarkBench::MeasureInChild(self, {"--child", "hostmodel", ifcPath.string(), hostModelPath.string()});
    std::printf("host model for the runs: %s\n", host.detail.c_str());
    std::printf("%-4s %-9s %9s %9s %11s  %s\n", "run", "workload", "wall (s)", "cpu (s)", "peak (MiB)", "detail");

    std::vector<double> parse, loader, run;
    for (int rep = 1; rep <= repetitions; ++rep) {
        // The order turns each repetition, so no workload always follows the same one.
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (turn + rep - 1) % 3;
            GridmarkBench::Measurement m;
            const char* label = "";
            if (which == 0) {
                m = GridmarkBench::MeasureInChild(self, {"--child", "parse", ifcPath.string()});
                parse.push_back(m.seconds);
                label = "parse";
            } else if (which == 1) {
                m = GridmarkBench::MeasureInChild(self, {"--child", "loader", ifcPath.string()});
                loader.push_back(m.seconds);
                label = "loader";
            } else {
                // Every run finds the same state: no work folder yet.
                fs::remove_all(dataDir / "Gridmark Validator");
                m = GridmarkBench::MeasureInChild(self, {"--child", "run", hostModelPath.string(), xlsxPath.string(),
                                                         Discipline, dataDir.string()});
                m.detail = GridmarkBench::WithoutSaveSeconds(m.detail);
                run.push_back(m.seconds);
                label = "run";
            }
            std::printf("%-4d %-9s %9.3f %9.3f %11.1f  %s\n", rep, label, m.seconds, m.workloadCpuSeconds,
                        MiB(static_cast<double>(m.peakKiB)), which == 1 ? m.detail.c_str() : Phases(m.detail).c_str());
            std::fflush(stdout);
        }
    }
    fs::remove_all(dataDir);
    Figures figures{what, model.bytes, Median(parse), Median(loader), Median(run),
                    Fastest(parse), Fastest(loader), Fastest(run)};
    std::printf("median: parse %.3f s, loader %.3f s (%.2fx), whole run %.3f s (%.2fx, goal <= %.1fx, %s)\n", figures.parse,
                figures.loader, figures.loader / figures.parse, figures.run, figures.run / figures.parse, TimeGoal,
                figures.run / figures.parse <= TimeGoal ? "met" : "MISSED");
    return figures;
}

// Growth of each workload, as measured and less what the tiny model takes (the fixed cost).
void PrintGrowth(const Figures& small, const Figures& large, const Figures& tiny)
{
    const double n = static_cast<double>(large.what.n) / static_cast<double>(small.what.n);
    const double bytes = static_cast<double>(large.bytes) / static_cast<double>(small.bytes);
    auto growth = [](double smallTime, double largeTime, double fixed) { return (largeTime - fixed) / (smallTime - fixed); };
    std::printf("%-9s N x%.2f, file x%.2f: parse x%.2f, loader x%.2f, whole run x%.2f; less the tiny model's: parse "
                "x%.2f, loader x%.2f, whole run x%.2f\n",
                GridmarkBench::ShapeName(small.what.shape), n, bytes, large.parse / small.parse,
                large.loader / small.loader, large.run / small.run, growth(small.parse, large.parse, tiny.parse),
                growth(small.loader, large.loader, tiny.loader), growth(small.run, large.run, tiny.run));
}

int Benchmark(int argc, char** argv)
{
    int repetitions = 3;
    std::optional<Shape> only;
    std::optional<fs::path> keep;
    std::vector<std::size_t> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) Usage(("missing value after " + arg).c_str());
        if (arg == "--reps") {
            repetitions = std::atoi(argv[++i]);
            if (repetitions < 1) Usage("R must be positive");
        } else if (arg == "--shape") {
            Shape shape{};
            if (!GridmarkBench::ParseShape(argv[++i], shape)) Usage("unknown shape");
            only = shape;
        } else if (arg == "--n") {
            const long n = std::atol(argv[++i]);
            if (n < 1) Usage("N must be positive");
            sizes.push_back(static_cast<std::size_t>(n));
        } else if (arg == "--keep") {
            keep = fs::absolute(argv[++i]);
        } else {
            Usage(("unknown option " + arg).c_str());
        }
    }
    if (!sizes.empty() && !only) Usage("--n needs --shape");
    const std::string self = fs::canonical("/proc/self/exe").string();
    const GridmarkBench::BenchFolder folder(keep);
    const fs::path xlsxPath = folder.Path() / "Shapes Industry Mapping.xlsx";
    GridmarkTest::WriteIndustryMappingWorkbook(xlsxPath, GridmarkBench::ShapeRequirementRows());

    std::printf("Gridmark whole validation run on adversarial model shapes\n");
    std::printf("workbook: %zu requirement rows; discipline \"%s\"; edition 1, the first view; %d runs of each "
                "workload per size, in turn, each in a process of its own\n",
                GridmarkBench::ShapeRequirementRows().size(), Discipline, repetitions);
    std::vector<Case> cases;
    for (const Case& what : Cases) {
        if (what.fixedCost || !only || (what.shape == *only && sizes.empty())) cases.push_back(what);
    }
    for (const std::size_t n : sizes) cases.push_back({*only, n});
    std::vector<Figures> all;
    for (const Case& what : cases) all.push_back(Measure(what, folder.Path(), xlsxPath, repetitions, self));

    std::printf("\n%-9s %8s %10s %10s %10s %10s %8s %8s\n", "shape", "N", "file (KB)", "parse (s)", "loader (s)",
                "run (s)", "loader/p", "run/p");
    for (const Figures& f : all) {
        std::printf("%-9s %8zu %10.0f %10.3f %10.3f %10.3f %7.2fx %7.2fx\n", GridmarkBench::ShapeName(f.what.shape),
                    f.what.n, static_cast<double>(f.bytes) / 1000.0, f.parse, f.loader, f.run, f.loader / f.parse,
                    f.run / f.parse);
    }
    std::printf("fastest runs:\n");
    for (const Figures& f : all) {
        std::printf("%-9s %8zu %10s %10.3f %10.3f %10.3f %7.2fx %7.2fx\n", GridmarkBench::ShapeName(f.what.shape),
                    f.what.n, "", f.parseFastest, f.loaderFastest, f.runFastest, f.loaderFastest / f.parseFastest,
                    f.runFastest / f.parseFastest);
    }
    std::printf("growth from the smaller N to the larger (linear: as N):\n");
    for (std::size_t i = 1; i + 1 < all.size(); ++i) {
        if (all[i].what.shape == all[i + 1].what.shape && !all[i].what.fixedCost) PrintGrowth(all[i], all[i + 1], all.front());
    }
    if (keep) std::printf("files kept in %s\n", folder.Path().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
        return Benchmark(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, error.what());
        return 1;
    }
}

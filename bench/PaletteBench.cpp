// gridmark_palette_bench [ROWS] [--reps R]
//
// Writes a result CSV of ROWS rows (default 100000) into the work folder of a simulated host's model,
// loads the real module, and times the result palette's list loading (menu "Gridmark Validation
// Results...", which lays out the columns and loads every row) against one plain line-by-line read of
// the same file. Repetitions alternate; prints the medians and the loading-to-read ratio.

#include "core/Host.hpp"

#include "support/TempFolder.hpp"
#include "validation/ResultRowReader.hpp"

#include "BV/Guid.hpp"
#include "TQ/Driver.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double RatioGoal = 3.0;
constexpr std::int16_t ResultsMenu = 32520;
constexpr int ResultPaletteId = 32601;
constexpr short ResultListItem = 8;
constexpr std::size_t MaxListRows = 32767;

const char* const IfcTypes[] = {"IfcWall",   "IfcSlab",        "IfcDoor",       "IfcWindow", "IfcBeam",
                                "IfcColumn", "IfcCovering",    "IfcRailing",    "IfcStair",  "IfcRoof",
                                "IfcSpace",  "IfcFlowTerminal"};

// Rows like a run writes them: GlobalIds, host-style names, a few property sets; some rows lack only
// values, some have an issue, none is deleted (every row is listed).
void WriteResultCsv(const fs::path& path, std::size_t rows)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    char globalId[23];
    for (std::size_t i = 0; i < rows; ++i) {
        std::snprintf(globalId, sizeof globalId, "3%021zu", i);
        const char* type = IfcTypes[i % std::size(IfcTypes)];
        out << globalId << ",Basic " << (type + 3) << ":Generic - 200mm:" << (100000 + i) << ',' << type << ',';
        if (i % 5 != 0) out << "Pset_" << (type + 3) << "Common:FireRating;IsExternal;LoadBearing;>SGPset_" << (type + 3) << ":Mark";
        out << ',';
        if (i % 3 == 0) out << "SGPset_" << (type + 3) << ":ConstructionMethod;Material";
        out << ",0," << (i % 50 == 0 ? '1' : '0') << '\n';
    }
}

std::size_t PlainRead(const fs::path& path)
{
    std::ifstream in(path);
    std::size_t bytes = 0;
    for (std::string line; std::getline(in, line);) bytes += line.size();
    return bytes;
}

// What every reader of the result CSV pays before it does anything with a row.
std::size_t RowReaderRead(const fs::path& path)
{
    std::ifstream in(path);
    Gridmark::ResultRowReader reader(in);
    std::size_t fields = 0;
    while (reader.Next()) fields += reader.Fields().GetSize();
    return fields;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t rows = 100000;
    int repetitions = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) {
            repetitions = std::max(1, std::atoi(argv[++i]));
        } else if (argv[i][0] != '-') {
            rows = static_cast<std::size_t>(std::strtoull(argv[i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: gridmark_palette_bench [ROWS] [--reps R]\n");
            return 2;
        }
    }

    GridmarkTest::TempFolder data;
    HostSim::Host host;
    const API_Guid root = GuidToAPIGuid(BV::Guid("5A1E0000-0000-4000-8000-00000000BE0C"));
    host.Model().specialFolders[4] = data.Path().string();
    host.Model().translatorNames = {"IFC+SG"};
    host.Model().elements = {root};
    const fs::path csv = data / "Gridmark Validator" / APIGuidToGuid(root).ToString() / "GridmarkValidatorResult.csv";
    WriteResultCsv(csv, rows);
    if (!host.Start(GRIDMARK_MODULE_PATH)) {
        std::fprintf(stderr, "gridmark_palette_bench: %s\n", host.LoadError().c_str());
        return 1;
    }

    // The first show creates the palette; the file is in the page cache for both sides from here on.
    host.DeliverMenuCommand(ResultsMenu, 1);
    TQ::Panel* palette = TQ::Driver::FindPanel(ResultPaletteId);
    if (palette == nullptr) {
        std::fprintf(stderr, "gridmark_palette_bench: no result palette\n");
        return 1;
    }
    // The list's rows are 16-bit numbers: it holds at most 32767 of them.
    const std::size_t listed = TQ::Driver().Read(*palette, ResultListItem).rows.size();
    if (listed != std::min(rows, MaxListRows)) {
        std::fprintf(stderr, "gridmark_palette_bench: the palette lists %zu rows of %zu\n", listed, rows);
        return 1;
    }
    std::size_t bytes = PlainRead(csv);

    std::vector<double> readTimes;
    std::vector<double> loadTimes;
    std::vector<double> readerTimes;
    for (int r = 0; r < repetitions; ++r) {
        Clock::time_point start = Clock::now();
        bytes += PlainRead(csv);
        readTimes.push_back(Seconds(Clock::now() - start));

        start = Clock::now();
        bytes += RowReaderRead(csv);
        readerTimes.push_back(Seconds(Clock::now() - start));

        start = Clock::now();
        host.DeliverMenuCommand(ResultsMenu, 1);
        loadTimes.push_back(Seconds(Clock::now() - start));
    }
    host.Finish();

    const double read = Median(readTimes);
    const double load = Median(loadTimes);
    const double ratio = load / read;
    std::printf("result CSV: %zu rows, %.1f MB; listed: %zu rows\n", rows, static_cast<double>(fs::file_size(csv)) / 1e6,
                std::min(rows, MaxListRows));
    std::printf("plain read:      %8.1f ms (median of %d)\n", read * 1e3, repetitions);
    std::printf("row reader only: %8.1f ms (median of %d)\n", Median(readerTimes) * 1e3, repetitions);
    std::printf("palette loading: %8.1f ms (median of %d)\n", load * 1e3, repetitions);
    std::printf("ratio: %.2fx (goal at most %.0fx) %s\n", ratio, RatioGoal, ratio <= RatioGoal ? "met" : "NOT met");
    return bytes == 0 ? 1 : 0;
}

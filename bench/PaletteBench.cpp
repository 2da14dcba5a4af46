// gridmark_palette_bench [ROWS] [--reps R]
//
// Writes a result CSV of ROWS rows (default 100000) into the work folder of a simulated host's model,
// loads the real module, and times the result palette's list loading (menu "Gridmark Validation
// Results...", which lays out the columns and loads every row) against one plain line-by-line read of
// the same file. Repetitions alternate; prints the medians and the loading-to-read ratio. Then times each
// filter choice ("Filter", a type, a property entry, "All Properties", "All Types", "Reset"), each of
// which reads the whole file again, as a ratio to the same plain read. Then the same file with a stray
// quote at the start of its first row's name: its loading and one pass of the row reader over the whole
// file, as ratios to the file without it (goal: at most 2x). Last, one pass of the row reader over files
// of 100,000 and 1,000,000 lines made to look ahead for quotes: the time must grow with the lines, not
// faster.

#include "BenchTiming.hpp"
#include "ResultPaletteItems.hpp"

#include "core/Host.hpp"

#include "support/TempFolder.hpp"
#include "validation/ResultRowReader.hpp"

#include "BV/Guid.hpp"
#include "TQ/Driver.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using GridmarkBench::Clock;
using GridmarkBench::ResultListItem;
using GridmarkBench::ResultPaletteId;
using GridmarkBench::SecondsSince;
namespace fs = std::filesystem;

constexpr double RatioGoal = 3.0;
constexpr double StrayQuoteGoal = 2.0;
constexpr std::int16_t ResultsMenu = 32520;
constexpr short FilterSplitButtonItem = 3;
constexpr short TypeFilterItem = 4;
constexpr short PropertyFilterItem = 5;
constexpr std::size_t MaxListRows = 32767;

const char* const IfcTypes[] = {"IfcWall",   "IfcSlab",        "IfcDoor",       "IfcWindow", "IfcBeam",
                                "IfcColumn", "IfcCovering",    "IfcRailing",    "IfcStair",  "IfcRoof",
                                "IfcSpace",  "IfcFlowTerminal"};

// Rows like a run writes them: GlobalIds, host-style names, a few property sets; some rows lack only
// values, some have an issue, none is deleted (every row is listed).
// strayQuote: the first row's name begins with a '"' that never closes, as in a hand-edited file.
void WriteResultCsv(const fs::path& path, std::size_t rows, bool strayQuote = false)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    char globalId[23];
    for (std::size_t i = 0; i < rows; ++i) {
        std::snprintf(globalId, sizeof globalId, "3%021zu", i);
        const char* type = IfcTypes[i % std::size(IfcTypes)];
        out << globalId << (strayQuote && i == 0 ? ",\"" : ",") << "Basic " << (type + 3) << ":Generic - 200mm:" << (100000 + i) << ',' << type << ',';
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Files whose quotes make the reader look ahead, of `lines` lines.
struct QuoteFile {
    const char* name;
    std::function<std::string(std::size_t)> line;  // line i, with its line end
    const char* first;                              // before the lines
    const char* last;                               // after them
};

const QuoteFile QuoteFiles[] = {
    // An opening quote that every line leaves open, then a line that ends it badly.
    {"open quote, lines a\",\", bad end", [](std::size_t) { return std::string("a\",\"\n"); }, "A,\"x\n", "B\"q\n"},
    // Every line opens a quote that the next line breaks.
    {"each line opens a quote", [](std::size_t) { return std::string("a,\"b\n"); }, "", ""},
    // Rows ended by lone CRs, one stray quote first.
    {"CR line ends, a stray quote", [](std::size_t i) { return "G" + std::to_string(i) + ",Wall,IfcWall,P:a,,0,0\r"; }, "A,\"x\r", ""},
};

double ReaderPass(const fs::path& path, const QuoteFile& file, std::size_t lines, std::size_t& bytes)
{
    {
        std::ofstream out(path, std::ios::binary);
        out << file.first;
        for (std::size_t i = 0; i < lines; ++i) out << file.line(i);
        out << file.last;
    }
    const Clock::time_point start = Clock::now();
    bytes += RowReaderRead(path);
    return SecondsSince(start);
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
        readTimes.push_back(SecondsSince(start));

        start = Clock::now();
        bytes += RowReaderRead(csv);
        readerTimes.push_back(SecondsSince(start));

        start = Clock::now();
        host.DeliverMenuCommand(ResultsMenu, 1);
        loadTimes.push_back(SecondsSince(start));
    }

    // The filters, in the order a user takes them. Type item 2 is IfcWall (the first type of the file);
    // property item 2 is its first entry, Pset_WallCommon:FireRating.
    struct FilterStep {
        const char* name;
        std::function<bool(TQ::Driver&)> choose;
        std::vector<double> times;
    };
    FilterStep steps[] = {
        {"Filter", [&](TQ::Driver& d) { return d.ChooseSplitItem(*palette, FilterSplitButtonItem, 1); }, {}},
        {"type IfcWall", [&](TQ::Driver& d) { return d.ChoosePopUpItem(*palette, TypeFilterItem, 2); }, {}},
        {"property entry", [&](TQ::Driver& d) { return d.ChoosePopUpItem(*palette, PropertyFilterItem, 2); }, {}},
        {"All Properties", [&](TQ::Driver& d) { return d.ChoosePopUpItem(*palette, PropertyFilterItem, 1); }, {}},
        {"All Types", [&](TQ::Driver& d) { return d.ChoosePopUpItem(*palette, TypeFilterItem, 1); }, {}},
        {"Reset", [&](TQ::Driver& d) { return d.ChooseSplitItem(*palette, FilterSplitButtonItem, 2); }, {}},
    };
    TQ::Driver driver;
    for (int r = 0; r < repetitions; ++r) {
        Clock::time_point start = Clock::now();
        bytes += PlainRead(csv);
        readTimes.push_back(SecondsSince(start));
        for (FilterStep& step : steps) {
            start = Clock::now();
            const bool done = step.choose(driver);
            step.times.push_back(SecondsSince(start));
            if (!done) {
                std::fprintf(stderr, "gridmark_palette_bench: the palette did not take \"%s\"\n", step.name);
                return 1;
            }
        }
    }
    // The same file with a stray quote in its first row, against the file without it, alternately. Each
    // is copied into place (not timed) before the palette loads it.
    const fs::path clean = data / "clean.csv";
    const fs::path stray = data / "stray.csv";
    WriteResultCsv(clean, rows);
    WriteResultCsv(stray, rows, true);
    std::vector<double> cleanLoads;
    std::vector<double> strayLoads;
    std::vector<double> cleanReader;
    std::vector<double> strayReader;
    for (int r = 0; r < repetitions; ++r) {
        for (const bool withQuote : {false, true}) {
            fs::copy_file(withQuote ? stray : clean, csv, fs::copy_options::overwrite_existing);
            Clock::time_point start = Clock::now();
            host.DeliverMenuCommand(ResultsMenu, 1);
            (withQuote ? strayLoads : cleanLoads).push_back(SecondsSince(start));
            if (TQ::Driver().Read(*palette, ResultListItem).rows.size() != std::min(rows, MaxListRows)) {
                std::fprintf(stderr, "gridmark_palette_bench: the file %s a stray quote lists other rows\n",
                             withQuote ? "with" : "without");
                return 1;
            }
            start = Clock::now();
            bytes += RowReaderRead(csv);
            (withQuote ? strayReader : cleanReader).push_back(SecondsSince(start));
        }
    }
    host.Finish();

    // The reader alone over files that make it look ahead, the median of three passes each.
    std::vector<std::pair<double, double>> quoteTimes;
    for (const QuoteFile& file : QuoteFiles) {
        std::pair<double, double> times;
        for (const std::size_t lines : {std::size_t{100000}, std::size_t{1000000}}) {
            std::vector<double> passes;
            for (int r = 0; r < 3; ++r) passes.push_back(ReaderPass(data / "quotes.csv", file, lines, bytes));
            (lines == 100000 ? times.first : times.second) = Median(passes);
        }
        quoteTimes.push_back(times);
    }

    const double read = Median(readTimes);
    const double load = Median(loadTimes);
    const double ratio = load / read;
    std::printf("result CSV: %zu rows, %.1f MB; listed: %zu rows\n", rows, static_cast<double>(fs::file_size(csv)) / 1e6,
                std::min(rows, MaxListRows));
    std::printf("plain read:      %8.1f ms (median of %d)\n", read * 1e3, repetitions);
    std::printf("row reader only: %8.1f ms (median of %d)\n", Median(readerTimes) * 1e3, repetitions);
    std::printf("palette loading: %8.1f ms (median of %d)\n", load * 1e3, repetitions);
    std::printf("ratio: %.2fx (goal at most %.0fx) %s\n", ratio, RatioGoal, ratio <= RatioGoal ? "met" : "NOT met");
    std::printf("filters, each as a ratio to the plain read (median of %d):\n", repetitions);
    for (const FilterStep& step : steps) {
        const double time = Median(step.times);
        std::printf("  %-15s %8.1f ms  %5.2fx\n", step.name, time * 1e3, time / read);
    }
    const double loadRatio = Median(strayLoads) / Median(cleanLoads);
    const double readerRatio = Median(strayReader) / Median(cleanReader);
    std::printf("a stray quote in the first row (median of %d), against the same file without it:\n", repetitions);
    std::printf("  palette loading: %8.1f ms against %8.1f ms  %5.2fx\n", Median(strayLoads) * 1e3, Median(cleanLoads) * 1e3,
                loadRatio);
    std::printf("  row reader only: %8.1f ms against %8.1f ms  %5.2fx\n", Median(strayReader) * 1e3,
                Median(cleanReader) * 1e3, readerRatio);
    std::printf("  goal at most %.0fx: %s\n", StrayQuoteGoal,
                loadRatio <= StrayQuoteGoal && readerRatio <= StrayQuoteGoal ? "met" : "NOT met");
    std::printf("one pass of the row reader over files that make it look ahead (median of 3):\n");
    for (std::size_t i = 0; i < std::size(QuoteFiles); ++i) {
        std::printf("  %-32s 100,000 lines %7.3f s, 1,000,000 lines %7.3f s (%.1fx)\n", QuoteFiles[i].name,
                    quoteTimes[i].first, quoteTimes[i].second, quoteTimes[i].second / quoteTimes[i].first);
    }
    return bytes == 0 ? 1 : 0;
}

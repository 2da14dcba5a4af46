// gridmark_many_sets_bench [--reps R]
//
// The element check where one class requires very many property sets: 50 walls that each carry every
// required set with one required property empty and one missing, so every set gives findings in both
// list texts. Times the check (the model is parsed beforehand) for 5,000 and for 20,000 required sets
// and prints how much longer four times the sets take; a check linear in the sets takes about 4x.

#include "BenchFolder.hpp"
#include "BenchTiming.hpp"

#include "validation/ElementCheck.hpp"
#include "validation/RequirementTable.hpp"

#include <ifcparse/IfcFile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every relation lists all these walls, so each wall carries every required set and each set gives
// findings for all 50 walls.
constexpr int Walls = 50;
// The summary reports MISSED when the 20,000-set run takes more than this many times the 5,000-set
// run.
constexpr double RatioGoal = 5.0;

// A GlobalId-shaped text, unique per number.
std::string GlobalId(char kind, std::size_t number)
{
    // Zero-padded, with kind first and the decimal number right-aligned: GlobalId('S', 53) gives
    // 'S', then 19 zeros, then "53".
    std::string id(22, '0');
    id[0] = kind;
    for (std::size_t at = 21; number > 0; --at, number /= 10) id[at] = static_cast<char>('0' + number % 10);
    return id;
}

// The walls, then per set the set (p1 empty, p2 given, p3 absent) and one relation to all the walls.
void WriteModel(const std::filesystem::path& path, std::size_t sets)
{
    std::ofstream out(path, std::ios::trunc);
    out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
    // Instance ids run from 1 across the walls and then take four per set, so walls are #1 to #50
    // and set s uses #51+4s to #54+4s.
    std::size_t id = 1;
    std::string walls;
    for (int w = 0; w < Walls; ++w, ++id) {
        out << '#' << id << "=IFCWALL('" << GlobalId('W', id) << "',$,'Wall " << w << "',$,$,$,$,$,.NOTDEFINED.);\n";
        // This builds "#1,#2,...,#50", reused as the related-objects list of every relation.
        walls += (w == 0 ? "#" : ",#") + std::to_string(id);
    }
    for (std::size_t s = 0; s < sets; ++s) {
        const std::size_t p1 = id++, p2 = id++, set = id++, relation = id++;
        out << '#' << p1 << "=IFCPROPERTYSINGLEVALUE('p1',$,IFCLABEL(''),$);\n";
        out << '#' << p2 << "=IFCPROPERTYSINGLEVALUE('p2',$,IFCLABEL('given'),$);\n";
        out << '#' << set << "=IFCPROPERTYSET('" << GlobalId('S', set) << "',$,'Pset_Required" << s << "',$,(#" << p1
            << ",#" << p2 << "));\n";
        out << '#' << relation << "=IFCRELDEFINESBYPROPERTIES('" << GlobalId('R', relation) << "',$,$,$,(" << walls
            << "),#" << set << ");\n";
    }
    out << "ENDSEC;\nEND-ISO-10303-21;\n";
    // Stream failure is sticky, so one check after the last write catches a failure anywhere in
    // the file.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

Gridmark::RequirementTable Requirements(std::size_t sets)
{
    Gridmark::RequirementTable table;
    // All sets go under one IfcWall class key, so the check finds the same entry for every wall.
    Gridmark::PropertySetTable& required = table[Gridmark::ClassKey("IfcWall", "Need not specify")];
    for (std::size_t s = 0; s < sets; ++s) {
        // The names match the model's "Pset_Required<s>", so every set is found on every wall, and
        // each requires p1, p2 and p3.
        required.Add(BV::UniString(("Pset_Required" + std::to_string(s)).c_str()),
                     Gridmark::PropertyNameList{BV::UniString("p1"), BV::UniString("p2"), BV::UniString("p3")});
    }
    return table;
}

struct Timing {
    // Starting at the largest double means the first repetition always replaces it.
    double best = std::numeric_limits<double>::max();
    std::size_t rows = 0;
    std::size_t bytes = 0;
};

Timing TimeCheck(const std::filesystem::path& folder, std::size_t sets, int repetitions)
{
    const std::filesystem::path path = folder / ("walls-" + std::to_string(sets) + ".ifc");
    WriteModel(path, sets);
    // The parse happens once, outside the timed loop, so only CheckModelElements is timed.
    IfcParse::IfcFile file(path.string());
    if (file.good() != IfcParse::file_open_status::SUCCESS) throw std::runtime_error("cannot parse " + path.string());
    const Gridmark::RequirementTable table = Requirements(sets);
    Timing timing;
    for (int rep = 0; rep < repetitions; ++rep) {
        // A fresh stream per repetition keeps earlier output out of the timed check and out of the
        // counts.
        std::ostringstream result;
        const auto start = GridmarkBench::Clock::now();
        Gridmark::CheckModelElements(file, table, result);
        timing.best = std::min(timing.best, GridmarkBench::SecondsSince(start));
        const std::string text = result.str();
        // Rows count newline-ended lines; rows and bytes are overwritten each repetition and keep
        // the last one's values.
        timing.rows = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        timing.bytes = text.size();
    }
    return timing;
}

}  // namespace

int main(int argc, char** argv)
{
    int repetitions = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) {
            // std::atoi gives 0 for non-numeric text, and zero or negative counts become 1.
            repetitions = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: gridmark_many_sets_bench [--reps R]\n");
            return 2;
        }
    }
    try {
        const GridmarkBench::BenchFolder folder(std::nullopt);
        std::printf("Element check of %d walls whose class requires many property sets (best of %d)\n", Walls,
                    repetitions);
        const Timing small = TimeCheck(folder.Path(), 5000, repetitions);
        std::printf("%6d sets: %8.3f s, %zu rows, %.1f MiB of result\n", 5000, small.best, small.rows,
                    static_cast<double>(small.bytes) / (1024.0 * 1024.0));
        // Flushing shows the first result before the longer run starts.
        std::fflush(stdout);
        const Timing large = TimeCheck(folder.Path(), 20000, repetitions);
        std::printf("%6d sets: %8.3f s, %zu rows, %.1f MiB of result\n", 20000, large.best, large.rows,
                    static_cast<double>(large.bytes) / (1024.0 * 1024.0));
        const double ratio = large.best / small.best;
        std::printf("4x the sets take %.2fx the time (goal <= %.1fx, %s)\n", ratio, RatioGoal,
                    ratio <= RatioGoal ? "met" : "MISSED");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gridmark_many_sets_bench: %s\n", e.what());
        return 1;
    }
}

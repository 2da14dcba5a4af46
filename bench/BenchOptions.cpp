/*
 * Reads argv from left to right. The value lambda takes the next argument, and a bare argument
 * sets N.
 */
#include "BenchOptions.hpp"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace GridmarkBench {

void ExitWithUsage(const char* program, const char* problem)
{
    std::fprintf(stderr, "%s: %s\nusage: %s [N] [--reps R] [--discipline D] [--seed S] [--keep FOLDER]\n", program,
                 problem, program);
    std::exit(2);
}

BenchOptions ParseBenchOptions(const char* program, int argc, char** argv)
{
    BenchOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            // ExitWithUsage does not return, so argv[++i] never reads past argc.
            if (i + 1 >= argc) ExitWithUsage(program, ("missing value after " + arg).c_str());
            return argv[++i];
        };
        try {
            if (arg == "--reps") options.repetitions = std::stoi(value());
            else if (arg == "--discipline") options.discipline = value();
            else if (arg == "--seed") options.seed = std::stoull(value());
            else if (arg == "--keep") options.keepFolder = std::filesystem::path(value());
            else if (!arg.empty() && arg[0] != '-') options.elements = std::stoul(arg);
            else ExitWithUsage(program, ("unknown option " + arg).c_str());
        } catch (const std::logic_error&) {
            ExitWithUsage(program, ("not a number: " + arg).c_str());
        }
    }
    // Checked after the loop, so the defaults are covered as well. "--reps -1" parses but is
    // rejected here.
    if (options.elements == 0 || options.repetitions < 1) ExitWithUsage(program, "N and R must be positive");
    return options;
}

}  // namespace GridmarkBench

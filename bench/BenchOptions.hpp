#pragma once
// The command line the model benchmarks share: [N] [--reps R] [--discipline D] [--seed S] [--keep FOLDER].

#include "ModelGenerator.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace GridmarkBench {

struct BenchOptions {
    std::size_t elements = 200000;
    int repetitions = 3;
    std::string discipline = "All";
    std::uint64_t seed = ModelOptions().seed;
    std::optional<std::filesystem::path> keepFolder;
};

// Prints "program: problem" and the usage line to stderr and exits with 2.
[[noreturn]] void ExitWithUsage(const char* program, const char* problem);

// Exits through ExitWithUsage on an unknown option, a missing value or a value that is no number.
BenchOptions ParseBenchOptions(const char* program, int argc, char** argv);

}  // namespace GridmarkBench

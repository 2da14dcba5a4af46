/*
 * The first argument "--child" sends the whole argv to the child workload; otherwise the options
 * are parsed and the benchmark runs. The benchmark receives the canonical path of /proc/self/exe,
 * a Linux path, so its children run this same binary.
 */
#include "BenchMain.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

namespace GridmarkBench {

int RunBenchMain(const char* program, int argc, char** argv, ChildWorkload child, Benchmark benchmark)
{
    try {
        if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);
        const BenchOptions options = ParseBenchOptions(program, argc, argv);
        return benchmark(options, std::filesystem::canonical("/proc/self/exe").string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program, error.what());
        return 1;
    }
}

}  // namespace GridmarkBench

#pragma once
// The main of a model benchmark: started with "--child ..." it runs one measured workload, otherwise it
// parses the benchmark's options and runs the whole benchmark with this executable as the children's.

#include "BenchOptions.hpp"

#include <string>

namespace GridmarkBench {

using ChildWorkload = int (*)(int argc, char** argv);
using Benchmark = int (*)(const BenchOptions& options, const std::string& self);

// Returns the exit code; an exception becomes "program: what" on stderr and 1.
int RunBenchMain(const char* program, int argc, char** argv, ChildWorkload child, Benchmark benchmark);

}  // namespace GridmarkBench
